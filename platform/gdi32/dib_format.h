// DIB formats: reading a BITMAPINFO (header, bit masks, colour table)
// within a known number of bytes, and viewing DIB bits as a Target.
//
// Invariant: a DibFormat that read_dib_info accepted describes a DIB whose
// rows (stride * height bytes) fit in size_t and in 512 MB; the caller
// checks that the bits it has are that long.
#pragma once
#include <cstddef>
#include <vector>

#include "gdi_internal.h"

namespace zq::gdi {

struct DibFormat {
  int width = 0;
  int height = 0;  // rows (positive)
  bool bottom_up = true;
  int bpp = 0;
  int green_bits = 5;
  int stride = 0;
  std::vector<RGBQUAD> colors;
  size_t info_bytes = 0;  // header, masks and colour table
  size_t image_bytes() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
};

// Reads the BITMAPINFO (or BITMAPCOREINFO) at info, of which at most
// available bytes may be read. DIB_PAL_COLORS tables index the default
// palette. False for anything malformed or unsupported (compressed DIBs).
bool read_dib_info(const void* info, size_t available, UINT usage, DibFormat* out);

// The DIB's bits (image_bytes() of them) as a read-only target.
Target dib_target(const DibFormat& f, const void* bits);

// The colour table GDI gives bitmaps of this depth when it has to choose
// one: black and white, the 16 VGA colours, or a 256-colour palette.
std::vector<RGBQUAD> default_colors(int bpp);

}  // namespace zq::gdi
