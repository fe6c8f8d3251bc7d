// Painting regions: FillRgn, FrameRgn, PaintRgn, InvertRgn. Regions are in
// logical coordinates and are moved by the DC's origins (not scaled).
#include "gdi_internal.h"

namespace zq::gdi {
namespace {

// Works on a copy, leaving the caller's region unmoved. If logical (0, 0) maps to device (10, 20),
// a rectangle 0,0,5,5 becomes 10,20,15,25.
Rgn device_region(const DcState& s, const Rgn& r) {
  Rgn d(r);
  POINT o = to_device(s, 0, 0);
  d.offset(o.x, o.y);
  return d;
}

// The flags choose the ink: invert wins, then use_selected takes the DC's brush, and forced counts
// only when both are false.
bool fill_with(HDC dc, HRGN region, const Brush* forced, bool use_selected, bool invert) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  std::shared_ptr<Region> r = find_region(region);
  if (!d || !r) return false;
  Raster raster(*d);
  Ink ink;
  if (invert) {
    ink = solid_ink(raster.target(), 0, R2_NOT);
  } else {
    ink = brush_ink(*d, raster.target(), use_selected ? d->state.brush.get() : forced);
    // PaintRgn follows the DC's drawing mode, while FillRgn overwrites regardless of it.
    ink.rop2 = use_selected ? d->state.rop2 : R2_COPYPEN;
  }
  raster.fill(device_region(d->state, r->rgn), ink);
  return true;
}

}  // namespace
}  // namespace zq::gdi

using namespace zq::gdi;

extern "C" {

BOOL WINAPI FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  std::shared_ptr<Brush> b = resolve_brush(brush);
  // This reference keeps the brush alive while fill_with uses the raw pointer.
  if (!b) return FALSE;
  return fill_with(dc, region, b.get(), false, false);
}

BOOL WINAPI PaintRgn(HDC dc, HRGN region) { return fill_with(dc, region, nullptr, true, false); }

BOOL WINAPI InvertRgn(HDC dc, HRGN region) { return fill_with(dc, region, nullptr, false, true); }

BOOL WINAPI FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  std::shared_ptr<Region> r = find_region(region);
  std::shared_ptr<Brush> b = resolve_brush(brush);
  if (!d || !r || !b || width <= 0 || height <= 0) return FALSE;
  // The frame: the region less the region eroded by width across and
  // height down.
  Rgn eroded(r->rgn);
  // A pixel survives a step only if both neighbours on that axis are inside. Two steps across turn
  // columns 0..9 into 2..7.
  auto erode = [&](int dx, int dy) {
    Rgn a(eroded), b(eroded);
    a.offset(dx, dy);
    b.offset(-dx, -dy);
    eroded.intersect(a);
    eroded.intersect(b);
  };
  // Steps of one pixel matter: a single shift by width would test only the far pixel and jump over
  // narrow holes.
  for (int i = 0; i < width; ++i) erode(1, 0);
  for (int i = 0; i < height; ++i) erode(0, 1);
  Rgn frame(r->rgn);
  // If erosion leaves nothing, the whole region is painted.
  frame.subtract(eroded);
  Raster raster(*d);
  Ink ink = brush_ink(*d, raster.target(), b.get());
  ink.rop2 = R2_COPYPEN;
  Rgn dev(frame);
  POINT o = to_device(d->state, 0, 0);
  dev.offset(o.x, o.y);
  raster.fill(dev, ink);
  return TRUE;
}

}  // extern "C"
