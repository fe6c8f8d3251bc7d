// Drawing through a Graphics object: lines, rectangles, ovals, round
// rectangles, polygons and pixels. Every routine makes the port current,
// maps its coordinates (offset, origin) and draws nothing when the port has
// no surface to draw on. Shapes select a pen and a brush for one GDI call.
#include <vector>

#include "base/raise.h"
#include "entry_decls.h"
#include "graphics/gdi_objects.h"
#include "graphics/graphics_object.h"
#include "values/array.h"

namespace zq::graphics {
namespace {

// Each entry fetches the port with port_of and gets its DC from begin, returning early when either
// is null. It then maps the arguments through to_dc, draws with GDI objects made from the port's
// colour, and calls note_drawn so the surface learns its pixels changed. Outlined and filled ovals
// and round rectangles all go through draw_shape. The polygon entries read the whole array before
// they ask for the DC. Pens and brushes live for one call, mostly inside Selected.
HPEN solid_pen(const DrawingPort& p, int32_t width) { return CreatePen(PS_SOLID, width, colorref_of(p.color)); }
HBRUSH solid_brush(const DrawingPort& p) { return CreateSolidBrush(colorref_of(p.color)); }

// Only the corner is mapped; width and height are added unscaled. With origin (5, 0) and no
// surface offset, x 10 and width 20 give left 5 and right 25.
RECT rect_of(const DrawingPort& p, int32_t x, int32_t y, int32_t width, int32_t height) {
  POINT a = p.to_dc(x, y);
  return {a.x, a.y, a.x + width, a.y + height};
}

enum class Shape { Oval, RoundRect };

// Outlines here use a pen of width 1 whatever the port's pen_width is. oval_width and oval_height
// matter for RoundRect only, so the oval entries pass 0.
void draw_shape(Object* g, Shape shape, bool fill, int32_t x, int32_t y, int32_t width, int32_t height,
                int32_t oval_width, int32_t oval_height) {
  DrawingPort* p = port_of(g);
  HDC dc = p ? p->begin() : nullptr;
  if (!dc) return;
  RECT r = rect_of(*p, x, y, width, height);
  {
    // The owned flag follows whether the object was created here: stock objects are passed as not
    // owned so Selected does not delete them. The inner block ends before note_drawn, so the DC
    // has its old pen and brush back by then.
    Selected pen(dc, fill ? GetStockObject(NULL_PEN) : solid_pen(*p, 1), !fill);
    Selected brush(dc, fill ? solid_brush(*p) : GetStockObject(NULL_BRUSH), fill);
    if (shape == Shape::Oval) Ellipse(dc, r.left, r.top, r.right, r.bottom);
    else RoundRect(dc, r.left, r.top, r.right, r.bottom, oval_width, oval_height);
  }
  p->note_drawn();
}

// The points of an Integer array: elements 1, 2 are the first x, y, 3, 4
// the next, and so on up to the upper bound (element 0 is not used).
std::vector<POINT> polygon_points(const DrawingPort& p, void* array) {
  auto* a = static_cast<ArrayRecord*>(array);
  // A nil array raises NilObject, while a missing port has already made the callers return, so
  // without a port the array is not looked at.
  if (!a) raise_builtin_exception(BuiltinException::NilObject);
  int32_t upper = array_ubound(a);
  std::vector<POINT> points;
  // Only complete pairs count: with an upper bound of 5 the loop takes elements 1, 2 and 3, 4 and
  // leaves element 5 out. An upper bound below 2 gives no points.
  for (int32_t i = 1; i + 1 <= upper; i += 2) {
    int32_t xy[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      // An element that cannot be read leaves its coordinate at 0, so the point is kept and later
      // pairs stay aligned.
      if (const uint8_t* e = array_direct_read(a, i + k, 4, false)) xy[k] = *reinterpret_cast<const int32_t*>(e);
    }
    points.push_back(p.to_dc(xy[0], xy[1]));
  }
  return points;
}

}  // namespace
}  // namespace zq::graphics

namespace zq::entry {
using namespace zq::graphics;

void RuntimeGraphicsDrawLine(Object* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DrawingPort* p = port_of(g);
  HDC dc = p ? p->begin() : nullptr;
  if (!dc) return;
  POINT a = p->to_dc(x1, y1), b = p->to_dc(x2, y2);
  {
    Selected pen(dc, solid_pen(*p, p->pen_width), true);
    MoveToEx(dc, a.x, a.y, nullptr);
    // LineTo stops short of its end point, so a one-pixel-wide line does not paint the pixel at b.
    LineTo(dc, b.x, b.y);
  }
  // The pen position is kept in the caller's coordinates, not the mapped ones, so a later change
  // of origin does not make it stale.
  p->pen_position = {x2, y2};
  p->note_drawn();
}

void RuntimeGraphicsDrawRect(Object* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  DrawingPort* p = port_of(g);
  HDC dc = p ? p->begin() : nullptr;
  if (!dc) return;
  RECT r = rect_of(*p, x, y, width, height);
  {
    Selected pen(dc, solid_pen(*p, p->pen_width), true);
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.top);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);
    // The last side returns to the starting corner, which closes the outline.
    LineTo(dc, r.left, r.top);
  }
  p->pen_position = {x, y};
  p->note_drawn();
}

