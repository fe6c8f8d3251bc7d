// ".bmp" files read into bitmaps, with every header field checked against
// the bytes the file actually holds.
//
// Invariants:
// - A file is accepted only when: it starts with "BM"; the info header is
//   12 bytes (the core form) or at least 40 and lies inside the file;
//   planes is 1; the depth is 1, 4, 8, 16, 24 or 32; compression is BI_RGB,
//   or BI_BITFIELDS at 16 or 32 bits with its three masks inside the file;
//   width > 0 and height != 0; the colour table (biClrUsed entries, or
//   2^depth when 0, at most 2^depth) lies between the header and the pixel
//   offset; and the padded rows, computed in 64 bits, fit in the bytes
//   after the pixel offset. The header's bfSize is not trusted.
// - Nothing outside the file's bytes is ever read; a rejected file gives
//   no bitmap and no message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace zq::graphics {

struct BmpLayout {
  std::vector<uint8_t> info;  // BITMAPINFO: 40-byte header, masks or colour table
  size_t pixel_offset = 0;
  size_t pixel_bytes = 0;
};

// The layout of a whole file's bytes; false when the file is not accepted.
bool parse_bmp(const uint8_t* data, size_t size, BmpLayout* out);
// A DIB section holding the file's pixels; null when not accepted.
HBITMAP bitmap_from_bmp(const uint8_t* data, size_t size);
// The whole file at path (read with _lopen/_lread); false when unreadable.
bool read_whole_file(const std::string& path, std::vector<uint8_t>* out);

}  // namespace zq::graphics
