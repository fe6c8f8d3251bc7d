// Outlined and filled shapes on a bounding box: Rectangle, Ellipse,
// RoundRect, Arc, Pie, Chord.
//
// Invariants: the box's right and bottom are outside the shape. A thin pen
// outlines the shape with the pixels that touch its outside and the brush
// fills the rest; with a null pen the brush fills the shape of the box made
// one pixel smaller on the right and bottom. A wide pen is centred on the
// thin outline (PS_INSIDEFRAME keeps it inside the box). Shapes are
// symmetric: rows mirror top to bottom and each row left to right.
#include <algorithm>
#include <cmath>

#include "draw_internal.h"

namespace zq::gdi {
namespace {

// Left inset of row k (0 = top) of the ellipse inscribed in a w x h box;
// rows mirror top to bottom.
int ellipse_inset(int w, int h, int k) {
  if (w <= 0 || h <= 0) return 0;
  if (k >= (h + 1) / 2) k = h - 1 - k;
  double a = w / 2.0, b = h / 2.0;
  double y = b - (k + 0.5);
  double t = 1.0 - (y * y) / (b * b);
  double half = t > 0 ? a * std::sqrt(t) : 0;
  int left = static_cast<int>(std::ceil(a - half - 0.5 - 1e-9));
  return std::clamp(left, 0, (w - 1) / 2);
}

// The rows of box that can be seen (those of visible, and one more either
// side so outlines are right), each inset on both sides by inset(k).
template <class F>
Spans inset_spans(const RECT& box, const RECT& visible, F inset) {
  Spans s;
  int y0 = std::max(box.top, visible.top - 1), y1 = std::min(box.bottom, visible.bottom + 1);
  s.top = y0;
  for (int y = y0; y < y1; ++y) {
    int i = inset(y - box.top);
    s.rows.emplace_back(box.left + i, box.right - i);
  }
  return s;
}

RECT inflate(const RECT& r, int by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

struct Outlined {
  Rgn pen;
  Rgn brush;
};

// Pen and brush areas of a shape made by spans_of(box).
template <class F>
Outlined outlined(const DC& dc, const RECT& box, const RECT& visible, F shape) {
  auto spans_of = [&](const RECT& r) { return shape(r, visible); };
  Outlined o;
  bool null_pen = !dc.state.pen || dc.state.pen->log.lopnStyle == PS_NULL;
  if (null_pen) {
    o.brush = spans_of(RECT{box.left, box.top, box.right - 1, box.bottom - 1}).region();
    return o;
  }
  int w = pen_width(dc);
  if (w <= 1) {
    Spans s = spans_of(box);
    o.pen = s.outline();
    o.brush = s.interior();
    return o;
  }
  bool inside = dc.state.pen->log.lopnStyle == PS_INSIDEFRAME;
  RECT outer = inside ? box : inflate(box, (w - 1) / 2);
  RECT inner = inflate(outer, -w);
  o.brush = rect_empty(inner) ? Rgn() : spans_of(inner).region();
  o.pen = spans_of(outer).region();
  o.pen.subtract(o.brush);
  return o;
}

void paint(DC& dc, Raster& raster, const Outlined& o) {
  raster.fill(o.brush, brush_ink(dc, raster.target(), dc.state.brush.get()));
  raster.fill(o.pen, pen_ink(dc, raster.target()));
}

RECT device_box(const DcState& s, int left, int top, int right, int bottom) {
  POINT a = to_device(s, left, top), b = to_device(s, right, bottom);
  return normalized(a.x, a.y, b.x, b.y);
}

enum class Cut { arc, pie, chord };

// Arc, Pie and Chord: the part of the ellipse counterclockwise from the
// radial through start to the radial through end.
bool partial(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, Cut cut) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(hdc);
  if (!d) return false;
  RECT box = device_box(d->state, left, top, right, bottom);
  if (rect_empty(box)) return true;
  POINT p1 = to_device(d->state, x1, y1), p2 = to_device(d->state, x2, y2);
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
  auto angle = [&](double x, double y) { return std::atan2(-(y - cy), x - cx); };
  double from = angle(p1.x, p1.y), to = angle(p2.x, p2.y);
  const double two_pi = 2 * M_PI;
  double sweep = std::fmod(to - from + 2 * two_pi, two_pi);
  if (sweep == 0) sweep = two_pi;
  auto in_sweep = [&](int x, int y) {
    double t = std::fmod(angle(x + 0.5, y + 0.5) - from + 2 * two_pi, two_pi);
    return t <= sweep;
  };
  auto on_ellipse = [&](POINT p) {  // where the radial through p meets the ellipse
    double dx = p.x - cx, dy = p.y - cy;
    double k = std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));
    if (k == 0) return POINT{static_cast<LONG>(std::lround(cx)), static_cast<LONG>(std::lround(cy))};
    return POINT{static_cast<LONG>(std::lround(cx + dx / k)), static_cast<LONG>(std::lround(cy + dy / k))};
  };
  POINT e1 = on_ellipse(p1), e2 = on_ellipse(p2);
  Raster raster(*d);
  Outlined o = outlined(*d, box, raster.device_bounds(), ellipse_spans);
  auto keep = [&](Rgn& r, auto pred) {
    std::vector<RECT> kept;
    for (const RECT& rc : r.rects())
      for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
          if (pred(x, y)) kept.push_back(RECT{x, y, x + 1, y + 1});
    r = Rgn(kept);
  };
  keep(o.pen, in_sweep);
  if (cut == Cut::arc) {
    raster.fill(o.pen, pen_ink(*d, raster.target()));
    return true;
  }
  if (cut == Cut::pie) {
    keep(o.brush, in_sweep);
  } else {
    // The chord's side: pixels on the arc's side of the line e1 -> e2.
    double lx = e2.x - e1.x, ly = e2.y - e1.y;
    auto side = [&](double x, double y) { return lx * (y - e1.y) - ly * (x - e1.x); };
    double mid = from + sweep / 2;
    double arc_side = side(cx + a * std::cos(mid), cy - b * std::sin(mid));
    keep(o.brush, [&](int x, int y) { return side(x + 0.5, y + 0.5) * arc_side > 0; });
  }
  raster.fill(o.brush, brush_ink(*d, raster.target(), d->state.brush.get()));
  raster.fill(o.pen, pen_ink(*d, raster.target()));
  POINT c{static_cast<LONG>(std::lround(cx)), static_cast<LONG>(std::lround(cy))};
  if (cut == Cut::pie) stroke(*d, raster, {e2, c, e1}, false);
  else stroke(*d, raster, {e2, e1}, false);
  return true;
}

}  // namespace

