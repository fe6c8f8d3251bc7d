// Raster: the only way drawing writes pixels. It joins a DC's target with
// its clip region (device coordinates) and the target's visible bounds, so
// every write lands inside both.
#include <algorithm>

#include "gdi_internal.h"
#include "row_ops.h"

namespace zq::gdi {
namespace {

// Writes [tx0, tx1) of target row ty; (dx0, dy) is the device position of
// tx0, for patterns.
void run(const Target& t, int ty, int tx0, int tx1, int dx0, int dy, const Ink& ink) {
  // Raster operations that invert set bits outside the format; the mask removes them and keeps the
  // spare byte of 32 bpp pixels zero.
  uint32_t mask = t.pixel_mask();
  // A plain copy of one colour does not depend on the old pixels, so they are not read.
  if (ink.pattern.empty() && ink.rop2 == R2_COPYPEN) {
    uint32_t v = ink.pixel & mask;
    if (t.bpp == 32) {
      fill_row32(reinterpret_cast<uint32_t*>(t.row(ty)) + tx0, tx1 - tx0, v);
      return;
    }
    for (int x = tx0; x < tx1; ++x) t.write(x, ty, v);
    return;
  }
  for (int x = tx0; x < tx1; ++x) {
    uint32_t v;
    // The pattern is looked up by device position, so it stays aligned however a shape is cut into
    // runs.
    if (!ink.at(dx0 + (x - tx0), dy, &v)) continue;
    t.write(x, ty, apply_rop2(ink.rop2, v, t.read(x, ty)) & mask);
  }
}

}  // namespace

Raster::Raster(DC& dc) : t_(dc_target(dc)) {
  if (!t_.bits) return;
  clip_ = Rgn(t_.bounds);
  if (dc.state.clip) {
    Rgn c(*dc.state.clip);
    // The DC's clip is in device coordinates, so a copy is moved to target coordinates and the
    // DC's own region stays unchanged. From here on clip_ and box_ are in target coordinates.
    c.offset(t_.origin_x, t_.origin_y);
    clip_.intersect(c);
  }
  // One rectangle can be tested by comparing edges. An empty clip is not single_; it takes the
  // region path, where there are no rectangles to draw.
  single_ = clip_.kind() == SIMPLEREGION;
  if (single_) box_ = clip_.box();
}

bool Raster::visible(int x, int y) const {
  if (!t_.bits) return false;
  int tx = x + t_.origin_x, ty = y + t_.origin_y;
  if (single_) return tx >= box_.left && tx < box_.right && ty >= box_.top && ty < box_.bottom;
  return clip_.contains(tx, ty);
}

void Raster::pixel(int x, int y, const Ink& ink) {
  if (ink.none || !visible(x, y)) return;
  int tx = x + t_.origin_x, ty = y + t_.origin_y;
  if (solid_copy(ink)) {
    // This stores a whole 32-bit pixel, so solid_copy must hold only for 32 bpp targets.
    reinterpret_cast<uint32_t*>(t_.row(ty))[tx] = ink.pixel & 0xFFFFFF;
    return;
  }
  run(t_, ty, tx, tx + 1, x, y, ink);
}

void Raster::span(int y, int x0, int x1, const Ink& ink) {
  if (ink.none || x0 >= x1 || !t_.bits) return;
  int ty = y + t_.origin_y;
  if (single_) {
    if (ty < box_.top || ty >= box_.bottom) return;
    // The span is cut in target coordinates and its start is turned back for the pattern: with
    // origin 100, x0 = 5 and box left 110, a is 110 and the device x is 10.
    int a = std::max(x0 + t_.origin_x, static_cast<int>(box_.left));
    int e = std::min(x1 + t_.origin_x, static_cast<int>(box_.right));
    if (a < e) run(t_, ty, a, e, a - t_.origin_x, y, ink);
    return;
  }
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(const_cast<pixman_region32_t*>(clip_.get()), &n);
  for (int i = 0; i < n; ++i) {
    // Once a box starts below this row, so do the ones after it. Boxes that end above the row are
    // skipped, since later bands may still reach it.
    if (ty < b[i].y1) break;  // bands are sorted by y
    if (ty >= b[i].y2) continue;
    int a = std::max(x0 + t_.origin_x, b[i].x1), e = std::min(x1 + t_.origin_x, b[i].x2);
    if (a < e) run(t_, ty, a, e, a - t_.origin_x, y, ink);
  }
}

void Raster::fill(const RECT& r, const Ink& ink) {
  if (ink.none || rect_empty(r) || !t_.bits) return;
  if (single_) {
    RECT a{std::max(r.left + t_.origin_x, box_.left), std::max(r.top + t_.origin_y, box_.top),
           std::min(r.right + t_.origin_x, box_.right), std::min(r.bottom + t_.origin_y, box_.bottom)};
    // The cut rectangle can be empty in either direction. The loop bounds cover the rows, and the
    // added test covers the columns.
    for (int ty = a.top; ty < a.bottom && a.left < a.right; ++ty)
      run(t_, ty, a.left, a.right, a.left - t_.origin_x, ty - t_.origin_y, ink);
    return;
  }
  // The intersection yields rectangles that do not overlap, so each pixel is written once, which
  // matters for operations such as XOR.
  Rgn area(RECT{r.left + t_.origin_x, r.top + t_.origin_y, r.right + t_.origin_x, r.bottom + t_.origin_y});
  area.intersect(clip_);
  for (const RECT& a : area.rects())
    for (int ty = a.top; ty < a.bottom; ++ty) run(t_, ty, a.left, a.right, a.left - t_.origin_x, ty - t_.origin_y, ink);
}

void Raster::fill(const Rgn& device_region, const Ink& ink) {
  if (ink.none || !t_.bits) return;
  Rgn area(device_region);
  area.offset(t_.origin_x, t_.origin_y);
  area.intersect(clip_);
  for (const RECT& a : area.rects())
    for (int ty = a.top; ty < a.bottom; ++ty) run(t_, ty, a.left, a.right, a.left - t_.origin_x, ty - t_.origin_y, ink);
}

RECT Raster::device_bounds() const {
  if (!t_.bits) return RECT{0, 0, 0, 0};
  // This is the box around the clip. A complex clip can hide pixels inside it, so it serves to
  // skip work and not as a visibility test.
  RECT b = clip_.box();
  return RECT{b.left - t_.origin_x, b.top - t_.origin_y, b.right - t_.origin_x, b.bottom - t_.origin_y};
}

std::vector<RECT> Raster::visible_rects(const RECT& r) const {
  if (rect_empty(r) || !t_.bits) return {};
  Rgn area(RECT{r.left + t_.origin_x, r.top + t_.origin_y, r.right + t_.origin_x, r.bottom + t_.origin_y});
  area.intersect(clip_);
  // The clipping was done in target coordinates; callers get device coordinates back.
  area.offset(-t_.origin_x, -t_.origin_y);
  return area.rects();
}

}  // namespace zq::gdi
