// The BUTTON control: push buttons, check boxes, radio buttons (plain and
// automatic), three-state boxes, group boxes and owner-drawn buttons.
//
// Invariants: see platform/winuser_button.h.
// - A press (mouse button or space bar) sets the focus, takes the capture
//   and pushes the button; the button stays pushed exactly while the cursor
//   is inside it; a release inside, while pushed, unpushes it, lets an
//   automatic style change its own check, releases the capture and only
//   then sends BN_CLICKED. Every step goes through messages (SetFocus,
//   BM_SETSTATE, BM_SETCHECK), so a subclass sees it.
// - Checking an automatic radio button unchecks the other automatic radio
//   buttons of its group (siblings from the nearest WS_GROUP before it to
//   the next WS_GROUP).
// - The button's state lives with its window; a parent that destroys the
//   button while handling a notification leaves the button's code running
//   on data that is still there, and nothing is touched afterwards.
#include <algorithm>

#include "builtin.h"
#include "window.h"

namespace zq::user {
namespace {

struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool pressing = false;  // between a press and its release
  HFONT font = nullptr;
};

ButtonState* state_of(Window& w) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (!w.control) w.control = std::make_unique<ButtonState>();
  return static_cast<ButtonState*>(w.control.get());
}

UINT type_of(HWND hwnd) { return static_cast<UINT>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

UINT max_check(UINT type) {
  switch (type) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return BST_CHECKED;
    case BS_3STATE: case BS_AUTO3STATE: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
  }
}

void notify(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetWindowLongA(hwnd, GWL_ID), code), reinterpret_cast<LPARAM>(hwnd));
}

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void uncheck_group(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  std::vector<HWND> siblings;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    WindowPtr p = find_window(parent);
    if (!p) return;
    siblings = p->children;
  }
  auto self = std::find(siblings.begin(), siblings.end(), hwnd);
  if (self == siblings.end()) return;
  auto first = self;
  while (first != siblings.begin() && !(GetWindowLongA(*first, GWL_STYLE) & WS_GROUP)) --first;
  for (auto it = first; it != siblings.end(); ++it) {
    if (it != first && (GetWindowLongA(*it, GWL_STYLE) & WS_GROUP)) break;
    if (*it == hwnd) continue;
    char cls[8];
    if (GetClassNameA(*it, cls, sizeof cls) && lstrcmpiA(cls, "BUTTON") == 0 && type_of(*it) == BS_AUTORADIOBUTTON)
      SendMessageA(*it, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

bool inside(HWND hwnd, LPARAM lparam) {
  RECT r;
  GetClientRect(hwnd, &r);
  int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void press(HWND hwnd, ButtonState* s) {
  SetFocus(hwnd);
  if (!IsWindow(hwnd)) return;
  SetCapture(hwnd);
  s->pressing = true;
  SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
}

void release(HWND hwnd, ButtonState* s, bool in) {
  if (!s->pressing) return;
  s->pressing = false;
  if (!s->pushed) {
    ReleaseCapture();
    return;
  }
  SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
  if (!in) {
    ReleaseCapture();
    return;
  }
  switch (type_of(hwnd)) {
    case BS_AUTOCHECKBOX: SendMessageA(hwnd, BM_SETCHECK, s->check ? BST_UNCHECKED : BST_CHECKED, 0); break;
    case BS_AUTORADIOBUTTON: SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0); break;
    case BS_AUTO3STATE: SendMessageA(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0); break;
    default: break;
  }
  ReleaseCapture();
  notify(hwnd, BN_CLICKED);
}

}  // namespace

LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  WindowPtr w = find_window(hwnd);  // keeps the state alive for this call
  if (!w) return 0;
  ButtonState* s = state_of(*w);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const UINT type = style & BS_TYPEMASK;
  switch (msg) {
    case WM_GETDLGCODE:
      switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_NCHITTEST:
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(hwnd, msg, wparam, lparam);
    case WM_LBUTTONDBLCLK:
      if ((style & BS_NOTIFY) || type == BS_RADIOBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW) {
        notify(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      press(hwnd, s);
      return 0;
    case WM_LBUTTONDOWN:
      press(hwnd, s);
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE && !s->pressing) press(hwnd, s);
      return 0;
    case WM_MOUSEMOVE:
      if (s->pressing && GetCapture() == hwnd) {
        bool in = inside(hwnd, lparam);
        if (in != s->pushed) SendMessageA(hwnd, BM_SETSTATE, in, 0);
      }
      return 0;
    case WM_LBUTTONUP:
      release(hwnd, s, inside(hwnd, lparam));
      return 0;
    case WM_KEYUP:
      if (wparam == VK_SPACE) release(hwnd, s, true);
      return 0;
    case WM_CAPTURECHANGED:
      if (s->pressing) {
        s->pressing = false;
        if (s->pushed) SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      }
      return 0;
    case WM_SETFOCUS:
      s->focused = true;
      redraw(hwnd);
      if (style & BS_NOTIFY) notify(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      if (s->pressing && GetCapture() == hwnd) ReleaseCapture();
      redraw(hwnd);
      if (style & BS_NOTIFY) notify(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, msg, wparam, lparam);
      redraw(hwnd);
      return r;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wparam);
      if (lparam) redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
      redraw(hwnd);
      return 0;
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK: {
      UINT check = static_cast<UINT>(wparam);
      if (check > max_check(type)) check = max_check(type);
      if (check != s->check) {
        s->check = check;
        redraw(hwnd);
      }
      if (type == BS_AUTORADIOBUTTON && check == BST_CHECKED && (style & WS_CHILD)) uncheck_group(hwnd);
      return 0;
    }
    case BM_GETSTATE:
      return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      if ((wparam != 0) != s->pushed) {
        s->pushed = wparam != 0;
        redraw(hwnd);
      }
      return 0;
    case BM_SETSTYLE:
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wparam & BS_TYPEMASK)));
      if (lparam) redraw(hwnd);
      return 0;
    case BM_CLICK:
      SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
      SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_PAINT:
      paint_button(hwnd, s->font, s->check, s->pushed, s->focused);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

}  // namespace zq::user

extern "C" {

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND b = GetDlgItem(dialog, id);
  if (!b) return FALSE;
  SendMessageA(b, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  HWND b = GetDlgItem(dialog, id);
  return b ? static_cast<UINT>(SendMessageA(b, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id) {
    HWND b = GetDlgItem(dialog, id);
    if (b) SendMessageA(b, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

}  // extern "C"
