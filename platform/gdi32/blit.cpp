// Block transfers and single pixels: PatBlt, BitBlt, StretchBlt,
// StretchDIBits, SetDIBitsToDevice, GetPixel, SetPixel.
//
// Rules kept here:
// - ternary raster operations are bitwise on destination pixel values;
// - a monochrome device bitmap as source becomes the destination's text
//   colour (0 bits) and background colour (1 bits); a colour source into a
//   1 bpp destination gives 1 where it has the source DC's background
//   colour and 0 elsewhere; a 1 bpp DIB uses its own colour table;
// - stretching maps each destination pixel to the nearest source pixels;
//   when shrinking, BLACKONWHITE ANDs and WHITEONBLACK ORs the source
//   pixels that fall together, other modes keep one;
// - source pixels outside the source are never read: the destination
//   pixels they would make are left alone.
#include <algorithm>
#include <optional>

#include "dib_format.h"
#include "gdi_internal.h"
#include "row_ops.h"

namespace zq::gdi {
namespace {

constexpr size_t kTrusted = SIZE_MAX / 2;

struct Source {
  Target t;
  int origin_x = 0;  // device (0,0) in target pixels
  int origin_y = 0;
  RECT readable{0, 0, 0, 0};  // target pixels
  COLORREF bk_color = RGB(255, 255, 255);
};

bool uses_source(DWORD rop) {
  unsigned c = (rop >> 16) & 0xFF;
  return ((c >> 2) & 0x33) != (c & 0x33);
}

bool uses_pattern(DWORD rop) {
  unsigned c = (rop >> 16) & 0xFF;
  return ((c >> 4) & 0x0F) != (c & 0x0F);
}

// Source pixel value -> destination pixel value.
struct Converter {
  const Target& s;
  const Target& d;
  uint32_t mono_fg, mono_bg;  // destination values for a monochrome source's 0 and 1
  COLORREF src_bk;
  bool same;
  Converter(const Target& src, const Target& dst, const DcState& dst_state, COLORREF bk)
      : s(src), d(dst), mono_fg(dst.pixel_of(dst_state.text_color)), mono_bg(dst.pixel_of(dst_state.bk_color)), src_bk(bk) {
    same = s.bpp == d.bpp && (s.bpp > 8 || (s.color_count == d.color_count &&
                                             std::equal(s.colors, s.colors + s.color_count, d.colors,
                                                        [](const RGBQUAD& a, const RGBQUAD& b) {
                                                          return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen &&
                                                                 a.rgbBlue == b.rgbBlue;
                                                        })));
    if (s.bpp == 1 && d.bpp == 1) same = true;
  }
  uint32_t operator()(uint32_t v) const {
    if (same) return v;
    if (s.bpp == 1 && !s.dib) return v ? mono_bg : mono_fg;
    if (d.bpp == 1) return s.color_of(v) == src_bk ? 1 : 0;
    return d.pixel_of(s.color_of(v));
  }
};

// For each of n destination pixels, the first source pixel and how many
// fall together on it (mirrored when the signs differ).
void map_axis(int n, int src_start, int src_len, bool mirror, std::vector<int>* first, std::vector<int>* count) {
  first->resize(static_cast<size_t>(n));
  count->resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    int k = mirror ? n - 1 - i : i;
    int a = static_cast<int>(static_cast<int64_t>(k) * src_len / n);
    int b = static_cast<int>(static_cast<int64_t>(k + 1) * src_len / n);
    (*first)[static_cast<size_t>(i)] = src_start + a;
    (*count)[static_cast<size_t>(i)] = std::max(b - a, 1);
  }
}

// SRCCOPY between 32 bpp pixels at one scale: each visible row of the
// destination box takes the readable part of its source row, as the
// general loop below would pixel by pixel.
void copy_rows(const Raster& raster, const Target& t, const Source& src, const RECT& box, int sx, int sy) {
  for (const RECT& r : raster.visible_rects(box)) {
    // Source target pixels for destination device (x, y): (x - box.left + sx + src.origin_x, ...).
    int shift_x = sx - box.left + src.origin_x, shift_y = sy - box.top + src.origin_y;
    int x0 = std::max(static_cast<int>(r.left), static_cast<int>(src.readable.left) - shift_x);
    int x1 = std::min(static_cast<int>(r.right), static_cast<int>(src.readable.right) - shift_x);
    if (x0 >= x1) continue;
    for (int dy = r.top; dy < r.bottom; ++dy) {
      int ty = dy + shift_y;
      if (ty < src.readable.top || ty >= src.readable.bottom) continue;
      const uint32_t* from = reinterpret_cast<const uint32_t*>(src.t.row(ty)) + x0 + shift_x;
      uint32_t* to = reinterpret_cast<uint32_t*>(t.row(dy + t.origin_y)) + x0 + t.origin_x;
      copy_row32_masked(to, from, x1 - x0, 0xFFFFFF);
    }
  }
}

// The transfer all blits share: destination rectangle (device, x + w may
// be left of x for mirroring), optional source rectangle (source device
// coordinates).
bool transfer(DC& dst, int x, int y, int w, int h, const Source* src, int sx, int sy, int sw, int sh, DWORD rop) {
  if (w == 0 || h == 0) return true;
  bool mirror_x = (w < 0) != (sw < 0), mirror_y = (h < 0) != (sh < 0);
  RECT box = normalized(x, y, x + w, y + h);
  if (sw < 0) sx += sw, sw = -sw;
  if (sh < 0) sy += sh, sh = -sh;
  int dw = box.right - box.left, dh = box.bottom - box.top;
  Raster raster(dst);
  if (raster.empty()) return true;
  const Target& t = raster.target();
  bool need_src = src && uses_source(rop);
  Ink pattern = uses_pattern(rop) ? brush_ink(dst, t, dst.state.brush.get()) : Ink{};
  pattern.rop2 = R2_COPYPEN;
  uint32_t mask = t.pixel_mask();
  std::vector<int> fx, cx, fy, cy;
  std::optional<Converter> convert;
  int mode = dst.state.stretch_mode;
  std::vector<uint8_t> copy;
  Source from_copy;
  if (need_src && src->t.bits == t.bits) {
    // Source and destination share their pixels (scrolling): read from a
    // copy, so pixels already written are not read again.
    from_copy = *src;
    size_t row = static_cast<size_t>(src->t.pitch < 0 ? -src->t.pitch : src->t.pitch);
    uint8_t* base = src->t.pitch < 0 ? src->t.bits + src->t.pitch * (src->t.height - 1) : src->t.bits;
    copy.assign(base, base + row * static_cast<size_t>(src->t.height));
    from_copy.t.bits = copy.data() + (src->t.bits - base);
    src = &from_copy;
  }
  if (need_src) {
    map_axis(dw, sx, sw, mirror_x, &fx, &cx);
    map_axis(dh, sy, sh, mirror_y, &fy, &cy);
    convert.emplace(src->t, t, dst.state, src->bk_color);
  }
  if (need_src && rop == SRCCOPY && !mirror_x && !mirror_y && dw == sw && dh == sh && t.bpp == 32 &&
      src->t.bpp == 32 && convert->same) {
    copy_rows(raster, t, *src, box, sx, sy);
    return true;
  }
  auto readable = [&](int px, int py) {
    int tx = px + src->origin_x, ty = py + src->origin_y;
    return tx >= src->readable.left && tx < src->readable.right && ty >= src->readable.top && ty < src->readable.bottom;
  };
  for (const RECT& r : raster.visible_rects(box)) {
    for (int dy = r.top; dy < r.bottom; ++dy) {
      int j = dy - box.top;
      for (int dx = r.left; dx < r.right; ++dx) {
        int i = dx - box.left;
        uint32_t s = 0, p = 0;
        if (need_src) {
          int nx = (mode == BLACKONWHITE || mode == WHITEONBLACK) ? cx[static_cast<size_t>(i)] : 1;
          int ny = (mode == BLACKONWHITE || mode == WHITEONBLACK) ? cy[static_cast<size_t>(j)] : 1;
          int px0 = fx[static_cast<size_t>(i)], py0 = fy[static_cast<size_t>(j)];
          if (!readable(px0, py0)) continue;
          s = (*convert)(src->t.read(px0 + src->origin_x, py0 + src->origin_y));
          for (int a = 0; a < ny; ++a)
            for (int b = 0; b < nx; ++b) {
              if ((a == 0 && b == 0) || !readable(px0 + b, py0 + a)) continue;
              uint32_t v = (*convert)(src->t.read(px0 + b + src->origin_x, py0 + a + src->origin_y));
              s = mode == BLACKONWHITE ? (s & v) : (s | v);
            }
        }
        if (!pattern.none && !pattern.at(dx, dy, &p)) continue;
        int tx = dx + t.origin_x, ty = dy + t.origin_y;
        t.write(tx, ty, apply_rop3(rop, p, s, t.read(tx, ty)) & mask);
      }
    }
  }
  return true;
}

Source dc_source(DC& d) {
  Source s;
  s.t = dc_target(d);
  s.origin_x = s.t.origin_x;
  s.origin_y = s.t.origin_y;
  s.readable = s.t.bounds;
  s.bk_color = d.state.bk_color;
  return s;
}

RECT device_box(const DcState& s, int x, int y, int w, int h, POINT* origin, SIZE* size) {
  POINT a = to_device(s, x, y), b = to_device(s, x + w, y + h);
  *origin = a;
  *size = SIZE{b.x - a.x, b.y - a.y};
  return normalized(a.x, a.y, b.x, b.y);
}

bool blit(HDC dc, int x, int y, int w, int h, HDC src_dc, int sx, int sy, int sw, int sh, DWORD rop) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return false;
  POINT o;
  SIZE size;
  device_box(d->state, x, y, w, h, &o, &size);
  if (!uses_source(rop)) return transfer(*d, o.x, o.y, size.cx, size.cy, nullptr, 0, 0, 1, 1, rop);
  std::shared_ptr<DC> s = find_dc(src_dc);
  if (!s) return false;
  POINT so;
  SIZE ssize;
  device_box(s->state, sx, sy, sw, sh, &so, &ssize);
  Source src = dc_source(*s);
  if (!src.t.bits) return false;
  return transfer(*d, o.x, o.y, size.cx, size.cy, &src, so.x, so.y, ssize.cx, ssize.cy, rop);
}

