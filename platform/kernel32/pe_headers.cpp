// Reading and checking the headers of an i386 PE image (see pe_headers.h).
#include "platform/kernel32/pe_headers.h"

#include "platform/kernel32/pe_module.h"

namespace platform::pe {
namespace {

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kOptionalMagic32 = 0x010B;
constexpr uint32_t kOptionalFixed = 96;   // the 32-bit optional header before its directories
constexpr uint32_t kSectionHeader = 40;
constexpr uint32_t kMaxSections = 96;

bool power_of_two(uint32_t v) { return v && (v & (v - 1)) == 0; }

LayoutResult bad(std::string why) { return {{}, "the library's headers are damaged: " + why}; }

}  // namespace

LayoutResult read_layout(const uint8_t* f, size_t size) {
  if (size < 64 || f[0] != 'M' || f[1] != 'Z') return {{}, "it is not a Windows library"};
  uint32_t pe = le32(f + 0x3C);
  // The 24 bytes are the 4-byte signature and the 20-byte COFF header. inside works in 64 bits and
  // never adds its arguments, so an offset near 4 GiB cannot wrap round and pass.
  if (!inside(pe, 4 + 20, size)) return bad("the PE header lies outside the file");
  if (le32(f + pe) != 0x00004550) return {{}, "it is not a Windows library (no PE signature)"};
  const uint8_t* coff = f + pe + 4;
  if (le16(coff) != kMachineI386) return {{}, "it is not a library for i386"};
  uint32_t sections = le16(coff + 2);
  uint32_t optional_size = le16(coff + 16);
  Layout l{};
  l.characteristics = le16(coff + 18);
  if (!(l.characteristics & kFileExecutable)) return bad("it is not marked executable");
  uint64_t opt_at = static_cast<uint64_t>(pe) + 24;
  if (optional_size < kOptionalFixed || !inside(opt_at, optional_size, size))
    return bad("the optional header lies outside the file");
  const uint8_t* opt = f + opt_at;
  if (le16(opt) != kOptionalMagic32) return bad("the optional header is not a 32-bit one");
  l.entry = le32(opt + 16);
  l.image_base = le32(opt + 28);
  l.section_alignment = le32(opt + 32);
  uint32_t file_alignment = le32(opt + 36);
  l.image_size = le32(opt + 56);
  l.headers_size = le32(opt + 60);
  uint32_t directories = le32(opt + 92);
  if (!power_of_two(l.section_alignment) || !power_of_two(file_alignment))
    return bad("an alignment is not a power of two");
  if (l.image_base % 0x10000 != 0) return bad("the image base is not a multiple of 64 KiB");
  if (l.image_size == 0 || l.image_size > kMaxImageSize) return bad("the image size is out of range");
  if (l.headers_size == 0 || l.headers_size > l.image_size || l.headers_size > size)
    return bad("the header size is out of range");
  // Dividing the room left, instead of multiplying the count, keeps a huge count from wrapping in
  // 32 bits. An optional header of 224 bytes leaves (224 - 96) / 8 = 16 directories.
  if (directories > (optional_size - kOptionalFixed) / 8) return bad("the data directories overrun the optional header");
  // Entries past the sixteenth are ignored. Those the file doesn't give stay zero from the
  // initialisation of l, and the table readers take an RVA of 0 as "no such table".
  for (uint32_t i = 0; i < directories && i < kDirectoryCount; ++i) {
    DataDirectory d{le32(opt + kOptionalFixed + 8 * i), le32(opt + kOptionalFixed + 8 * i + 4)};
    // Only the three tables the loader reads are checked. The others are stored as they stand, so
    // a new reader of another directory must add its index here first.
    if ((i == kExportDir || i == kImportDir || i == kRelocDir) && d.rva != 0 &&
        !inside(d.rva, d.size, l.image_size))
      return bad("data directory " + std::to_string(i) + " lies outside the image");
    l.directories[i] = d;
  }

  if (sections == 0 || sections > kMaxSections) return bad("the section count is out of range");
  uint64_t table = opt_at + optional_size;
  if (!inside(table, static_cast<uint64_t>(sections) * kSectionHeader, size))
    return bad("the section table lies outside the file");
  // The lowest RVA the next section may start at, kept in 64 bits so that the sum below cannot
  // wrap before it is compared.
  uint64_t next_free = l.headers_size;
  for (uint32_t i = 0; i < sections; ++i) {
    const uint8_t* s = f + table + i * kSectionHeader;
    Section sec{le32(s + 12), le32(s + 8), le32(s + 20), le32(s + 16), le32(s + 36)};
    std::string which = "section " + std::to_string(i + 1);
    if (sec.raw_size && !inside(sec.raw_offset, sec.raw_size, size)) return bad(which + "'s data lies outside the file");
    // This must come before the clamp below, which would otherwise cut the file data of a section
    // with no virtual size to nothing.
    if (sec.size == 0) sec.size = sec.raw_size;
    // With a size of 0x1234 and 0x1400 bytes in the file, only 0x1234 are copied, so the copy
    // cannot spill into the next section.
    if (sec.raw_size > sec.size) sec.raw_size = sec.size;  // the rest is file alignment padding
    if (sec.rva % l.section_alignment != 0) return bad(which + " is not aligned");
    if (sec.rva < next_free) return bad(which + " overlaps the headers or the section before it");
    if (!inside(sec.rva, sec.size, l.image_size)) return bad(which + " lies outside the image");
    next_free = static_cast<uint64_t>(sec.rva) + sec.size;
    l.sections.push_back(sec);
  }
  if (l.entry != 0) {
    bool in_code = false;
    // The subtraction is reached only when the entry is at or above the section's start, so it
    // cannot wrap. Comparing the distance with the size also avoids overflow in rva + size.
    for (const Section& s : l.sections)
      in_code |= l.entry >= s.rva && l.entry - s.rva < s.size && (s.flags & kScnExecute);
    if (!in_code) return bad("the entry point lies outside the code");
  }
  return {l, ""};
}

}  // namespace platform::pe
