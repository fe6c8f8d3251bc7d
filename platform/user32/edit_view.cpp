// The EDIT control's layout and painting (see edit_view.h).
#include "edit_view.h"

#include <algorithm>

namespace zq::user {
namespace {

// A DC on the control with its font selected, for measuring.
class Measure {
 public:
  Measure(HWND hwnd, const EditLook& look) : hwnd_(hwnd), password_(look.password) {
    dc_ = GetDC(hwnd);
    if (!dc_) return;
    old_ = SelectObject(dc_, look.font ? static_cast<HGDIOBJ>(look.font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    if (GetTextMetricsA(dc_, &tm) && tm.tmHeight > 0) line_height_ = tm.tmHeight;
  }
  ~Measure() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    ReleaseDC(hwnd_, dc_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  int line_height() const { return line_height_; }
  // Width of text[from, to) as shown (masked for a password).
  int width(const std::string& text, size_t from, size_t to) const {
    if (to <= from) return 0;
    std::string shown = password_ ? std::string(to - from, password_) : text.substr(from, to - from);
    if (!dc_) return static_cast<int>(shown.size()) * 8;
    SIZE s{};
    GetTextExtentPoint32A(dc_, shown.c_str(), static_cast<int>(shown.size()), &s);
    return s.cx;
  }

 private:
  HWND hwnd_;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  char password_;
  int line_height_ = 16;
};

RECT client_of(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

}  // namespace

void EditView::caret_visible(HWND hwnd, const EditBuffer& b, const EditLook& look) {
  Measure m(hwnd, look);
  RECT r = client_of(hwnd);
  size_t c = b.caret();
  size_t line = b.line_of(c);
  int rows = std::max<int>(1, (r.bottom - r.top) / m.line_height());
  if (line < first_line_) first_line_ = line;
  if (line >= first_line_ + static_cast<size_t>(rows)) first_line_ = line - static_cast<size_t>(rows) + 1;
  int x = m.width(b.text(), b.home(c), c);
  int w = std::max<int>(1, r.right - r.left - 2 * look.margin);
  if (x < x_offset_) x_offset_ = std::max(0, x - w / 4);
  if (x >= x_offset_ + w) x_offset_ = x - w + w / 4 + 1;
}

POINT EditView::point_of_char(HWND hwnd, const EditBuffer& b, const EditLook& look, size_t pos) {
  Measure m(hwnd, look);
  size_t line = b.line_of(pos);
  return POINT{look.margin + m.width(b.text(), b.home(pos), pos) - x_offset_,
               (static_cast<int>(line) - static_cast<int>(first_line_)) * m.line_height()};
}

size_t EditView::char_from_point(HWND hwnd, const EditBuffer& b, const EditLook& look, POINT p) {
  Measure m(hwnd, look);
  long row = static_cast<long>(first_line_) + (p.y < 0 ? -1 : p.y / m.line_height());
  row = std::clamp<long>(row, 0, static_cast<long>(b.line_count()) - 1);
  size_t start = b.line_start(static_cast<size_t>(row));
  size_t len = b.line_length_at(start);
  int x = p.x - look.margin + x_offset_;
  // The character boundary nearest to x.
  size_t best = start;
  int prev = 0;
  for (size_t k = start + 1; k <= start + len; ++k) {
    int wk = m.width(b.text(), start, k);
    if (x < (prev + wk) / 2) break;
    best = k;
    prev = wk;
  }
  return best;
}

void EditView::paint(HWND hwnd, const EditBuffer& b, const EditLook& look) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) {
    EndPaint(hwnd, &ps);
    return;
  }
  RECT r = client_of(hwnd);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  bool enabled = IsWindowEnabled(hwnd);
  bool read_only = (style & ES_READONLY) != 0;
  // The parent may choose the colours, as for any edit control.
  HWND parent = GetParent(hwnd);
  UINT ask = (read_only || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(read_only || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, ask, reinterpret_cast<WPARAM>(dc),
                                                               reinterpret_cast<LPARAM>(hwnd)))
                        : nullptr;
  FillRect(dc, &r, brush ? brush : GetSysColorBrush(read_only || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
  HGDIOBJ old_font = SelectObject(dc, look.font ? static_cast<HGDIOBJ>(look.font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  int lh = tm.tmHeight > 0 ? tm.tmHeight : 16;
  int old_mode = SetBkMode(dc, TRANSPARENT);
  COLORREF text_color = GetTextColor(dc);
  size_t s0 = b.sel_start(), s1 = b.sel_end();
  bool show_sel = look.focused || (style & ES_NOHIDESEL);
  const std::string& text = b.text();
  for (size_t line = first_line_;; ++line) {
    int y = static_cast<int>(line - first_line_) * lh;
    if (y >= r.bottom) break;
    size_t start = b.line_start(line);
    if (start == std::string::npos) break;
    size_t len = b.line_length_at(start);
    std::string shown = look.password ? std::string(len, look.password) : text.substr(start, len);
    auto x_of = [&](size_t pos) {
      SIZE sz{};
      GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(pos - start), &sz);
      return look.margin + sz.cx - x_offset_;
    };
    TextOutA(dc, look.margin - x_offset_, y, shown.c_str(), static_cast<int>(shown.size()));
    // The selected part, drawn again in the highlight colours.
    size_t a = std::max(s0, start), z = std::min(s1, start + len);
    if (show_sel && a < z) {
      RECT hl{x_of(a), y, x_of(z), y + lh};
      FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      TextOutA(dc, hl.left, y, shown.c_str() + (a - start), static_cast<int>(z - a));
      SetTextColor(dc, text_color);
    }
    // The caret: a one-pixel bar where the caret stands.
    if (look.focused && s0 == s1 && b.caret() >= start && b.caret() <= start + len) {
      int x = x_of(b.caret());
      RECT caret{x, y, x + 1, y + lh};
      InvertRect(dc, &caret);
    }
    if (!(style & ES_MULTILINE)) break;
  }
  SetBkMode(dc, old_mode);
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

}  // namespace zq::user