// A program's DIB as a source; for bottom-up DIBs y counts from the bottom
// row, as the DIB calls define.
bool dib_blit(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
              const BITMAPINFO* info, UINT usage, DWORD rop, UINT first_scan, UINT scans) {
  DibFormat f;
  if (!bits || !read_dib_info(info, kTrusted, usage, &f)) return false;
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return false;
  Source src;
  // The bits hold scan lines first_scan .. first_scan + scans - 1.
  UINT have = std::min<UINT>(scans, first_scan < static_cast<UINT>(f.height) ? static_cast<UINT>(f.height) - first_scan : 0);
  if (have == 0) return false;
  DibFormat band = f;
  band.height = static_cast<int>(have);
  src.t = dib_target(band, bits);
  // Image rows (0 = top) of the band, and the source rectangle in image rows.
  int top_row = f.bottom_up ? f.height - static_cast<int>(first_scan + have) : static_cast<int>(first_scan);
  src.origin_y = -top_row;
  src.readable = RECT{0, 0, f.width, static_cast<int>(have)};
  int image_sy = f.bottom_up ? f.height - sy - sh : sy;
  POINT o;
  SIZE size;
  device_box(d->state, x, y, w, h, &o, &size);
  return transfer(*d, o.x, o.y, size.cx, size.cy, &src, sx, image_sy, sw, sh, rop);
}

}  // namespace
}  // namespace zq::gdi

