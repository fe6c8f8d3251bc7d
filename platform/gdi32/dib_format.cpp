// DIB headers, bit masks and colour tables, read within bounds.
#include "dib_format.h"

#include <cstring>

namespace zq::gdi {
namespace {

// Copies the bytes out because a header or table entry may sit at an unaligned address, where a
// direct typed read is undefined. The caller must have checked that sizeof(T) bytes are there.
template <class T>
T load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

std::vector<RGBQUAD> default_colors(int bpp) {
  // RGBQUAD stores blue, green, red, so {0, 0, 128, 0} is dark red.
  static const RGBQUAD vga[16] = {
      {0, 0, 0, 0},     {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0}, {128, 0, 0, 0},   {128, 0, 128, 0},
      {128, 128, 0, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
      {255, 0, 0, 0},   {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};
  std::vector<RGBQUAD> c;
  if (bpp == 1) return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  if (bpp == 4) return std::vector<RGBQUAD>(vga, vga + 16);
  if (bpp != 8) return c;
  c.assign(vga, vga + 16);
  // Adds 216 colours in steps of 51, blue changing fastest, so a colour sits at 16 + 36r + 6g + b:
  // pure red (r = 5) is entry 196.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        c.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0});
  // 16 + 216 entries leave room for 24 greys, running from 8 to 238.
  for (int i = 0; c.size() < 256; ++i) {
    BYTE v = static_cast<BYTE>(8 + i * 10);
    c.push_back(RGBQUAD{v, v, v, 0});
  }
  return c;
}

// Walks forward through header, masks and table, with at marking the bytes used so far. It stays
// at or below available, so the subtractions can't wrap. out is written on success alone.
bool read_dib_info(const void* info, size_t available, UINT usage, DibFormat* out) {
  const uint8_t* p = static_cast<const uint8_t*>(info);
  if (!p || available < 4) return false;
  DWORD size = load<DWORD>(p);
  DibFormat f;
  DWORD compression = BI_RGB, used = 0;
  bool core = size == sizeof(BITMAPCOREHEADER);
  if (core) {
    if (available < sizeof(BITMAPCOREHEADER)) return false;
    BITMAPCOREHEADER h = load<BITMAPCOREHEADER>(p);
    if (h.bcPlanes != 1) return false;
    f.width = h.bcWidth;
    f.height = h.bcHeight;
    f.bpp = h.bcBitCount;
  } else {
    // Longer headers are accepted, but just their BITMAPINFOHEADER part is read.
    if (size < sizeof(BITMAPINFOHEADER) || size > available) return false;
    BITMAPINFOHEADER h = load<BITMAPINFOHEADER>(p);
    // INT32_MIN is refused because negating it below would overflow.
    if (h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    f.width = h.biWidth;
    // The sign of the height gives the row order: -480 means 480 rows stored top first.
    f.bottom_up = h.biHeight > 0;
    f.height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
    f.bpp = h.biBitCount;
    compression = h.biCompression;
    used = h.biClrUsed;
  }
  if (f.width <= 0 || f.height <= 0) return false;
  if (f.bpp != 1 && f.bpp != 4 && f.bpp != 8 && f.bpp != 16 && f.bpp != 24 && f.bpp != 32) return false;
  size_t at = size;
  if (compression == BI_BITFIELDS) {
    if (f.bpp != 16 && f.bpp != 32) return false;
    if (available - at < 12) return false;
    DWORD r = load<DWORD>(p + at), g = load<DWORD>(p + at + 4), b = load<DWORD>(p + at + 8);
    at += 12;
    if (f.bpp == 16 && r == 0x7C00 && g == 0x03E0 && b == 0x001F) f.green_bits = 5;
    else if (f.bpp == 16 && r == 0xF800 && g == 0x07E0 && b == 0x001F) f.green_bits = 6;
    else if (!(f.bpp == 32 && r == 0xFF0000 && g == 0x00FF00 && b == 0x0000FF)) return false;
  } else if (compression != BI_RGB) {
    return false;
  }
  if (f.bpp <= 8) {
    size_t full = size_t{1} << f.bpp;
    if (used > full) return false;
    size_t count = used ? used : full;
    size_t entry = usage == DIB_PAL_COLORS ? 2 : core ? 3 : 4;
    // Dividing the remaining bytes avoids an overflow that multiplying the count could cause.
    if ((available - at) / entry < count) return false;
    std::vector<RGBQUAD> palette = default_colors(8);
    for (size_t i = 0; i < count; ++i, at += entry) {
      const uint8_t* e = p + at;
      // The mask keeps the index within the 256-entry default palette.
      if (usage == DIB_PAL_COLORS) f.colors.push_back(palette[load<WORD>(e) & 0xFF]);
      else f.colors.push_back(RGBQUAD{e[0], e[1], e[2], 0});
    }
    // Pads a short table with black so that every pixel value has an entry: a 4-bit DIB with 10
    // colours still gets 16.
    f.colors.resize(full, RGBQUAD{0, 0, 0, 0});
  }
  if (f.bpp > 8 && used) {  // an optional table for palette devices: skipped
    size_t entry = core ? 3 : 4;
    if ((available - at) / entry < used) return false;
    at += used * entry;
  }
  f.stride = dib_stride(f.width, f.bpp);
  if (f.stride == 0) return false;
  // Multiplied in 64 bits, because size_t may be 32 bits wide and the limit must be tested on the
  // true product.
  uint64_t bytes = static_cast<uint64_t>(f.stride) * static_cast<uint64_t>(f.height);
  if (bytes > (512u << 20)) return false;
  f.info_bytes = at;
  *out = std::move(f);
  return true;
}

// For a bottom-up DIB, bits points at the last stored row and the pitch is negative, so row 0 is
// the top of the picture: with 3 rows of 8 bytes, bits starts at offset 16 and steps by -8.
Target dib_target(const DibFormat& f, const void* bits) {
  Target t;
  uint8_t* b = static_cast<uint8_t*>(const_cast<void*>(bits));
  t.bits = f.bottom_up ? b + static_cast<size_t>(f.height - 1) * static_cast<size_t>(f.stride) : b;
  t.pitch = f.bottom_up ? -static_cast<ptrdiff_t>(f.stride) : f.stride;
  t.bpp = f.bpp;
  t.width = f.width;
  t.height = f.height;
  t.green_bits = f.green_bits;
  t.dib = true;
  // Borrowed from f, so the DibFormat must outlive the Target and its colours must not be changed
  // meanwhile.
  t.colors = f.colors.data();
  t.color_count = static_cast<int>(f.colors.size());
  t.bounds = RECT{0, 0, f.width, f.height};
  return t;
}

}  // namespace zq::gdi
