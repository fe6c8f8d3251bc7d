// Geometry: the non-client layout, system metrics, rectangles and
// coordinates, moving, sizing, z-order, showing and hit-testing points.
//
// Invariants: see window.h and platform/winuser_window.h.
// - SetWindowPos sends WM_WINDOWPOSCHANGING (whose answer it follows), then
//   WM_NCCALCSIZE when the size or frame changed, activates a top-level
//   window that it shows (unless told not to), and ends with
//   WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and WM_SIZE
//   for what changed in the client area.
// - ShowWindow on a top-level window shows and activates it; hiding the
//   active window activates another; hiding the focus (or an ancestor of
//   it) moves the focus to the parent.
#include <algorithm>

#include "queue.h"
#include "window.h"

// Not part of the documented interface: set in WM_WINDOWPOSCHANGED when
// the client area kept its size or place.
#define SWP_NOCLIENTSIZE 0x0800
#define SWP_NOCLIENTMOVE 0x1000

namespace zq::user {
namespace {

// Right and bottom edges lie outside, so two rectangles that touch share no point.
bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Moves a window within its sibling list, which runs from front to back. The callers hold
// user_lock(), as the list is edited in place. If after names a window that is not in the list,
// the code falls through to the insertion at the front.
void place_in_z(Window& w, HWND after) {
  auto& list = sibling_list(w);
  // Taken out first, so the window cannot end up in the list twice.
  list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
  if (after == HWND_BOTTOM) {
    list.push_back(w.hwnd);
    return;
  }
  if (after == HWND_TOPMOST) w.ex_style |= WS_EX_TOPMOST;
  // Changed before the insertion point is sought, so a window that loses the bit lands just behind
  // the topmost ones.
  if (after == HWND_NOTOPMOST) w.ex_style &= ~WS_EX_TOPMOST;
  if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
    auto it = std::find(list.begin(), list.end(), after);
    if (it != list.end()) {
      list.insert(it + 1, w.hwnd);
      return;
    }
  }
  // To the front, but behind topmost windows unless it is one.
  auto it = list.begin();
  // Steps over the leading run of topmost windows: with T1, T2, A, B in the list, raising B gives
  // T1, T2, B, A.
  if (!(w.ex_style & WS_EX_TOPMOST) && is_top_level(w)) {
    while (it != list.end()) {
      WindowPtr o = find_window(*it);
      if (!o || !(o->ex_style & WS_EX_TOPMOST)) break;
      ++it;
    }
  }
  list.insert(it, w.hwnd);
}

// Finds the window under a screen point below parent. Children are tried from front to back and
// the first that holds the point decides. The search descends when the point is in that child's
// client area; on its frame, the child itself is the answer.
HWND deepest_child(HWND parent, POINT screen) {
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    // Copied because WM_NCHITTEST is sent below without the lock, and a handler may change the
    // children.
    if (WindowPtr p = find_window(parent)) kids = p->children;
  }
  for (HWND c : kids) {
    WindowPtr w = find_window(c);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    POINT o = window_origin(*w);
    RECT r{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    if (!contains(r, screen)) continue;
    // A disabled child still covers what lies behind it, so the point goes to the parent and not
    // to a sibling further back.
    if (w->style & WS_DISABLED) return parent;
    // HTTRANSPARENT passes the point on to the next sibling. A window of another thread is not
    // asked and is taken as solid.
    if (w->thread == GetCurrentThreadId() &&
        SendMessageA(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT)
      continue;
    POINT co = client_origin(*w);
    RECT cr{co.x, co.y, co.x + (w->client.right - w->client.left), co.y + (w->client.bottom - w->client.top)};
    return contains(cr, screen) ? deepest_child(c, screen) : c;
  }
  return parent;
}

// An overlapped window hears its first WM_SIZE and WM_MOVE when first shown.
void send_owed_size(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w || !w->need_size) return;
  // Cleared before sending, so a handler that shows the window again does not cause a second pair
  // of messages.
  w->need_size = false;
  RECT r;
  GetClientRect(hwnd, &r);
  WPARAM kind = IsZoomed(hwnd) ? SIZE_MAXIMIZED : IsIconic(hwnd) ? SIZE_MINIMIZED : SIZE_RESTORED;
  SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(r.right, r.bottom));
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

}  // namespace

