// Polygon and PolyPolygon: filled with the DC's fill mode, then outlined.
//
// Invariant: a pixel is filled when its centre is inside the polygon
// (ALTERNATE: an odd number of edges to its left; WINDING: a nonzero sum of
// edge directions). Vertices are on whole pixels, so a centre never lies
// on a vertex's row; a centre exactly on an edge belongs to the span on its
// right, so left and top edges are filled and right and bottom ones not.
#include <algorithm>
#include <cmath>

#include "draw_internal.h"

namespace zq::gdi {
namespace {

struct Crossing {
  double x;
  int dir;
};

Rgn fill_region(const std::vector<std::vector<POINT>>& polygons, int mode, const RECT& visible) {
  std::vector<RECT> spans;
  int top = INT32_MAX, bottom = INT32_MIN;
  for (const auto& poly : polygons)
    for (const POINT& p : poly) {
      top = std::min(top, static_cast<int>(p.y));
      bottom = std::max(bottom, static_cast<int>(p.y));
    }
  top = std::max(top, static_cast<int>(visible.top));  // rows nobody sees are not computed
  bottom = std::min(bottom, static_cast<int>(visible.bottom));
  std::vector<Crossing> xs;
  for (int y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (const auto& poly : polygons) {
      size_t n = poly.size();
      for (size_t i = 0; i < n; ++i) {
        POINT a = poly[i], b = poly[(i + 1) % n];
        if (a.y == b.y) continue;
        bool down = a.y < b.y;
        double y0 = down ? a.y : b.y, y1 = down ? b.y : a.y;
        if (yc < y0 || yc >= y1) continue;
        double x = a.x + (yc - a.y) * static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
        xs.push_back(Crossing{x, down ? 1 : -1});
      }
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += xs[i].dir;
      bool inside = mode == WINDING ? winding != 0 : (i % 2) == 0;
      if (!inside) continue;
      int left = static_cast<int>(std::ceil(xs[i].x - 0.5));
      int right = static_cast<int>(std::ceil(xs[i + 1].x - 0.5));
      if (left < right) spans.push_back(RECT{left, y, right, y + 1});
    }
  }
  return Rgn(spans);
}

bool draw(HDC dc, const POINT* points, const INT* counts, int polygons) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d || !points || !counts || polygons <= 0) return false;
  std::vector<std::vector<POINT>> device;
  const POINT* p = points;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] < 2) return false;
    std::vector<POINT> poly;
    for (int k = 0; k < counts[i]; ++k, ++p) poly.push_back(to_device(d->state, p->x, p->y));
    device.push_back(std::move(poly));
  }
  Raster raster(*d);
  raster.fill(fill_region(device, d->state.poly_fill_mode, raster.device_bounds()), brush_ink(*d, raster.target(), d->state.brush.get()));
  for (const auto& poly : device) stroke(*d, raster, poly, true);
  return true;
}

}  // namespace
}  // namespace zq::gdi

extern "C" {

BOOL WINAPI Polygon(HDC dc, const POINT* points, int count) {
  INT counts[1] = {count};
  return zq::gdi::draw(dc, points, counts, 1);
}

BOOL WINAPI PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons) {
  return zq::gdi::draw(dc, points, counts, polygons);
}

}  // extern "C"
