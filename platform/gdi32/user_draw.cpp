// USER's rectangle helpers, written on GDI's raster: FillRect, FrameRect,
// InvertRect, DrawFocusRect (exported by user32).
//
// Invariants: rectangles are half-open and in logical coordinates; none of
// these follow the DC's ROP2 (FillRect and FrameRect copy the brush,
// InvertRect inverts, DrawFocusRect inverts every other pixel of the frame,
// so drawing it twice leaves the pixels as they were).
#include "gdi_internal.h"

namespace zq::gdi {
namespace {

RECT device_rect(const DcState& s, const RECT& r) {
  POINT a = to_device(s, r.left, r.top), b = to_device(s, r.right, r.bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

Rgn frame(const RECT& r, int thick_x, int thick_y) {
  Rgn f(r);
  RECT inner{r.left + thick_x, r.top + thick_y, r.right - thick_x, r.bottom - thick_y};
  if (!rect_empty(inner)) f.subtract(Rgn(inner));
  return f;
}

}  // namespace
}  // namespace zq::gdi

using namespace zq::gdi;

extern "C" {

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  std::shared_ptr<Brush> b = resolve_brush(brush);
  if (!d || !rect || !b) return 0;
  Raster raster(*d);
  Ink ink = brush_ink(*d, raster.target(), b.get());
  ink.rop2 = R2_COPYPEN;
  raster.fill(device_rect(d->state, *rect), ink);
  return 1;
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  std::shared_ptr<Brush> b = resolve_brush(brush);
  if (!d || !rect || !b) return 0;
  RECT r = device_rect(d->state, *rect);
  if (rect_empty(r)) return 1;
  Raster raster(*d);
  Ink ink = brush_ink(*d, raster.target(), b.get());
  ink.rop2 = R2_COPYPEN;
  raster.fill(frame(r, 1, 1), ink);
  return 1;
}

BOOL WINAPI InvertRect(HDC dc, const RECT* rect) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d || !rect) return FALSE;
  Raster raster(*d);
  Ink ink = solid_ink(raster.target(), 0, R2_NOT);
  raster.fill(device_rect(d->state, *rect), ink);
  return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d || !rect) return FALSE;
  RECT r = device_rect(d->state, *rect);
  if (rect_empty(r)) return TRUE;
  Raster raster(*d);
  Ink ink;
  ink.none = false;
  ink.rop2 = R2_XORPEN;
  uint32_t all = raster.target().pixel_mask();
  ink.pattern = {all, 0, 0, all};
  ink.opaque = {1, 0, 0, 1};
  ink.pattern_w = ink.pattern_h = 2;
  raster.fill(frame(r, 1, 1), ink);
  return TRUE;
}

}  // extern "C"