// Gives the space between window edge and client area on each side. The first border style that
// matches sets the base width, then caption, menu and edge are added. With WS_THICKFRAME,
// WS_CAPTION and a menu the sides get 4 and the top 4 + 19 + 19 = 42.
RECT frame_insets(DWORD style, DWORD ex_style, bool menu) {
  int b = 0;
  if (style & WS_THICKFRAME) b = GetSystemMetrics(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) b = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER) b = GetSystemMetrics(SM_CXBORDER);
  RECT in{b, b, b, b};
  // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so both bits must be set; one alone means
  // just a border.
  if ((style & WS_CAPTION) == WS_CAPTION) in.top += GetSystemMetrics(SM_CYCAPTION);
  if (menu && !(style & WS_CHILD)) in.top += GetSystemMetrics(SM_CYMENU);
  int edge = (ex_style & WS_EX_CLIENTEDGE) ? 2 : (ex_style & WS_EX_STATICEDGE) ? 1 : 0;
  in.left += edge;
  in.top += edge;
  in.right += edge;
  in.bottom += edge;
  return in;
}

// Turns the parent-relative rect of a child into a screen position; this and client_origin() call
// each other up the parent chain. With a parent at (100, 100) whose client area starts at (4, 23),
// a child at (10, 20) lies at (114, 143).
POINT window_origin(const Window& w) {
  if (is_top_level(w) || !w.parent) return POINT{w.rect.left, w.rect.top};
  WindowPtr p = find_window(w.parent);
  POINT o = p ? client_origin(*p) : POINT{0, 0};
  return POINT{o.x + w.rect.left, o.y + w.rect.top};
}

POINT client_origin(const Window& w) {
  POINT o = window_origin(w);
  return POINT{o.x + w.client.left, o.y + w.client.top};
}

// Raises a window and then, by recursion, the windows it owns, so that a whole chain of owners
// keeps its order.
void bring_to_front(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  WindowPtr w = find_window(hwnd);
  if (!w) return;
  place_in_z(*w, HWND_TOP);
  if (!is_top_level(*w)) return;
  // Owned windows stay in front of their owner.
  std::vector<HWND> owned;
  // Collected before any is raised, because raising reorders the list being walked.
  for (HWND t : top_level_list()) {
    WindowPtr o = find_window(t);
    if (o && o->owner == hwnd) owned.push_back(t);
  }
  // From back to front, since each one raised lands before the last: owned windows A, B are raised
  // as B, then A, and stay A, B.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) bring_to_front(*it);
}

}  // namespace zq::user

using namespace zq::user;

