// Base relocations of an i386 PE image: blocks of (page RVA, block size)
// followed by 16-bit entries, type in the top 4 bits and offset in the page
// in the low 12. Types: 0 padding, 1 high half, 2 low half, 3 whole word.
#include "platform/kernel32/pe_tables.h"

namespace platform::pe {
namespace {
constexpr uint32_t kAbsolute = 0, kHigh = 1, kLow = 2, kHighLow = 3;

void add16(uint8_t* p, uint16_t v) {
  uint16_t x = static_cast<uint16_t>(le16(p) + v);
  p[0] = static_cast<uint8_t>(x);
  p[1] = static_cast<uint8_t>(x >> 8);
}
}  // namespace

std::string apply_relocations(uint8_t* image, const Layout& l, uint32_t delta) {
  const DataDirectory& d = l.directories[kRelocDir];
  if (d.rva == 0 || d.size == 0) {
    if (delta == 0) return "";
    return "the library has no relocations and cannot be moved from its base address";
  }
  if (delta != 0 && (l.characteristics & kFileRelocsStripped))
    return "the library's relocations were stripped and it cannot be moved from its base address";
  uint32_t at = 0;
  while (d.size - at >= 8) {
    const uint8_t* block = image + d.rva + at;
    uint32_t page = le32(block), block_size = le32(block + 4);
    if (block_size < 8 || block_size % 2 != 0 || block_size > d.size - at)
      return "a relocation block has a bad size at " + std::to_string(d.rva + at);
    for (uint32_t i = 8; i < block_size; i += 2) {
      uint16_t e = le16(block + i);
      uint32_t type = e >> 12;
      uint64_t target = static_cast<uint64_t>(page) + (e & 0x0FFF);
      uint32_t width = type == kHighLow ? 4 : 2;
      if (type == kAbsolute) continue;
      if (type != kHigh && type != kLow && type != kHighLow)
        return "a relocation has the unsupported type " + std::to_string(type);
      if (!inside(target, width, l.image_size)) return "a relocation points outside the image";
      uint8_t* p = image + target;
      if (type == kHighLow) {
        uint32_t v = le32(p) + delta;
        for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
      } else {
        add16(p, static_cast<uint16_t>(type == kHigh ? delta >> 16 : delta));
      }
    }
    at += block_size;
  }
  return "";
}

}  // namespace platform::pe
