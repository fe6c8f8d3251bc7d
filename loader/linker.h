// The code linker: binds compiled code's calls to the runtime, to library
// routines and (later, in RuntimeInit) to plugin members; relocates data1.
//
// Invariants:
// - Nothing outside code1 and data1 is ever read or written: every chain,
//   relocation record, skip and run is checked against its block first.
// - A chain is walked and checked completely (in range, no loop, no overlap
//   with another chain or relocation) before any of its sites is patched.
// - No call can reach an unpatched site: an unknown plain name fails the
//   link, and a plugin import that resolves to nothing is bound to a trap
//   that ends the program with a message naming it.
// - A failed link stops at the failing record; the program is not started,
//   so what was already patched is never used.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loader/result.h"

namespace zq {

struct LinkTarget {
  uint8_t* code;  // code1 in memory
  uint32_t code_size;
  uint8_t* data;  // data1 in memory
  uint32_t data_size;
};

// Applies the link records of code2 to code1.
Status link_code(const LinkTarget& t, const uint8_t* code2, uint32_t code2_size);

// Applies the data relocation stream of data2 to data1.
Status relocate_data(const LinkTarget& t, const uint8_t* data2, uint32_t data2_size);

// Plugin imports recorded by link_code, bound by RuntimeInit once plugins
// are installed. The resolver gets the kind letter, the class name (empty
// when none) and the member reference, and returns the routine or null.
using PluginImportResolver = void* (*)(char kind, std::string_view class_name, std::string_view member);
void set_plugin_import_resolver(PluginImportResolver resolver);
void bind_pending_plugin_imports();
size_t pending_plugin_import_count();

// Forgets the libraries and pending imports of an earlier link (tests only).
void reset_link_state_for_tests();

}  // namespace zq
