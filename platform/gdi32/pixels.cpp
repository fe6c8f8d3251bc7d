// Pixel formats and raster operations: reading and writing a pixel value
// at every depth, COLORREF <-> pixel value, the binary and ternary raster
// operations, and inks (solid colours, hatches and pattern brushes).
//
// Invariants: a pixel value has only the bits of its format (pixel_mask);
// 32 and 24 bpp values are 0x00RRGGBB, 16 bpp 5-5-5 (or 5-6-5), 1/4/8 bpp
// colour-table indexes. Colours to a table depth take the nearest entry.
#include <climits>
#include <cstring>

#include "gdi_internal.h"

namespace zq::gdi {

// Converts colours to pixel values and back at each depth, and combines pixel values with raster
// operations. Drawing takes an Ink from solid_ink, pen_ink or brush_ink, asks Ink::at for the
// value at each position, mixes it with Target::read through apply_rop2, and stores the masked
// result with Target::write. An ink's colours already went through Target::pixel_of, so it fits
// only targets of the same format and colour table. Surfaces come from make_bitmap, which sizes
// rows with dib_stride (0 for bad or too large sizes), and bitmap_target gives the view that the
// pixel methods work on.
int dib_stride(int width, int bpp) {
  if (width <= 0 || bpp <= 0) return 0;
  int64_t bits = static_cast<int64_t>(width) * bpp;
  int64_t bytes = ((bits + 31) / 32) * 4;
  return bytes > INT_MAX ? 0 : static_cast<int>(bytes);
}

std::shared_ptr<Bitmap> make_bitmap(int width, int height, int bpp) {
  if (width <= 0 || height <= 0) return nullptr;
  int stride = dib_stride(width, bpp);
  if (stride == 0) return nullptr;
  // Both factors are positive ints, so the 64-bit product cannot wrap before the limit is tested.
  uint64_t size = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
  if (size > (512u << 20)) return nullptr;  // more than any surface this process can hold
  auto b = std::make_shared<Bitmap>();
  // The trailing () zeroes the pixels, and nothrow turns a failed allocation into the null tested
  // next.
  b->storage.reset(new (std::nothrow) uint8_t[size]());
  if (!b->storage) return nullptr;
  b->bits = b->storage.get();
  b->width = width;
  b->height = height;
  b->bpp = bpp;
  b->stride = stride;
  if (bpp == 1) b->colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  return b;
}

uint32_t Target::read(int x, int y) const {
  const uint8_t* r = row(y);
  switch (bpp) {
    // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 and shifts by 7 - 2 = 5.
    case 1: return (r[x >> 3] >> (7 - (x & 7))) & 1;
    // Even x is the high half of the byte, odd x the low half.
    case 4: return (x & 1) ? r[x >> 1] & 0x0F : r[x >> 1] >> 4;
    case 8: return r[x];
    case 16: return static_cast<uint32_t>(r[2 * x] | (r[2 * x + 1] << 8));
    case 24: return static_cast<uint32_t>(r[3 * x] | (r[3 * x + 1] << 8) | (r[3 * x + 2] << 16));
    default: {
      uint32_t v;
      std::memcpy(&v, r + 4 * x, 4);
      // The fourth byte is dropped so that values compare equal to those made by pixel_of.
      return v & 0xFFFFFF;
    }
  }
}

void Target::write(int x, int y, uint32_t v) const {
  uint8_t* r = row(y);
  switch (bpp) {
    case 1: {
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      // The byte is shared by eight pixels, so the other seven bits are read and put back.
      r[x >> 3] = static_cast<uint8_t>((v & 1) ? (r[x >> 3] | bit) : (r[x >> 3] & ~bit));
      break;
    }
    case 4:
      r[x >> 1] = static_cast<uint8_t>((x & 1) ? ((r[x >> 1] & 0xF0) | (v & 0x0F)) : ((r[x >> 1] & 0x0F) | ((v & 0x0F) << 4)));
      break;
    case 8: r[x] = static_cast<uint8_t>(v); break;
    case 16:
      r[2 * x] = static_cast<uint8_t>(v);
      r[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      break;
    case 24:
      r[3 * x] = static_cast<uint8_t>(v);
      r[3 * x + 1] = static_cast<uint8_t>(v >> 8);
      r[3 * x + 2] = static_cast<uint8_t>(v >> 16);
      break;
    default: {
      uint32_t w = v & 0xFFFFFF;
      std::memcpy(r + 4 * x, &w, 4);
    }
  }
}

uint32_t Target::pixel_mask() const {
  switch (bpp) {
    case 1: return 1;
    case 4: return 0xF;
    case 8: return 0xFF;
    case 16: return green_bits == 6 ? 0xFFFF : 0x7FFF;
    default: return 0xFFFFFF;
  }
}

uint32_t Target::pixel_of(COLORREF c) const {
  uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  switch (bpp) {
    case 16:
      // Low bits are cut off, not rounded. RGB(255, 128, 0) gives 31, 32, 0 in 5-6-5, which is
      // 0xFC00, and 31, 16, 0 in 5-5-5, which is 0x7E00.
      return green_bits == 6 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3) : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case 24:
    case 32: return (r << 16) | (g << 8) | b;
    default: {
      uint32_t best = 0;
      int64_t best_d = INT64_MAX;
      for (int i = 0; i < color_count; ++i) {
        int64_t dr = static_cast<int>(r) - colors[i].rgbRed, dg = static_cast<int>(g) - colors[i].rgbGreen,
                db = static_cast<int>(b) - colors[i].rgbBlue;
        int64_t d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when entries are equally near. An empty
        // table leaves index 0.
        if (d < best_d) {
          best_d = d;
          best = static_cast<uint32_t>(i);
          if (d == 0) break;
        }
      }
      return best;
    }
  }
}

COLORREF Target::color_of(uint32_t v) const {
  switch (bpp) {
    case 16:
      // The channels come back with zero low bits, so a full 31 becomes 248 and white does not
      // survive a round trip through 16 bpp.
      if (green_bits == 6) return RGB(((v >> 11) & 0x1F) << 3, ((v >> 5) & 0x3F) << 2, (v & 0x1F) << 3);
      return RGB(((v >> 10) & 0x1F) << 3, ((v >> 5) & 0x1F) << 3, (v & 0x1F) << 3);
    case 24:
    case 32: return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    default:
      // An index can fit the depth and still lie past a short colour table; it reads as black.
      if (static_cast<int>(v) >= color_count) return RGB(0, 0, 0);
      return RGB(colors[v].rgbRed, colors[v].rgbGreen, colors[v].rgbBlue);
  }
}

Target bitmap_target(Bitmap& b) {
  Target t;
  // A bottom-up bitmap stores its top row last, so the view starts there and steps backwards. With
  // height 3 and stride 8 it starts 16 bytes in with pitch -8.
  t.bits = b.bottom_up ? b.bits + static_cast<size_t>(b.height - 1) * static_cast<size_t>(b.stride) : b.bits;
  t.pitch = b.bottom_up ? -static_cast<ptrdiff_t>(b.stride) : b.stride;
  t.bpp = b.bpp;
  t.width = b.width;
  t.height = b.height;
  t.green_bits = b.green_bits;
  t.dib = b.dib;
  // The view borrows the pixels and the colour table, so it must not outlive b or a change to the
  // size of b.colors.
  t.colors = b.colors.data();
  t.color_count = static_cast<int>(b.colors.size());
  t.bounds = RECT{0, 0, b.width, b.height};
  return t;
}

uint32_t apply_rop2(int rop2, uint32_t p, uint32_t d) {
  // R2 codes start at 1. R2_COPYPEN is 13, so code 12 sets bits 2 and 3, and (p & ~d) | (p & d) is
  // p.
  unsigned code = static_cast<unsigned>(rop2 - 1) & 0xF;  // bit (2*P + D) of the truth table
  uint32_t r = 0;
  if (code & 1) r |= ~p & ~d;
  if (code & 2) r |= ~p & d;
  if (code & 4) r |= p & ~d;
  if (code & 8) r |= p & d;
  return r;
}

// Terms with ~ set bits above the pixel's format, so the result needs pixel_mask before it is
// compared or kept as a pixel value.
uint32_t apply_rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  // The third byte of the rop is its truth table: SRCCOPY, 0x00CC0020, gives 0xCC.
  unsigned code = (rop >> 16) & 0xFF;
  switch (code) {  // the common ones directly
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    case 0x33: return ~s;
    default: break;
  }
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    // Bit i stands for the inputs P, S, D read as the binary number PSD. 0xB8 sets bits 3, 4, 5
    // and 7, so the result is s & d where p is 0 and ~s | d where p is 1.
    uint32_t m = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= m;
  }
  return r;
}

