// How the BUTTON control draws itself in the classic look: push buttons
// with 3-D edges (a black frame around the default one, pressed inward
// while pushed), check boxes and radio buttons beside their text, group
// boxes as a frame with a caption; owner-drawn ones ask their parent.
#include "builtin.h"
#include "control_paint.h"
#include "window.h"

namespace zq::user {
namespace {

// Each call repaints the whole control from nothing: paint_button opens the paint DC, reads style,
// enabled state, client rectangle and text from the window, and picks one of four routes by the
// button type. The routes are a WM_DRAWITEM sent to the parent, a push-button face, a group-box
// frame, or a mark with its text beside it. Check, pushed and focus states arrive as arguments, so
// nothing is remembered between calls. Each route ends in EndPaint, which has to match the
// BeginPaint at the top.
constexpr int kBox = 13;  // check box and radio button size

void draw_check(HDC dc, RECT box, UINT check, bool enabled) {
  // paint_button passes enabled as false for a pushed box too, so holding the mouse down greys the
  // box until release.
  fill_color(dc, box, check == BST_INDETERMINATE || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
  edge_3d(dc, box, false);
  // Only the unchecked state stops here; an indeterminate box gets the tick as well, on its grey
  // fill.
  if (check == BST_UNCHECKED) return;
  // The tick: seven columns three pixels tall, down then up.
  static const int kTop[7] = {5, 6, 7, 6, 5, 4, 3};
  int color = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  // Column k is one pixel wide at x = 3 + k: k = 0 covers rows 5 to 7, k = 2 the lowest rows 7 to
  // 9, and k = 6 rows 3 to 5, so the tick stays inside the two-pixel edge of a 13-pixel box.
  for (int k = 0; k < 7; ++k)
    fill_color(dc, RECT{box.left + 3 + k, box.top + kTop[k], box.left + 4 + k, box.top + kTop[k] + 3}, color);
}

// Paints up to three discs over one another, largest first: the shadow ring, the inside, then the
// dot. Another order would cover the smaller ones.
void draw_radio(HDC dc, RECT box, bool checked, bool enabled) {
  // With the null pen no outline is drawn, so each disc shows its brush colour alone.
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ old_brush = SelectObject(dc, GetSysColorBrush(COLOR_BTNSHADOW));
  Ellipse(dc, box.left, box.top, box.right + 1, box.bottom + 1);
  SelectObject(dc, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  Ellipse(dc, box.left + 1, box.top + 1, box.right, box.bottom);
  if (checked) {
    SelectObject(dc, GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    Ellipse(dc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
  }
  // The brushes belong to the system and are not deleted; the DC just gets its old objects back.
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
}

}  // namespace

void paint_button(HWND hwnd, HFONT font, UINT check, bool pushed, bool focused) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) {
    EndPaint(hwnd, &ps);
    return;
  }
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  // The type is a number in the low style bits, not a set of flags, so it is compared with ==,
  // while BS_PUSHLIKE and BS_LEFTTEXT are tested as separate bits.
  const UINT type = style & BS_TYPEMASK;
  const bool enabled = IsWindowEnabled(hwnd);
  RECT r;
  GetClientRect(hwnd, &r);
  std::string text = window_text(hwnd);
  if (type == BS_OWNERDRAW) {
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_BUTTON;
    d.CtlID = static_cast<UINT>(GetWindowLongA(hwnd, GWL_ID));
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = (pushed ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    d.hwndItem = hwnd;
    d.hDC = dc;
    d.rcItem = r;
    // SendMessageA returns after the parent has handled the message, so the structure may live on
    // the stack, and the DC stays usable until EndPaint below. Without a parent nothing is drawn.
    if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    EndPaint(hwnd, &ps);
    return;
  }
  bool push_like = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON || (style & BS_PUSHLIKE);
  // A group box with BS_PUSHLIKE set still goes to the frame route.
  if (push_like && type != BS_GROUPBOX) {
    // A push-like check box or radio button stays pressed in while checked, even when the mouse is
    // up.
    bool in = pushed || ((style & BS_PUSHLIKE) && check == BST_CHECKED);
    fill_color(dc, r, COLOR_BTNFACE);
    RECT e = r;
    if (type == BS_DEFPUSHBUTTON || focused) {
      frame_color(dc, e, COLOR_WINDOWFRAME);
      // The black frame uses up the outermost pixel, so the 3-D edge moves in by one to stay
      // visible.
      e = RECT{e.left + 1, e.top + 1, e.right - 1, e.bottom - 1};
    }
    if (in) frame_color(dc, e, COLOR_BTNSHADOW);
    else edge_3d(dc, e, true);
    RECT t = r;
    if (in) OffsetRect(&t, 1, 1);
    control_text(dc, font, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, COLOR_BTNTEXT, enabled);
    if (focused) {
      RECT f{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
      DrawFocusRect(dc, &f);
    }
  } else if (type == BS_GROUPBOX) {
    SIZE ts = text_size(dc, font, text, DT_SINGLELINE, 0);
    // The frame's top line runs through the middle of the caption: text 16 pixels high puts it 8
    // below the top.
    int mid = r.top + ts.cy / 2;
    RECT frame{r.left, mid, r.right, r.bottom};
    fill_color(dc, RECT{frame.left, frame.top, frame.right, frame.top + 1}, COLOR_BTNSHADOW);
    fill_color(dc, RECT{frame.left, frame.top, frame.left + 1, frame.bottom}, COLOR_BTNSHADOW);
    fill_color(dc, RECT{frame.left, frame.bottom - 2, frame.right, frame.bottom - 1}, COLOR_BTNSHADOW);
    fill_color(dc, RECT{frame.right - 2, frame.top, frame.right - 1, frame.bottom}, COLOR_BTNSHADOW);
    // Each highlight line lies one pixel right of or below its shadow line, which makes the frame
    // look like an engraved groove.
    fill_color(dc, RECT{frame.left + 1, frame.top + 1, frame.right - 2, frame.top + 2}, COLOR_BTNHIGHLIGHT);
    fill_color(dc, RECT{frame.left + 1, frame.top + 1, frame.left + 2, frame.bottom - 2}, COLOR_BTNHIGHLIGHT);
    fill_color(dc, RECT{frame.left, frame.bottom - 1, frame.right, frame.bottom}, COLOR_BTNHIGHLIGHT);
    fill_color(dc, RECT{frame.right - 1, frame.top, frame.right, frame.bottom}, COLOR_BTNHIGHLIGHT);
    if (!text.empty()) {
      RECT t{r.left + 8, r.top, r.left + 8 + ts.cx + 4, r.top + ts.cy};
      // This must follow the frame lines, as it wipes the stretch behind the caption: for text 40
      // pixels wide the gap runs from x = 8 to 52 and the text starts at 10.
      fill_color(dc, t, COLOR_BTNFACE);
      t.left += 2;
      control_text(dc, font, text, t, DT_LEFT | DT_SINGLELINE, COLOR_BTNTEXT, enabled);
    }
  } else {
    // Check boxes, radio buttons and three-state boxes: box, then text.
    fill_color(dc, r, COLOR_BTNFACE);
    bool left_text = (style & BS_LEFTTEXT) != 0;
    // Centres the box vertically: a client height of 21 leaves (21 - 13) / 2 = 4 pixels above it.
    int top = r.top + (r.bottom - r.top - kBox) / 2;
    RECT box = left_text ? RECT{r.right - kBox, top, r.right, top + kBox} : RECT{r.left, top, r.left + kBox, top + kBox};
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    if (radio) draw_radio(dc, box, check == BST_CHECKED, enabled && !pushed);
    else draw_check(dc, box, check, enabled && !pushed);
    RECT t = left_text ? RECT{r.left, r.top, box.left - 4, r.bottom} : RECT{box.right + 4, r.top, r.right, r.bottom};
    UINT format = DT_VCENTER | DT_SINGLELINE | (left_text ? DT_RIGHT : DT_LEFT);
    control_text(dc, font, text, t, format, COLOR_BTNTEXT, enabled);
    // The focus rectangle hugs the measured text, so a button without text shows none.
    if (focused && !text.empty()) {
      SIZE ts = text_size(dc, font, text, DT_SINGLELINE, 0);
      int ty = r.top + (r.bottom - r.top - ts.cy) / 2;
      RECT f{t.left - 1, ty - 1, t.left + ts.cx + 1, ty + ts.cy + 1};
      // Right-aligned text is measured back from t.right instead of forward from t.left.
      if (left_text) f = RECT{t.right - ts.cx - 1, ty - 1, t.right + 1, ty + ts.cy + 1};
      DrawFocusRect(dc, &f);
    }
  }
  EndPaint(hwnd, &ps);
}

}  // namespace zq::user
