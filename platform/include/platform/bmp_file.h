// ".bmp" files and packed DIBs (the clipboard's CF_DIB), read with every
// header field checked against the bytes actually present, and written.
//
// A file or block is accepted only when: the info header is 12 bytes (OS/2
// core) or at least 40 and fits; planes is 1; the depth is 1, 4, 8, 16, 24
// or 32; compression is BI_RGB, or BI_BITFIELDS with 5-5-5, 5-6-5 or
// 8-8-8 masks; width > 0 and height != 0; the colour table has at most
// 2^depth entries and lies before the pixels; and the rows (padded to 32
// bits, computed in 64 bits) fit in the bytes after the pixel offset. The
// file header's bfSize is not trusted. Nothing outside the given bytes is
// ever read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wingdi_bitmap.h"

namespace zq::platform {

struct BmpImage {
  int width = 0;
  int height = 0;  // as stored: positive is bottom-up, negative top-down
  int bpp = 0;
  int green_bits = 5;           // 16 bpp: 5 (5-5-5) or 6 (5-6-5)
  std::vector<RGBQUAD> colors;  // 2^bpp entries for bpp <= 8
  std::vector<uint8_t> bits;    // rows padded to 32 bits, in stored order

  int stride() const;
  // A BITMAPINFO (header, masks or colour table) describing bits, for
  // CreateDIBSection, SetDIBits and StretchDIBits.
  std::vector<uint8_t> info() const;
};

// A whole ".bmp" file ("BM" header first). On failure *error says why.
bool read_bmp(const uint8_t* data, size_t size, BmpImage* out, std::string* error);
// A packed DIB: info header, masks or colour table, then the pixels.
bool read_packed_dib(const uint8_t* data, size_t size, BmpImage* out, std::string* error);
// The ".bmp" file of an image (40-byte header).
std::vector<uint8_t> write_bmp(const BmpImage& image);

// The pixels of a device context's rectangle as a top-down 32 bpp image;
// and as a PNG file. False when the DC or rectangle gives nothing.
bool capture_dc(HDC dc, const RECT& area, BmpImage* out);
bool write_dc_png(HDC dc, const RECT& area, const std::string& path);

}  // namespace zq::platform