extern "C" {

// Fixed measures; frame_insets() takes its border, caption and menu sizes from here, so a change
// moves the client area of windows laid out with it. An unknown index gives 0.
int WINAPI GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return kScreenWidth;
    case SM_CYSCREEN: return kScreenHeight;
    case SM_CYFULLSCREEN: return kScreenHeight - 19;
    case SM_CXVSCROLL: case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

// Grows a client rectangle outward into a window rectangle. For WS_CAPTION without a menu, (0, 0,
// 200, 100) becomes (-3, -22, 203, 103).
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (!rect) return FALSE;
  RECT in = frame_insets(style, ex_style, menu);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  WindowPtr w = find_window(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> g(user_lock());
  // The stored rect of a child is relative to its parent's client area, so the screen origin is
  // worked out and the size added to it.
  POINT o = window_origin(*w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  WindowPtr w = find_window(hwnd);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> g(user_lock());
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
  WindowPtr w = find_window(hwnd);
  if (!w || !point) return FALSE;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  POINT o = client_origin(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
  WindowPtr w = find_window(hwnd);
  if (!w || !point) return FALSE;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  POINT o = client_origin(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null window stands for the screen and adds no offset. The shift is the same for all points:
// from a client origin of (100, 100) to one of (40, 70) it is (60, 30). It is also returned,
// packed into two words, so 0 can mean either failure or no shift.
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from && !ClientToScreen(from, &a)) return 0;
  if (to && !ClientToScreen(to, &b)) return 0;
  LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  WindowPtr w = find_window(hwnd);
  if (!w || hwnd == GetDesktopWindow()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // This one record carries the request through all the steps: the WM_WINDOWPOSCHANGING handler
  // may edit it, and the code below reads it instead of the arguments.
  WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
  RECT old_rect, old_client;
  bool was_visible;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    old_rect = w->rect;
    old_client = w->client;
    was_visible = w->style & WS_VISIBLE;
  }
  // Fills in the present place and size for ignored arguments, so the handler sees real values and
  // new_rect can be built from wp alone.
  if (wp.flags & SWP_NOMOVE) {
    wp.x = old_rect.left;
    wp.y = old_rect.top;
  }
  if (wp.flags & SWP_NOSIZE) {
    wp.cx = old_rect.right - old_rect.left;
    wp.cy = old_rect.bottom - old_rect.top;
  }
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;
  // Showing a visible window or hiding a hidden one is no change; without its flag, the later
  // steps do not act on it.
  if (was_visible) wp.flags &= ~SWP_SHOWWINDOW;
  else wp.flags &= ~SWP_HIDEWINDOW;
  if (!(wp.flags & SWP_NOSENDCHANGING)) {
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    // The message went out without the lock, and its handler may have destroyed the window.
    if (!IsWindow(hwnd)) return FALSE;
  }
  // Compared after the handler's answer, so a size it put back to the old one does not count as a
  // change.
  const bool sized = !(wp.flags & SWP_NOSIZE) &&
                     (wp.cx != old_rect.right - old_rect.left || wp.cy != old_rect.bottom - old_rect.top);
  const bool moved = !(wp.flags & SWP_NOMOVE) && (wp.x != old_rect.left || wp.y != old_rect.top);
  RECT new_rect{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  RECT new_client = old_client;
  if (sized || moved || (wp.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS calc{};
    // On the way in, rgrc[0] is the new window rectangle; on return it holds the client rectangle
    // in the same coordinates.
    calc.rgrc[0] = new_rect;
    calc.rgrc[1] = old_rect;
    // w->client is stored relative to the window's corner, so the old corner is added to bring it
    // into the coordinates of the other two.
    calc.rgrc[2] = RECT{old_rect.left + old_client.left, old_rect.top + old_client.top,
                        old_rect.left + old_client.right, old_rect.top + old_client.bottom};
    calc.lppos = &wp;
    SendMessageA(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&calc));
    if (!IsWindow(hwnd)) return FALSE;
    RECT c = calc.rgrc[0];
    // Back to offsets from the window's corner: a window at 100 with its client edge at 104 stores
    // 4.
    new_client = RECT{c.left - new_rect.left, c.top - new_rect.top, c.right - new_rect.left, c.bottom - new_rect.top};
  }
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    w->rect = new_rect;
    w->client = new_client;
    if (!(wp.flags & SWP_NOZORDER)) {
      if (is_top_level(*w) && (wp.hwndInsertAfter == HWND_TOP || wp.hwndInsertAfter == HWND_TOPMOST)) {
        bring_to_front(hwnd);
      } else {
        place_in_z(*w, wp.hwndInsertAfter);
      }
    }
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  }
  // What the parent showed under the old place needs painting again.
  if (!(wp.flags & SWP_NOREDRAW)) {
    // old_rect is already in the parent's client coordinates, so it can be passed on unchanged. A
    // child that was hidden had covered nothing.
    if (!is_top_level(*w) && (moved || sized || (wp.flags & SWP_HIDEWINDOW)) && was_visible) {
      InvalidateRect(w->parent, &old_rect, TRUE);
    }
    // A child is painted again after a mere move, a top-level window is not.
    if ((wp.flags & SWP_SHOWWINDOW) || sized || (wp.flags & SWP_FRAMECHANGED) || (moved && !is_top_level(*w))) {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      w->nc_pending = true;
      InvalidateRect(hwnd, nullptr, TRUE);
    }
  }

  // Runs once the new place and style are stored, because the handlers called from here may ask
  // for them.
  if (!(wp.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))) {
    if (is_top_level(*w)) {
      if (IsWindowVisible(hwnd)) activate_window(hwnd, WA_ACTIVE);
    } else {
      SendMessageA(hwnd, WM_CHILDACTIVATE, 0, 0);
    }
  }
  // The activation handlers may have destroyed the window; the change itself was made, so this
  // still reports success.
  if (!IsWindow(hwnd)) return TRUE;

  RECT client_now;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    // Read again, since a handler may have resized the window through a nested call.
    client_now = w->client;
  }
  if (client_now.right - client_now.left == old_client.right - old_client.left &&
      client_now.bottom - client_now.top == old_client.bottom - old_client.top)
    wp.flags |= SWP_NOCLIENTSIZE;
  // The client offset is relative to the window, so it stays equal when the whole window moves;
  // hence the extra test of moved.
  if (!moved && client_now.left == old_client.left && client_now.top == old_client.top) wp.flags |= SWP_NOCLIENTMOVE;
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// A child with WS_VISIBLE set still counts as hidden when a window above it is. The climb ends at
// the first window that is not a child.
BOOL WINAPI IsWindowVisible(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  std::lock_guard<std::recursive_mutex> g(user_lock());
  while (w) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!(w->style & WS_CHILD) || !w->parent) return TRUE;
    w = find_window(w->parent);
  }
  return FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

// Has three paths: hiding, a change to or from minimized or maximized, and plain showing. The size
// and move work is left to SetWindowPos(). The result tells whether the window was visible before,
// not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const bool was_visible = w->style & WS_VISIBLE;
  const bool child = w->style & WS_CHILD;
  if (cmd == SW_HIDE) {
    if (!was_visible) return FALSE;
    SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (!IsWindow(hwnd)) return TRUE;
    UINT flags = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    // Hiding a window that is not active must disturb neither the activation nor the order of the
    // others.
    if (child || GetActiveWindow() != hwnd) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags);
    if (GetActiveWindow() == hwnd) activate_other(hwnd);
    // Asked after activate_other(), which may already have moved the focus out of the hidden
    // window.
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
      HWND parent = GetAncestor(hwnd, GA_PARENT);
      // A top-level window has the desktop as its parent, which should not get the focus, so the
      // focus is cleared instead.
      SetFocus(parent == GetDesktopWindow() ? nullptr : parent);
    }
    return TRUE;
  }
  const bool activate = !(cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWMINNOACTIVE ||
                          cmd == SW_MINIMIZE);
  UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
  if (!activate) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  // Showing a child leaves the activation and its place among its siblings alone.
  if (child) flags |= SWP_NOACTIVATE | SWP_NOZORDER;

  if (cmd == SW_MAXIMIZE || cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE ||
      (cmd == SW_RESTORE && (w->style & (WS_MINIMIZE | WS_MAXIMIZE)))) {
    RECT target;
    {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      DWORD state = cmd == SW_MAXIMIZE ? WS_MAXIMIZE : cmd == SW_RESTORE ? 0 : WS_MINIMIZE;
      // Both bits are cleared before one is set, so a window is not marked minimized and maximized
      // at once.
      w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
      target = w->rect;
    }
    if (cmd == SW_MAXIMIZE) {
      RECT area{0, 0, kScreenWidth, kScreenHeight};
      if (child) GetClientRect(w->parent, &area);
      RECT in = frame_insets(w->style, w->ex_style, w->menu != nullptr);
      target = RECT{area.left - in.left, area.top - in.top, area.right + in.right, area.bottom + in.bottom};
    }
    if (!was_visible) SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
    // The target rectangle has to take effect, so the two flags go. SWP_FRAMECHANGED makes the
    // client area be worked out again even if the rectangle stays the same.
    flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
    SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 flags | SWP_FRAMECHANGED);
    send_owed_size(hwnd);
    return was_visible;
  }
  if (was_visible) {
    if (cmd == SW_SHOW || cmd == SW_SHOWNA) return TRUE;
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags & ~SWP_SHOWWINDOW);
    return TRUE;
  }
  SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
  if (!IsWindow(hwnd)) return FALSE;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
  // Comes after SetWindowPos(), so the first WM_SIZE and WM_MOVE report the final place.
  send_owed_size(hwnd);
  return FALSE;
}

