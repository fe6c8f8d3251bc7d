// The STATIC control (see platform/winuser_static.h).
#include "builtin.h"
#include "control_paint.h"
#include "window.h"

namespace zq::user {
namespace {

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
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: return wparam == s->image_type ? reinterpret_cast<LRESULT>(s->image) : 0;
    case WM_PAINT:
      paint_static(hwnd, s->font);
      return 0;
    default: return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

// Labels ask their parent for colours (WM_CTLCOLORSTATIC); without an
// answer they draw in the dialog colours.
void paint_static(HWND hwnd, HFONT font) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) {
    EndPaint(hwnd, &ps);
    return;
  }
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const DWORD type = style & SS_TYPEMASK;
  RECT r;
  GetClientRect(hwnd, &r);
  switch (type) {
    case SS_BLACKRECT: fill_color(dc, r, COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: fill_color(dc, r, COLOR_BTNSHADOW); break;
    case SS_WHITERECT: fill_color(dc, r, COLOR_WINDOW); break;
    case SS_BLACKFRAME: frame_color(dc, r, COLOR_WINDOWFRAME); break;
    case SS_GRAYFRAME: frame_color(dc, r, COLOR_BTNSHADOW); break;
    case SS_WHITEFRAME: frame_color(dc, r, COLOR_WINDOW); break;
    case SS_ETCHEDHORZ:
      fill_color(dc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_BTNSHADOW);
      fill_color(dc, RECT{r.left, r.top + 1, r.right, r.top + 2}, COLOR_BTNHIGHLIGHT);
      break;
    case SS_ETCHEDVERT:
      fill_color(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNSHADOW);
      fill_color(dc, RECT{r.left + 1, r.top, r.left + 2, r.bottom}, COLOR_BTNHIGHLIGHT);
      break;
    case SS_ETCHEDFRAME: edge_3d(dc, r, false); break;
    case SS_LEFT: case SS_CENTER: case SS_RIGHT: case SS_SIMPLE: case SS_LEFTNOWORDWRAP: {
      HWND parent = GetParent(hwnd);
      auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                                   reinterpret_cast<LPARAM>(hwnd)))
                          : nullptr;
      bool parent_colours = brush != nullptr;
      FillRect(dc, &r, parent_colours ? brush : GetSysColorBrush(COLOR_BTNFACE));
      UINT format = type == SS_CENTER ? DT_CENTER | DT_WORDBREAK
                    : type == SS_RIGHT ? DT_RIGHT | DT_WORDBREAK
                    : type == SS_LEFT  ? DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS
                                       : DT_LEFT | DT_SINGLELINE;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      std::string text = window_text(hwnd);
      if (parent_colours) {
        // The parent chose the text colour on the DC.
        HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
        int mode = SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
        SetBkMode(dc, mode);
        SelectObject(dc, old);
      } else {
        control_text(dc, font, text, r, format, COLOR_WINDOWTEXT, IsWindowEnabled(hwnd));
      }
      break;
    }
    default: break;
  }
  EndPaint(hwnd, &ps);
}

}  // namespace zq::user
