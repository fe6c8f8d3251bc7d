// Imports of a PE image: a list of 20-byte descriptors ended by an empty
// one; each names a module and two parallel arrays of 32-bit words, the
// lookup table (bit 31: by ordinal in the low 16 bits; else the RVA of a
// 2-byte hint and a name) and the address table that receives the routines.
#include <string>

#include "platform/kernel32/pe_tables.h"

namespace platform::pe {
namespace {
constexpr uint32_t kDescriptor = 20;
constexpr uint32_t kMaxName = 512;

bool word_at(const uint8_t* image, const Layout& l, uint64_t rva, uint32_t& out) {
  if (!inside(rva, 4, l.image_size)) return false;
  out = le32(image + rva);
  return true;
}
}  // namespace

bool image_text(const uint8_t* image, const Layout& l, uint32_t rva, uint32_t max, std::string& out) {
  out.clear();
  for (uint64_t p = rva; p < l.image_size && out.size() <= max; ++p) {
    if (image[p] == 0) return true;
    out += static_cast<char>(image[p]);
  }
  return false;
}

std::string link_imports(uint8_t* image, const Layout& l, Resolver& resolver) {
  const DataDirectory& d = l.directories[kImportDir];
  if (d.rva == 0) return "";
  for (uint64_t at = d.rva;; at += kDescriptor) {
    if (!inside(at, kDescriptor, l.image_size)) return "the import table runs past the end of the image";
    const uint8_t* desc = image + at;
    uint32_t lookup = le32(desc), name_rva = le32(desc + 12), iat = le32(desc + 16);
    if (name_rva == 0 && iat == 0) return "";
    std::string module_name;
    if (!image_text(image, l, name_rva, kMaxName, module_name) || module_name.empty())
      return "an imported library's name lies outside the image";
    if (iat == 0) return "the import address table of " + module_name + " is missing";
    if (lookup == 0) lookup = iat;
    HMODULE module = resolver.load_module(module_name.c_str());
    if (!module) return "the library " + module_name + " it imports could not be loaded";
    for (uint64_t i = 0;; ++i) {
      uint32_t entry, slot;
      if (!word_at(image, l, lookup + 4 * i, entry) || !word_at(image, l, iat + 4 * i, slot))
        return "the imports from " + module_name + " run past the end of the image";
      if (entry == 0) break;
      FARPROC p;
      std::string what;
      if (entry & 0x80000000u) {
        what = "ordinal " + std::to_string(entry & 0xFFFF);
        p = (entry & 0x7FFF0000u) ? nullptr : resolver.find_proc(module, MAKEINTRESOURCEA(entry & 0xFFFF));
      } else {
        if (!inside(entry, 2, l.image_size) || !image_text(image, l, entry + 2, kMaxName, what) || what.empty())
          return "an imported routine's name from " + module_name + " lies outside the image";
        p = resolver.find_proc(module, what.c_str());
      }
      if (!p) return "the routine " + what + " could not be found in the library " + module_name;
      uint32_t v = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
      uint8_t* s = image + iat + 4 * i;
      for (int k = 0; k < 4; ++k) s[k] = static_cast<uint8_t>(v >> (8 * k));
    }
  }
}

}  // namespace platform::pe
