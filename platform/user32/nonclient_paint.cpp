// Drawing a window's non-client area: the frame its style asks for, the
// caption bar with the title, and the menu bar with its items' names.
// The layout follows frame_insets(), the same numbers hit testing uses.
#include <string>

#include "builtin.h"
#include "control_paint.h"
#include "window.h"

namespace zq::user {

// Paints from the outside in: each layer is drawn along the edge of a rectangle, which then
// shrinks to what is left for the next. The window's state is copied under user_lock first, and
// the drawing then works on the copies with the lock released. Menu item names and states come
// from the menu calls, by position.
void paint_nonclient(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) return;
  DWORD style, ex_style;
  RECT rect;
  HMENU menu;
  std::string title;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    style = w->style;
    ex_style = w->ex_style;
    rect = w->rect;
    menu = (style & WS_CHILD) ? nullptr : w->menu;
    title = w->text;
  }
  RECT in = frame_insets(style, ex_style, menu != nullptr);
  // No insets means nothing to draw, so no DC is made.
  if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  // Window DC coordinates start at the window's own corner.
  RECT r{0, 0, rect.right - rect.left, rect.bottom - rect.top};
  // Outer frame.
  if (style & WS_THICKFRAME || style & WS_DLGFRAME || ex_style & WS_EX_DLGMODALFRAME) {
    // The left inset also counts the inner edge, which is drawn last; taking it off leaves the
    // outer frame. An inset of 5 with WS_EX_CLIENTEDGE gives 3.
    int b = in.left - ((ex_style & WS_EX_CLIENTEDGE) ? 2 : (ex_style & WS_EX_STATICEDGE) ? 1 : 0);
    fill_color(dc, RECT{r.left, r.top, r.right, r.top + b}, COLOR_BTNFACE);
    fill_color(dc, RECT{r.left, r.bottom - b, r.right, r.bottom}, COLOR_BTNFACE);
    fill_color(dc, RECT{r.left, r.top, r.left + b, r.bottom}, COLOR_BTNFACE);
    fill_color(dc, RECT{r.right - b, r.top, r.right, r.bottom}, COLOR_BTNFACE);
    edge_3d(dc, r, true);
    r = RECT{r.left + b, r.top + b, r.right - b, r.bottom - b};
  } else if (style & WS_BORDER) {
    frame_color(dc, r, COLOR_WINDOWFRAME);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  // Caption.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int h = GetSystemMetrics(SM_CYCAPTION);
    RECT bar{r.left, r.top, r.right, r.top + h};
    bool active = GetActiveWindow() == hwnd;
    fill_color(dc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    RECT t{bar.left + 4, bar.top, bar.right - 4, bar.bottom};
    control_text(dc, nullptr, title, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
                 active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT, true);
    r.top += h;
  }
  // Menu bar.
  if (menu) {
    int h = GetSystemMetrics(SM_CYMENU);
    RECT bar{r.left, r.top, r.right, r.top + h};
    fill_color(dc, bar, COLOR_MENU);
    int x = bar.left;
    for (int k = 0, n = GetMenuItemCount(menu); k < n; ++k) {
      char name[256];
      GetMenuStringA(menu, static_cast<UINT>(k), name, sizeof name, MF_BYPOSITION);
      UINT state = GetMenuState(menu, static_cast<UINT>(k), MF_BYPOSITION);
      SIZE s = text_size(dc, nullptr, name, DT_SINGLELINE, 0);
      // The 16 extra pixels become 8 on each side of the centred name: a 30 pixel name at x 3
      // fills 3 to 49.
      RECT item{x, bar.top, x + s.cx + 16, bar.bottom};
      control_text(dc, nullptr, name, item, DT_CENTER | DT_VCENTER | DT_SINGLELINE, COLOR_MENUTEXT,
                   !(state & (MF_GRAYED | MF_DISABLED)));
      x = item.right;
    }
    r.top += h;
  }
  if (ex_style & WS_EX_CLIENTEDGE) edge_3d(dc, r, false);
  else if (ex_style & WS_EX_STATICEDGE) frame_color(dc, r, COLOR_BTNSHADOW);
  ReleaseDC(hwnd, dc);
}

}  // namespace zq::user
