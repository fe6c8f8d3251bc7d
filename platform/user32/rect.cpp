// Rectangle arithmetic (see platform/winuser_rect.h).
#include <algorithm>

#include "platform/win32.h"

namespace {
// Does plain arithmetic on rectangles whose right and bottom edges lie outside the area, so zero
// or negative width or height counts as empty. The calls reject null pointers by returning FALSE,
// apart from the emptiness test, which treats null as empty. Intersection, union and subtraction
// share that one test of emptiness, and subtraction builds on intersection.
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
}  // namespace

extern "C" {

BOOL WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT to, const RECT* from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

BOOL WINAPI InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  // Both sides move, so a width of 10 with dx 2 becomes 14. Negative values shrink the rectangle
  // and can turn it inside out, which then counts as empty.
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* r) { return !r || empty(*r); }

BOOL WINAPI PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // Worked out in a local before out is written, so out may be the same rectangle as a or b.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (empty(*a) || empty(*b) || empty(r)) {
    *out = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL WINAPI UnionRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  if (empty(*a) && empty(*b)) {
    *out = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (empty(*a)) *out = *b;
  else if (empty(*b)) *out = *a;
  else
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  return TRUE;
}

// a minus b, when b covers a whole side of a; otherwise a itself.
BOOL WINAPI SubtractRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  RECT r = *a;
  RECT i;
  if (IntersectRect(&i, a, b)) {
    // One edge can be trimmed only if the overlap spans a's full width or height. (0,0,10,10)
    // minus (6,0,20,10) overlaps in (6,0,10,10), full height at the right, leaving (0,0,6,10).
    bool full_width = i.left == a->left && i.right == a->right;
    bool full_height = i.top == a->top && i.bottom == a->bottom;
    if (full_width && full_height) r = RECT{0, 0, 0, 0};
    else if (full_width && i.top == a->top) r.top = i.bottom;
    else if (full_width && i.bottom == a->bottom) r.bottom = i.top;
    else if (full_height && i.left == a->left) r.left = i.right;
    else if (full_height && i.right == a->right) r.right = i.left;
  }
  *out = r;
  return !empty(r);
}

}  // extern "C"
