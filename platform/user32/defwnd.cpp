// DefWindowProcA: what a window does with a message its procedure passes on.
//
// Invariants:
// - WM_NCCREATE stores the creation text; WM_SETTEXT / WM_GETTEXT keep it.
// - WM_NCCALCSIZE lays out the frame exactly as AdjustWindowRectEx does,
//   plus scroll bars.
// - WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE for what changed in the
//   client area (WM_MOVE gives the client origin: screen coordinates for a
//   top-level window, parent client coordinates for a child).
// - WM_SETCURSOR and WM_MOUSEACTIVATE ask the parent first; WM_CLOSE
//   destroys; WM_SYSCOMMAND(SC_CLOSE) closes; WM_ACTIVATE gives the focus.
#include <algorithm>
#include <cstring>

#include "platform/wingdi.h"
#include "queue.h"
#include "builtin.h"
#include "window.h"

// Carries out the default reaction to window messages, using the window record for text, frame and
// class data. Larger events are broken into simpler messages sent back to the same window, so its
// own procedure can step in at each stage: Alt+F4 becomes WM_SYSCOMMAND, then WM_CLOSE, and that
// ends in DestroyWindow. user_lock() is held while text and frame data are used and is released
// before any message is sent from here. Messages without a case return 0.
#define SWP_NOCLIENTSIZE 0x0800
// Both bits travel in WINDOWPOS flags: 0x0800 suppresses WM_SIZE and this one WM_MOVE.
#define SWP_NOCLIENTMOVE 0x1000

