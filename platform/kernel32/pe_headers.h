// The headers of an i386 PE image, read from the file and checked: the DOS
// header, the PE signature, the COFF header, the 32-bit optional header, the
// data directories and the section table. A Layout exists only for headers
// that passed every check below, so the rest of the loader can rely on:
//   - the image size is at most kMaxImageSize, the headers fit in it and in
//     the file;
//   - every section lies inside the image, after the headers, in ascending
//     order without overlap, and its file data lies inside the file;
//   - every data directory the loader reads lies inside the image;
//   - the entry point, when there is one, lies inside an executable section.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::pe {

// Little-endian reads from a block whose bounds the caller has checked.
inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Does [offset, offset + length) lie inside a block of that size?
inline bool inside(uint64_t offset, uint64_t length, uint64_t size) {
  return offset <= size && length <= size - offset;
}

// Section characteristics and COFF flags (PE/COFF values).
constexpr uint32_t kScnExecute = 0x20000000;
constexpr uint32_t kScnRead = 0x40000000;
constexpr uint32_t kScnWrite = 0x80000000;
constexpr uint16_t kFileRelocsStripped = 0x0001;
constexpr uint16_t kFileExecutable = 0x0002;
constexpr uint16_t kFileDll = 0x2000;

enum Directory { kExportDir = 0, kImportDir = 1, kRelocDir = 5, kDirectoryCount = 16 };

struct Section {
  uint32_t rva;        // where it starts in the image
  uint32_t size;       // its extent in the image (VirtualSize, or the file size when that is 0)
  uint32_t raw_offset; // where its data starts in the file
  uint32_t raw_size;   // bytes copied from the file (at most size)
  uint32_t flags;      // characteristics
};

struct DataDirectory {
  uint32_t rva;
  uint32_t size;
};

struct Layout {
  uint16_t characteristics;
  uint32_t image_base;
  uint32_t image_size;
  uint32_t headers_size;      // bytes of the file copied to the image's start
  uint32_t section_alignment;
  uint32_t entry;             // RVA of the entry point, 0 for none
  DataDirectory directories[kDirectoryCount];
  std::vector<Section> sections;
};

// The checked headers, or an error text saying what is wrong.
struct LayoutResult {
  Layout layout;
  std::string error;
};
LayoutResult read_layout(const uint8_t* file, size_t size);

}  // namespace platform::pe