// False means the pixel under this position stays as it is, and *v is then not set.
bool Ink::at(int x, int y, uint32_t* v) const {
  if (pattern.empty()) {
    *v = pixel;
    return true;
  }
  int px = (x - org.x) % pattern_w, py = (y - org.y) % pattern_h;
  // The remainder takes the sign of the dividend: 3 pixels left of the origin with width 8 gives
  // -3, which becomes column 5.
  if (px < 0) px += pattern_w;
  if (py < 0) py += pattern_h;
  size_t i = static_cast<size_t>(py) * static_cast<size_t>(pattern_w) + static_cast<size_t>(px);
  // An empty opaque list means that the whole pattern paints.
  if (!opaque.empty() && !opaque[i]) return false;
  *v = pattern[i];
  return true;
}

Ink solid_ink(const Target& t, COLORREF color, int rop2) {
  Ink ink;
  ink.none = false;
  ink.rop2 = rop2;
  ink.pixel = t.pixel_of(color);
  return ink;
}

Ink pen_ink(const DC& dc, const Target& t) {
  const DcState& s = dc.state;
  if (!s.pen || s.pen->log.lopnStyle == PS_NULL) return Ink{};
  // Only the stock DC_PEN takes its colour from the DC. The ink keeps the colour of this moment,
  // so a later change needs a new ink.
  COLORREF c = s.pen->stock && s.pen->handle == GetStockObject(DC_PEN) ? s.dc_pen_color : s.pen->log.lopnColor;
  return solid_ink(t, c, s.rop2);
}

