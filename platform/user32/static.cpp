// The STATIC control (see platform/winuser_static.h).
#include "builtin.h"
#include "window.h"

namespace zq::user {
namespace {

// Implements a label control whose font and image handles live in a state object attached to its
// window. The window procedure fetches that state before handling a message, creating it on first
// use. Changes to text, image or enabled state invalidate the window, and the resulting WM_PAINT
// leads to the paint routine.
struct StaticState : ControlState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT image_type = 0;
};

StaticState* state_of(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) return nullptr;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (!w->control) w->control = std::make_unique<StaticState>();
  // The cast is unchecked: it relies on the window's control slot holding a StaticState.
  return static_cast<StaticState*>(w->control.get());
}

void notify(HWND hwnd, WORD code) {
  if (!(GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY)) return;
  HWND parent = GetParent(hwnd);
  if (parent)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetWindowLongA(hwnd, GWL_ID), code), reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace

void paint_static(HWND hwnd, HFONT font);

LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  StaticState* s = state_of(hwnd);
  if (!s) return 0;
  switch (msg) {
    case WM_NCHITTEST:
      // Without SS_NOTIFY the label is transparent to the mouse, so clicks go to the window
      // beneath it.
      return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN: notify(hwnd, STN_CLICKED); return 0;
    case WM_LBUTTONDBLCLK: notify(hwnd, STN_DBLCLK); return 0;
    case WM_ENABLE:
      notify(hwnd, wparam ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, msg, wparam, lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case STM_SETIMAGE: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(lparam);
      s->image_type = static_cast<UINT>(wparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      // The previous handle goes back to the caller; the control does not delete it.
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: return wparam == s->image_type ? reinterpret_cast<LRESULT>(s->image) : 0;
    case WM_PAINT:
      paint_static(hwnd, s->font);
      return 0;
    default: return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

// Drawing comes with the GDI text calls; until then the label only
// validates its window.
void paint_static(HWND hwnd, HFONT) {
  PAINTSTRUCT ps;
  // BeginPaint validates the update region. Without it, take_message would keep finding this
  // window and hand out WM_PAINT again and again.
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
}

}  // namespace zq::user
