// Lines: MoveToEx, LineTo, Polyline, PolylineTo and the stroking every
// outlined shape shares.
//
// Invariants: a segment sets its first point and not its last (so joined
// segments set each pixel once); thin pens step with Bresenham's rule,
// styled thin pens (dash, dot) keep their pattern phase along a path and
// fill gaps with the background colour when the mode is OPAQUE; pens wider
// than a pixel are stamped as discs (round caps and joins) and each pixel
// of the whole path is written once.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw_internal.h"

namespace zq::gdi {
namespace {

// On/off run lengths of the styled thin pens.
const std::vector<int>& dash_pattern(UINT style) {
  static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6}, dashdotdot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashdot;
    case PS_DASHDOTDOT: return dashdotdot;
    default: return solid;
  }
}

// Calls plot(x, y) for the pixels from a to b, b excluded.
template <class F>
void bresenham(POINT a, POINT b, F plot) {
  int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int x = a.x, y = a.y;
  if (dx >= dy) {
    int err = 2 * dy - dx;
    for (int i = 0; i < dx; ++i) {
      plot(x, y);
      if (err > 0 || (err == 0 && sx > 0)) {
        y += sy;
        err -= 2 * dx;
      }
      err += 2 * dy;
      x += sx;
    }
  } else {
    int err = 2 * dx - dy;
    for (int i = 0; i < dy; ++i) {
      plot(x, y);
      if (err > 0 || (err == 0 && sy > 0)) {
        x += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
      y += sy;
    }
  }
}

// A disc of diameter w centred on (x, y), one span a row, added to rgn.
void add_disc(std::vector<RECT>* rects, int x, int y, int w) {
  double r = w / 2.0;
  int lo = -(w / 2), hi = lo + w;  // rows lo .. hi - 1 relative to y
  for (int dy = lo; dy < hi; ++dy) {
    double cy = dy + 0.5 - (w % 2 ? 0.5 : 0.0);
    double t = r * r - cy * cy;
    if (t < 0) continue;
    int half = static_cast<int>(std::sqrt(t) + 0.5 - 1e-9);
    int left = w % 2 ? x - half : x - half;
    int right = w % 2 ? x + half + 1 : x + half;
    if (left < right) rects->push_back(RECT{left, y + dy, right, y + dy + 1});
  }
}

// Segments reaching far outside what can be seen are cut to it first (in
// floating point), so a line to a distant point costs no more than the
// pixels it shows; segments near the visible area are left exact.
bool cut_to(const RECT& area, POINT* a, POINT* b) {
  auto far = [&](POINT p) {
    return p.x < area.left - 4096 || p.x > area.right + 4096 || p.y < area.top - 4096 || p.y > area.bottom + 4096;
  };
  if (!far(*a) && !far(*b)) return true;
  double x0 = a->x, y0 = a->y, dx = b->x - x0, dy = b->y - y0, t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - area.left, area.right - x0, y0 - area.top, area.bottom - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  if (far(*a)) *a = POINT{static_cast<LONG>(std::lround(x0 + t0 * dx)), static_cast<LONG>(std::lround(y0 + t0 * dy))};
  if (far(*b)) *b = POINT{static_cast<LONG>(std::lround(x0 + t1 * dx)), static_cast<LONG>(std::lround(y0 + t1 * dy))};
  return true;
}

}  // namespace

int pen_width(const DC& dc) {
  if (!dc.state.pen) return 1;
  int w = std::abs(to_device_dx(dc.state, dc.state.pen->log.lopnWidth.x));
  return std::max(w, 1);
}

void stroke(DC& dc, Raster& raster, const std::vector<POINT>& points, bool closed) {
  Ink ink = pen_ink(dc, raster.target());
  if (ink.none || points.empty()) return;
  std::vector<POINT> path = points;
  if (closed && path.size() > 1) path.push_back(path.front());
  int width = pen_width(dc);
  RECT b = raster.device_bounds();
  RECT area{b.left - width - 2, b.top - width - 2, b.right + width + 2, b.bottom + width + 2};
  std::vector<std::pair<POINT, POINT>> segments;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    POINT from = path[i], to = path[i + 1];
    if (cut_to(area, &from, &to)) segments.emplace_back(from, to);
  }
  if (width > 1) {
    std::vector<RECT> rects;
    for (const auto& [from, to] : segments) bresenham(from, to, [&](int x, int y) { add_disc(&rects, x, y, width); });
    POINT last = path.back();
    if ((!closed || path.size() == 1) && cut_to(area, &last, &last)) add_disc(&rects, last.x, last.y, width);
    raster.fill(Rgn(rects), ink);
    return;
  }
  UINT style = dc.state.pen->log.lopnStyle;
  const std::vector<int>& dashes = dash_pattern(style);
  if (dashes.empty()) {
    for (const auto& [from, to] : segments) bresenham(from, to, [&](int x, int y) { raster.pixel(x, y, ink); });
    return;
  }
  Ink gap = solid_ink(raster.target(), dc.state.bk_color, dc.state.rop2);
  bool opaque = dc.state.bk_mode == OPAQUE;
  size_t run = 0;
  int left = dashes[0];
  for (const auto& [from, to] : segments)
    bresenham(from, to, [&](int x, int y) {
      if (run % 2 == 0) raster.pixel(x, y, ink);
      else if (opaque) raster.pixel(x, y, gap);
      if (--left == 0) {
        run = (run + 1) % dashes.size();
        left = dashes[run];
      }
    });
}

}  // namespace zq::gdi

using namespace zq::gdi;

namespace {

std::vector<POINT> device_points(const DcState& s, const POINT* points, size_t n) {
  std::vector<POINT> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(to_device(s, points[i].x, points[i].y));
  return out;
}

}  // namespace

extern "C" {

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT old) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return FALSE;
  if (old) *old = d->state.position;
  d->state.position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
  POINT to{x, y};
  return PolylineTo(dc, &to, 1);
}

BOOL WINAPI PolylineTo(HDC dc, const POINT* points, DWORD count) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d || !points) return FALSE;
  std::vector<POINT> logical{d->state.position};
  logical.insert(logical.end(), points, points + count);
  Raster raster(*d);
  std::vector<POINT> path = device_points(d->state, logical.data(), logical.size());
  stroke(*d, raster, path, false);
  if (count) d->state.position = points[count - 1];
  return TRUE;
}

BOOL WINAPI Polyline(HDC dc, const POINT* points, int count) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d || !points || count < 2) return FALSE;
  Raster raster(*d);
  stroke(*d, raster, device_points(d->state, points, static_cast<size_t>(count)), false);
  return TRUE;
}

}  // extern "C"
