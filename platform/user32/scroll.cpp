// Scrolling pixels: ScrollDC moves part of a DC's pixels and reports what
// it uncovered; ScrollWindow does it on a window's client area and
// invalidates the uncovered part (and, scrolling the whole client area,
// moves the child windows along).
//
// Invariant: pixels are only moved within clip (the whole DC or client area
// when none is given); the uncovered area is the part of scroll ∩ clip
// that no moved pixel lands on.
#include <algorithm>
#include <vector>

#include "platform/user32.h"
#include "platform/wingdi.h"

namespace {

RECT intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
  return r;
}

// Moves the pixels and returns the uncovered region (a new HRGN).
HRGN scroll_pixels(HDC dc, int dx, int dy, const RECT& scroll, const RECT& clip) {
  RECT source = intersect(scroll, clip);
  RECT moved{source.left + dx, source.top + dy, source.right + dx, source.bottom + dy};
  RECT dest = intersect(moved, clip);
  if (dest.right > dest.left) {
    int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    BitBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, dc, dest.left - dx, dest.top - dy,
           SRCCOPY);
    RestoreDC(dc, saved);
  }
  HRGN uncovered = CreateRectRgnIndirect(&source);
  HRGN covered = CreateRectRgnIndirect(&dest);
  CombineRgn(uncovered, uncovered, covered, RGN_DIFF);
  DeleteObject(covered);
  return uncovered;
}

}  // namespace

extern "C" {

BOOL WINAPI ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT update_rect) {
  RECT all;
  if (GetClipBox(dc, &all) == ERROR) return FALSE;
  RECT s = scroll ? *scroll : all;
  RECT c = clip ? *clip : all;
  HRGN uncovered = scroll_pixels(dc, dx, dy, s, c);
  if (update) CombineRgn(update, uncovered, nullptr, RGN_COPY);
  if (update_rect) GetRgnBox(uncovered, update_rect);
  DeleteObject(uncovered);
  return TRUE;
}

BOOL WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  RECT client;
  if (!GetClientRect(hwnd, &client)) return FALSE;
  RECT s = scroll ? intersect(*scroll, client) : client;
  RECT c = clip ? intersect(*clip, client) : client;
  HDC dc = GetDC(hwnd);
  if (!dc) return FALSE;
  HRGN uncovered = scroll_pixels(dc, dx, dy, s, c);
  ReleaseDC(hwnd, dc);
  RECT box;
  if (GetRgnBox(uncovered, &box) != NULLREGION) InvalidateRect(hwnd, &box, TRUE);
  DeleteObject(uncovered);
  if (!scroll) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
    for (HWND child : children) {
      RECT r;
      GetWindowRect(child, &r);
      POINT p{r.left, r.top};
      ScreenToClient(hwnd, &p);
      SetWindowPos(child, nullptr, p.x + dx, p.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return TRUE;
}

}  // extern "C"