namespace {

// x and y are positions inside the 8 x 8 cell, 0 to 7; brush_ink repeats the cell.
bool hatch_mark(ULONG_PTR hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    default: return x == y || x + y == 7;  // HS_DIAGCROSS
  }
}

}  // namespace

Ink brush_ink(const DC& dc, const Target& t, const Brush* brush) {
  const DcState& s = dc.state;
  if (!brush || brush->log.lbStyle == BS_NULL) return Ink{};
  Ink ink;
  ink.none = false;
  ink.rop2 = s.rop2;
  ink.org = s.brush_org;
  if (brush->log.lbStyle == BS_HATCHED) {
    ink.pattern_w = ink.pattern_h = 8;
    uint32_t fg = t.pixel_of(brush->log.lbColor), bg = t.pixel_of(s.bk_color);
    bool opaque = s.bk_mode == OPAQUE;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool mark = hatch_mark(brush->log.lbHatch, x, y);
        // Gaps get a value even when the background is transparent, so that pattern and opaque
        // share one index.
        ink.pattern.push_back(mark ? fg : bg);
        if (!opaque) ink.opaque.push_back(mark ? 1 : 0);
      }
    if (opaque) ink.opaque.clear();
    return ink;
  }
  if (brush->log.lbStyle == BS_PATTERN && brush->pattern) {
    Bitmap& p = *brush->pattern;
    Target pt = bitmap_target(p);
    ink.pattern_w = p.width;
    ink.pattern_h = p.height;
    uint32_t fg = t.pixel_of(s.text_color), bg = t.pixel_of(s.bk_color);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        uint32_t v = pt.read(x, y);
        // A 1 bpp pattern ignores its own colour table: 0 bits take the DC's text colour and 1
        // bits its background colour. Other depths go through their colours to the nearest value
        // of the target.
        ink.pattern.push_back(p.bpp == 1 ? (v ? bg : fg) : t.pixel_of(pt.color_of(v)));
      }
    return ink;
  }
  COLORREF c = brush->stock && brush->handle == GetStockObject(DC_BRUSH) ? s.dc_brush_color : brush->log.lbColor;
  ink.pixel = t.pixel_of(c);
  return ink;
}

}  // namespace zq::gdi
