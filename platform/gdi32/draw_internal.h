// Shared by the line and shape files: pens stroked along device paths and
// shapes held as one span a row.
#pragma once
#include <vector>

#include "gdi_internal.h"

namespace zq::gdi {

// The DC's pen width in device pixels (at least 1).
int pen_width(const DC& dc);

// Strokes the path through device points with the DC's pen: each segment
// from A to B sets A and not B; closed adds the segment back to the first
// point. Wide pens have round caps and joins.
void stroke(DC& dc, Raster& raster, const std::vector<POINT>& points, bool closed);

// A shape with at most one span a row: rows top .. top + spans.size() - 1,
// span [left, right) (empty when left >= right).
struct Spans {
  int top = 0;
  std::vector<std::pair<int, int>> rows;
  Rgn region() const;
  // The pixels of the shape that touch its outside (4-neighbours): a
  // one-pixel outline; interior() is the rest.
  Rgn outline() const;
  Rgn interior() const;
};

// The ellipse inscribed in box, and the rectangle with corners rounded by
// ellipses of corner_w x corner_h: only the rows of visible (device
// coordinates) and one either side are made.
Spans ellipse_spans(const RECT& box, const RECT& visible);
Spans round_rect_spans(const RECT& box, int corner_w, int corner_h, const RECT& visible);
Rgn ellipse_region(const RECT& box);

}  // namespace zq::gdi