namespace zq::user {
namespace {

// Sorts a screen point by elimination: outside, client area, border, caption, then what is left.
// Later tests rely on the earlier ones having failed.
LRESULT hit_test(HWND hwnd, POINT screen) {
  WindowPtr w = find_window(hwnd);
  if (!w) return HTNOWHERE;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  // The right and bottom edges are exclusive, so neighbouring windows do not both claim a pixel.
  if (screen.x < wr.left || screen.x >= wr.right || screen.y < wr.top || screen.y >= wr.bottom) return HTNOWHERE;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  POINT co = client_origin(*w);
  RECT cr{co.x, co.y, co.x + (w->client.right - w->client.left), co.y + (w->client.bottom - w->client.top)};
  if (screen.x >= cr.left && screen.x < cr.right && screen.y >= cr.top && screen.y < cr.bottom) return HTCLIENT;
  // Leaving out the caption and menu makes these the bare border widths; otherwise the caption row
  // would count as top border and allow resizing.
  RECT in = frame_insets(w->style & ~WS_CAPTION, w->ex_style, false);
  int x = screen.x - wr.left, y = screen.y - wr.top;
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  bool thick = w->style & WS_THICKFRAME;
  if (x < in.left || y < in.top || x >= width - in.right || y >= height - in.bottom) {
    if (!thick) return HTBORDER;
    // With 4-pixel borders on a 200 x 100 window, (2, 2) is the top-left corner, (100, 2) the top
    // and (198, 50) the right side. Corners are where two borders overlap.
    bool left = x < in.left, right = x >= width - in.right, top = y < in.top, bottom = y >= height - in.bottom;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : HTRIGHT;
  }
  int caption = GetSystemMetrics(SM_CYCAPTION);
  // WS_CAPTION consists of two bits, one of them WS_BORDER, so both must be compared or a plain
  // bordered window would seem to have a caption.
  if ((w->style & WS_CAPTION) == WS_CAPTION && y < in.top + caption) {
    int box = GetSystemMetrics(SM_CXSIZE);
    // Tested before the system menu, so the close box wins if a narrow window makes them overlap.
    // With width 200, a border of 4 and a box of 18 it starts at x = 176.
    if ((w->style & WS_SYSMENU) && x >= width - in.right - box - 2) return HTCLOSE;
    if ((w->style & WS_SYSMENU) && x < in.left + box) return HTSYSMENU;
    return HTCAPTION;
  }
  if (w->menu && !(w->style & WS_CHILD)) return HTMENU;
  return HTBORDER;
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

extern "C" LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  WindowPtr w = find_window(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
      // A name given as an integer resource is not a string and must not be read.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        std::lock_guard<std::recursive_mutex> g(user_lock());
        w->text = cs->lpszName;
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      RECT* r = reinterpret_cast<RECT*>(lparam);  // rgrc[0] either way
      if (!r) return 0;
      std::lock_guard<std::recursive_mutex> g(user_lock());
      RECT in = frame_insets(w->style, w->ex_style, w->menu != nullptr);
      r->left += in.left;
      r->top += in.top;
      r->right -= in.right;
      r->bottom -= in.bottom;
      if (w->style & WS_VSCROLL) r->right -= GetSystemMetrics(SM_CXVSCROLL);
      if (w->style & WS_HSCROLL) r->bottom -= GetSystemMetrics(SM_CYHSCROLL);
      // A window smaller than its frame gets an empty client area, not a negative one: left 4 and
      // right 2 become 4 and 4.
      r->right = std::max(r->right, r->left);
      r->bottom = std::max(r->bottom, r->top);
      return 0;
    }
    case WM_NCHITTEST:
      return hit_test(hwnd, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lparam);
      if (!wp) return 0;
      if (!(wp->flags & SWP_NOCLIENTMOVE)) {
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        // The origin is turned into screen coordinates first, then into the parent's for a child.
        if (w->style & WS_CHILD) ScreenToClient(w->parent, &origin);
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
      }
      // The WM_MOVE handler may have destroyed the window, so it is checked again before WM_SIZE.
      if (!(wp->flags & SWP_NOCLIENTSIZE) && IsWindow(hwnd)) {
        RECT r;
        GetClientRect(hwnd, &r);
        WPARAM kind = IsZoomed(hwnd) ? SIZE_MAXIMIZED : IsIconic(hwnd) ? SIZE_MINIMIZED : SIZE_RESTORED;
        // A client rectangle starts at 0, 0, so right and bottom are the width and height.
        SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(r.right, r.bottom));
      }
      return 0;
    }
    case WM_SETTEXT: {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      auto* text = reinterpret_cast<LPCSTR>(lparam);
      w->text = text ? text : "";
      // The caption shows this text, so the frame is marked here; it is not painted on the spot.
      w->nc_pending = true;
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lparam);
      if (!buffer || wparam == 0) return 0;
      std::lock_guard<std::recursive_mutex> g(user_lock());
      // wparam counts the terminator: "Button" with 5 gives "Butt" and returns 4. A count of 0 was
      // turned away above, as subtracting 1 would wrap.
      size_t n = std::min(w->text.size(), static_cast<size_t>(wparam - 1));
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      return static_cast<LRESULT>(w->text.size());
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system and have to be masked off
      // before comparing.
      switch (wparam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lparam is set while Alt is held, which excludes F4 arriving in this message
      // without it.
      if (wparam == VK_F4 && (lparam & (1 << 29))) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4
      return 0;
    case WM_ACTIVATE:
      // A minimised window shows no client area to type into, so it is activated without the
      // focus.
      if (LOWORD(wparam) != WA_INACTIVE && !IsIconic(hwnd)) SetFocus(hwnd);
      return 0;
    case WM_NCACTIVATE:
      w->nc_pending = true;
      return TRUE;
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent) {
        // A parent that also passes the message here asks its own parent in turn, so the question
        // climbs the chain and the first nonzero answer counts.
        LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wparam, lparam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: {
      if ((w->style & WS_CHILD) && w->parent && SendMessageA(w->parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
      if (LOWORD(lparam) == HTCLIENT) {
        if (w->cls.hCursor) SetCursor(w->cls.hCursor);
        // A class without a cursor leaves the current one alone and returns FALSE.
        return w->cls.hCursor != nullptr;
      }
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return FALSE;
    }
    case WM_CANCELMODE:
      // The capture may belong to another window, which must keep it.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty pair marks the update region as painted; without it WM_PAINT would keep coming
      // back.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCPAINT:
      paint_nonclient(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      // The class brush fills what the paint DC may draw on.
      HBRUSH brush = w->cls.hbrBackground;
      HDC dc = reinterpret_cast<HDC>(wparam);
      // Without a class brush the result is FALSE, which tells the caller that the background was
      // not erased.
      if (!brush || !dc) return brush != nullptr;
      RECT area;
      // ERROR is GetClipBox's failure value; area is unset then, so nothing is filled.
      if (GetClipBox(dc, &area) != ERROR) FillRect(dc, &area, brush);
      return TRUE;
    }
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    case WM_PARENTNOTIFY:
    case WM_CHILDACTIVATE:
    default:
      return 0;
  }
}
