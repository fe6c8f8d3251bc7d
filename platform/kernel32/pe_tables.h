// The tables of a mapped PE image, each read by its own unit: base
// relocations (pe_relocations.cpp), imports (pe_imports.cpp) and exports
// (pe_exports.cpp). Each takes the image (base and Layout from
// pe_headers.h) and reads and writes only inside it; a damaged table gives
// an error text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel32/pe_headers.h"
#include "platform/kernel32/pe_module.h"

namespace platform::pe {

// A NUL-terminated text at rva inside the image, at most max bytes long;
// false when it runs past the image or the limit.
bool image_text(const uint8_t* image, const Layout& l, uint32_t rva, uint32_t max, std::string& out);

// Adds delta (where the image landed minus its preferred base) to every
// place the relocation table names.
std::string apply_relocations(uint8_t* image, const Layout& l, uint32_t delta);

// Loads every imported module through the resolver and fills the import
// address tables.
std::string link_imports(uint8_t* image, const Layout& l, Resolver& resolver);

struct ExportEntry {
  uint32_t rva = 0;         // 0: no routine under this ordinal
  std::string forwarder;    // set instead of rva for a forwarded export
};
struct ExportTables {
  uint32_t ordinal_base = 0;
  std::vector<ExportEntry> functions;                     // by ordinal - base
  std::vector<std::pair<std::string, uint32_t>> names;    // sorted by name; index into functions
};
// Copies the export directory out of the image.
std::string read_exports(const uint8_t* image, const Layout& l, ExportTables& out);

}  // namespace platform::pe
