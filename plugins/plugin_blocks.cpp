// Where the compiled program keeps its plugin blocks: see plugin_blocks.h.
#include "plugins/plugin_blocks.h"

#include "entry_decls.h"

namespace zq {

namespace {
const void* g_first_block = nullptr;
}

const void* first_plugin_block() { return g_first_block; }
void record_first_plugin_block(const void* block) { g_first_block = block; }

}  // namespace zq

namespace zq::entry {

void Win32InstallPlugins(void* first_block) { record_first_plugin_block(first_block); }

}  // namespace zq::entry