void RuntimeGraphicsFillRect(Object* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  DrawingPort* p = port_of(g);
  HDC dc = p ? p->begin() : nullptr;
  if (!dc) return;
  RECT r = rect_of(*p, x, y, width, height);
  HBRUSH brush = solid_brush(*p);
  // FillRect takes the brush as an argument, so nothing is selected into the DC and the brush can
  // be deleted right after. It leaves out the right and bottom edges: width 20 from x 10 fills
  // columns 10 to 29.
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  p->note_drawn();
}

// Takes its arguments and leaves the surface as it is.
void RuntimeGraphicsClearRect(Object*, int32_t, int32_t, int32_t, int32_t) {}

void RuntimeGraphicsDrawOval(Object* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  draw_shape(g, Shape::Oval, false, x, y, width, height, 0, 0);
}
void RuntimeGraphicsFillOval(Object* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  draw_shape(g, Shape::Oval, true, x, y, width, height, 0, 0);
}
void RuntimeGraphicsDrawRoundRect(Object* g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t oval_width,
                                  int32_t oval_height) {
  draw_shape(g, Shape::RoundRect, false, x, y, width, height, oval_width, oval_height);
}
void RuntimeGraphicsFillRoundRect(Object* g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t oval_width,
                                  int32_t oval_height) {
  draw_shape(g, Shape::RoundRect, true, x, y, width, height, oval_width, oval_height);
}

void graphicsDrawPolygon(Object* g, void* array) {
  DrawingPort* p = port_of(g);
  if (!p) return;
  // The points are read before begin, so a nil array raises without this port having become
  // current.
  std::vector<POINT> points = polygon_points(*p, array);
  HDC dc = p->begin();
  if (!dc || points.empty()) return;
  {
    Selected pen(dc, solid_pen(*p, p->pen_width), true);
    MoveToEx(dc, points[0].x, points[0].y, nullptr);
    for (size_t i = 1; i < points.size(); ++i) LineTo(dc, points[i].x, points[i].y);
    // The closing line is drawn only when the array goes beyond its first pair. An upper bound of
    // 6 gives three points, two sides from the loop and the third from here.
    if (array_ubound(static_cast<ArrayRecord*>(array)) > 2) LineTo(dc, points[0].x, points[0].y);
  }
  p->note_drawn();
}

void graphicsFillPolygon(Object* g, void* array) {
  DrawingPort* p = port_of(g);
  if (!p) return;
  std::vector<POINT> points = polygon_points(*p, array);
  HDC dc = p->begin();
  if (!dc || points.empty()) return;
  {
    // The border pen has the same colour as the brush, so the edge Polygon draws merges with the
    // filled area. Polygon joins the last point to the first itself.
    Selected pen(dc, solid_pen(*p, 1), true);
    Selected brush(dc, solid_brush(*p), true);
    Polygon(dc, points.data(), static_cast<int>(points.size()));
  }
  p->note_drawn();
}

// Reading a pixel also makes the port current, but note_drawn is not called because nothing
// changes. Without a surface the result is 0.
int32_t graphicsPixelGetter(Object* g, int32_t x, int32_t y) {
  DrawingPort* p = port_of(g);
  HDC dc = p ? p->begin() : nullptr;
  if (!dc) return 0;
  POINT a = p->to_dc(x, y);
  return color_of_colorref(GetPixel(dc, a.x, a.y));
}

// The colour comes from the argument; the port's own colour and pen position stay as they are.
void graphicsPixelSetter(Object* g, int32_t x, int32_t y, int32_t color) {
  DrawingPort* p = port_of(g);
  HDC dc = p ? p->begin() : nullptr;
  if (!dc) return;
  POINT a = p->to_dc(x, y);
  SetPixel(dc, a.x, a.y, colorref_of_color(color));
  p->note_drawn();
}

// The alert icons take their arguments and leave the surface as it is.
void graphicsDrawStopIcon(Object*, int32_t, int32_t) {}
void graphicsDrawNoteIcon(Object*, int32_t, int32_t) {}
void graphicsDrawCautionIcon(Object*, int32_t, int32_t) {}

}  // namespace zq::entry