Rgn Spans::region() const {
  std::vector<RECT> rects;
  for (size_t i = 0; i < rows.size(); ++i) {
    int y = top + static_cast<int>(i);
    rects.push_back(RECT{rows[i].first, y, rows[i].second, y + 1});
  }
  return Rgn(rects);
}

Rgn Spans::interior() const {
  std::vector<RECT> rects;
  for (size_t i = 1; i + 1 < rows.size(); ++i) {
    int y = top + static_cast<int>(i);
    int a = std::max({rows[i].first + 1, rows[i - 1].first, rows[i + 1].first});
    int b = std::min({rows[i].second - 1, rows[i - 1].second, rows[i + 1].second});
    rects.push_back(RECT{a, y, b, y + 1});
  }
  return Rgn(rects);
}

Rgn Spans::outline() const {
  Rgn r = region();
  r.subtract(interior());
  return r;
}

Spans ellipse_spans(const RECT& box, const RECT& visible) {
  int w = box.right - box.left, h = box.bottom - box.top;
  return inset_spans(box, visible, [&](int k) { return ellipse_inset(w, h, k); });
}

Rgn ellipse_region(const RECT& box) { return ellipse_spans(box, box).region(); }

Spans round_rect_spans(const RECT& box, int corner_w, int corner_h, const RECT& visible) {
  int w = box.right - box.left, h = box.bottom - box.top;
  corner_w = std::clamp(corner_w, 0, std::max(w, 0));
  corner_h = std::clamp(corner_h, 0, std::max(h, 0));
  return inset_spans(box, visible, [&](int k) {
    if (k < corner_h / 2) return ellipse_inset(corner_w, corner_h, k);
    if (h - 1 - k < corner_h / 2) return ellipse_inset(corner_w, corner_h, h - 1 - k);
    return 0;
  });
}

}  // namespace zq::gdi

using namespace zq::gdi;

extern "C" {

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return FALSE;
  RECT box = device_box(d->state, left, top, right, bottom);
  if (rect_empty(box)) return TRUE;
  Raster raster(*d);
  UINT style = d->state.pen ? d->state.pen->log.lopnStyle : PS_NULL;
  if (style != PS_NULL && style != PS_SOLID && style != PS_INSIDEFRAME && pen_width(*d) <= 1) {
    raster.fill(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                brush_ink(*d, raster.target(), d->state.brush.get()));
    stroke(*d, raster, {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}},
           true);
    return TRUE;
  }
  if ((style == PS_SOLID || style == PS_INSIDEFRAME) && pen_width(*d) <= 1) {
    // A thin pen takes the box's edge rows and columns, the brush the rest:
    // the pixels the general outline gives, as four disjoint rectangles.
    raster.fill(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                brush_ink(*d, raster.target(), d->state.brush.get()));
    Ink pen = pen_ink(*d, raster.target());
    raster.fill(RECT{box.left, box.top, box.right, box.top + 1}, pen);
    if (box.bottom - box.top > 1) raster.fill(RECT{box.left, box.bottom - 1, box.right, box.bottom}, pen);
    raster.fill(RECT{box.left, box.top + 1, box.left + 1, box.bottom - 1}, pen);
    if (box.right - box.left > 1) raster.fill(RECT{box.right - 1, box.top + 1, box.right, box.bottom - 1}, pen);
    return TRUE;
  }
  paint(*d, raster, outlined(*d, box, raster.device_bounds(), [](const RECT& r, const RECT& v) { return round_rect_spans(r, 0, 0, v); }));
  return TRUE;
}

BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return FALSE;
  RECT box = device_box(d->state, left, top, right, bottom);
  if (rect_empty(box)) return TRUE;
  Raster raster(*d);
  paint(*d, raster, outlined(*d, box, raster.device_bounds(), ellipse_spans));
  return TRUE;
}

BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return FALSE;
  RECT box = device_box(d->state, left, top, right, bottom);
  if (rect_empty(box)) return TRUE;
  int cw = std::abs(to_device_dx(d->state, width)), ch = std::abs(to_device_dy(d->state, height));
  Raster raster(*d);
  paint(*d, raster, outlined(*d, box, raster.device_bounds(), [&](const RECT& r, const RECT& v) { return round_rect_spans(r, cw, ch, v); }));
  return TRUE;
}

BOOL WINAPI Arc(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  return partial(dc, left, top, right, bottom, x1, y1, x2, y2, Cut::arc);
}

BOOL WINAPI Pie(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  return partial(dc, left, top, right, bottom, x1, y1, x2, y2, Cut::pie);
}

BOOL WINAPI Chord(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  return partial(dc, left, top, right, bottom, x1, y1, x2, y2, Cut::chord);
}

}  // extern "C"
