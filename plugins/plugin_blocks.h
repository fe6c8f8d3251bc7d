// Where the compiled program keeps its plugin blocks.
//
// Invariants:
// - Win32InstallPlugins only records the address of the first block (0 when
//   the program carries no plugin); installation reads the chain later,
//   inside RuntimeInit, after the built-in classes are registered.
// - The recorded address is data1 memory of the program, never released.
#pragma once

namespace zq {

// The first plugin block the entry routine handed over, or null.
const void* first_plugin_block();
void record_first_plugin_block(const void* block);

}  // namespace zq
