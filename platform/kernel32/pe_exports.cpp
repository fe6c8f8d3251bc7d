// Exports of a PE image: the 40-byte export directory, the address table
// (one RVA per ordinal from the ordinal base), and the parallel name pointer
// and name ordinal tables. An address inside the export directory itself is
// a forwarder text "LIBRARY.Name" or "LIBRARY.#ordinal".
#include <algorithm>

#include "platform/kernel32/pe_tables.h"

namespace platform::pe {
namespace {
constexpr uint32_t kMaxExports = 0x10000;  // ordinals are 16-bit
constexpr uint32_t kMaxName = 1024;
}  // namespace

std::string read_exports(const uint8_t* image, const Layout& l, ExportTables& out) {
  const DataDirectory& d = l.directories[kExportDir];
  out = {};
  if (d.rva == 0) return "";
  if (d.size < 40) return "the export directory is cut short";
  const uint8_t* dir = image + d.rva;
  out.ordinal_base = le32(dir + 16);
  uint32_t functions = le32(dir + 20), names = le32(dir + 24);
  uint32_t functions_at = le32(dir + 28), names_at = le32(dir + 32), ordinals_at = le32(dir + 36);
  if (functions > kMaxExports || names > kMaxExports) return "the export table is too large";
  if (!inside(functions_at, 4ull * functions, l.image_size) || !inside(names_at, 4ull * names, l.image_size) ||
      !inside(ordinals_at, 2ull * names, l.image_size))
    return "the export table lies outside the image";
  out.functions.resize(functions);
  for (uint32_t i = 0; i < functions; ++i) {
    uint32_t rva = le32(image + functions_at + 4 * i);
    if (rva == 0) continue;
    if (rva >= l.image_size) return "an exported routine lies outside the image";
    if (rva >= d.rva && rva - d.rva < d.size) {
      std::string text;
      if (!image_text(image, l, rva, kMaxName, text)) return "a forwarded export's text lies outside the image";
      size_t dot = text.rfind('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return "a forwarded export is malformed";
      out.functions[i].forwarder = text;
    } else {
      out.functions[i].rva = rva;
    }
  }
  out.names.reserve(names);
  for (uint32_t i = 0; i < names; ++i) {
    std::string name;
    if (!image_text(image, l, le32(image + names_at + 4 * i), kMaxName, name))
      return "an export's name lies outside the image";
    uint16_t index = le16(image + ordinals_at + 2 * i);
    if (index >= functions) return "an export's ordinal is out of range";
    out.names.emplace_back(std::move(name), index);
  }
  std::stable_sort(out.names.begin(), out.names.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return "";
}

}  // namespace platform::pe