using namespace zq::gdi;

extern "C" {

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (uses_source(rop)) return FALSE;
  return blit(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL WINAPI BitBlt(HDC dc, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop) {
  return blit(dc, x, y, width, height, src, src_x, src_y, width, height, rop);
}

BOOL WINAPI StretchBlt(HDC dc, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                       int src_height, DWORD rop) {
  return blit(dc, x, y, width, height, src, src_x, src_y, src_width, src_height, rop);
}

int WINAPI StretchDIBits(HDC dc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                         int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!info) return 0;
  LONG h = info->bmiHeader.biHeight;
  UINT rows = static_cast<UINT>(h < 0 ? -static_cast<int64_t>(h) : h);
  if (!dib_blit(dc, x, y, width, height, src_x, src_y, src_width, src_height, bits, info, usage, rop, 0, rows))
    return 0;
  return height < 0 ? -height : height;
}

int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int src_x, int src_y, UINT start,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  if (width > INT32_MAX || height > INT32_MAX) return 0;
  int w = static_cast<int>(width), h = static_cast<int>(height);
  if (!dib_blit(dc, x, y, w, h, src_x, src_y, w, h, bits, info, usage, SRCCOPY, start, lines)) return 0;
  return static_cast<int>(lines);
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return CLR_INVALID;
  POINT p = to_device(d->state, x, y);
  Raster r(*d);
  if (!r.visible(p.x, p.y)) return CLR_INVALID;
  const Target& t = r.target();
  return t.color_of(t.read(p.x + t.origin_x, p.y + t.origin_y));
}

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return CLR_INVALID;
  POINT p = to_device(d->state, x, y);
  Raster r(*d);
  if (!r.visible(p.x, p.y)) return CLR_INVALID;
  Ink ink = solid_ink(r.target(), color, R2_COPYPEN);
  r.pixel(p.x, p.y, ink);
  return r.target().color_of(ink.pixel);
}

BOOL WINAPI SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

}  // extern "C"
