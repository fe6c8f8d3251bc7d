// Drawing helpers of the built-in controls (see control_paint.h).
#include "control_paint.h"

#include <vector>

namespace zq::user {

// Drawing helpers that take system colour indexes and a DC the caller already holds. Lines of the
// 3-D edge are filled strips one pixel thick, so no pen is selected, and the brushes belong to the
// system and are not deleted. The text helpers select a font for the length of the call and put
// the old one back.
void fill_color(HDC dc, const RECT& r, int sys_color) { FillRect(dc, &r, GetSysColorBrush(sys_color)); }

void frame_color(HDC dc, const RECT& r, int sys_color) { FrameRect(dc, &r, GetSysColorBrush(sys_color)); }

void edge_3d(HDC dc, const RECT& r, bool raised) {
  // Outer: highlight/dark shadow; inner: light/shadow (classic raised edge).
  int outer_tl = raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
  int outer_br = raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT;
  int inner_tl = raised ? COLOR_3DLIGHT : COLOR_3DDKSHADOW;
  int inner_br = raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT;
  // Draws one ring. The top and left strips stop a pixel short and the other two run full length,
  // so the top-right and bottom-left corners take the br colour.
  auto strips = [&](RECT o, int tl, int br) {
    // A ring needs at least 2 x 2 pixels; in a 3 x 3 rectangle the outer one is drawn and the
    // inner one, 1 x 1, is skipped.
    if (o.right - o.left < 2 || o.bottom - o.top < 2) return;
    fill_color(dc, RECT{o.left, o.top, o.right - 1, o.top + 1}, tl);
    fill_color(dc, RECT{o.left, o.top, o.left + 1, o.bottom - 1}, tl);
    fill_color(dc, RECT{o.left, o.bottom - 1, o.right, o.bottom}, br);
    fill_color(dc, RECT{o.right - 1, o.top, o.right, o.bottom}, br);
  };
  strips(r, outer_tl, outer_br);
  strips(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, inner_tl, inner_br);
}

void control_text(HDC dc, HFONT font, const std::string& text, RECT r, UINT format, int sys_color, bool enabled) {
  HGDIOBJ old_font = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  int old_mode = SetBkMode(dc, TRANSPARENT);
  // The first SetTextColor in either branch saves the caller's colour; a later call would return
  // one set here.
  COLORREF old_color;
  if (enabled) {
    old_color = SetTextColor(dc, GetSysColor(sys_color));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  } else {
    old_color = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    // The light copy goes one pixel right and down and must be drawn first, so that the grey text
    // lies on top. The caller's sys_color plays no part for disabled text.
    RECT below{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &below, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  }
  SetTextColor(dc, old_color);
  SetBkMode(dc, old_mode);
  SelectObject(dc, old_font);
}

SIZE text_size(HDC dc, HFONT font, const std::string& text, UINT format, int width) {
  HGDIOBJ old_font = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  // The width matters when the format wraps words; callers measuring a single line pass 0, and
  // DT_CALCRECT widens the rectangle to fit.
  RECT r{0, 0, width, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  SelectObject(dc, old_font);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

std::string window_text(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  // One byte extra holds the terminator, so an empty text still gives a valid buffer.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  GetWindowTextA(hwnd, buf.data(), n + 1);
  return std::string(buf.data());
}

}  // namespace zq::user