// Tries top-level windows from front to back and stops at the first visible one that holds the
// point. An enabled one passes a point in its client area on to deepest_child(); a hit on its
// frame, or on a disabled window, returns the window itself.
HWND WINAPI WindowFromPoint(POINT point) {
  std::vector<HWND> tops;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    tops = top_level_list();
  }
  for (HWND t : tops) {
    WindowPtr w = find_window(t);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    RECT r;
    GetWindowRect(t, &r);
    if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
    POINT co = client_origin(*w);
    RECT cr{co.x, co.y, co.x + (w->client.right - w->client.left), co.y + (w->client.bottom - w->client.top)};
    if (!(w->style & WS_DISABLED) && contains(cr, point)) return deepest_child(t, point);
    return t;
  }
  return nullptr;
}

// Takes a point in the parent's client coordinates, the same that w->rect uses for children, so no
// conversion is needed. Unlike WindowFromPoint() it looks at direct children alone and does not
// skip hidden or disabled ones. A point outside the client area gives null, one that no child
// holds gives the parent.
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point) {
  WindowPtr p = find_window(parent);
  if (!p) return nullptr;
  RECT cr;
  GetClientRect(parent, &cr);
  if (!contains(cr, point)) return nullptr;
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    kids = p->children;
  }
  for (HWND c : kids) {
    WindowPtr w = find_window(c);
    if (w && contains(w->rect, point)) return c;
  }
  return parent;
}

}  // extern "C"
