// The EDIT control's layout and painting (see edit_view.h).
#include "edit_view.h"

#include <algorithm>
#include <string>

namespace zq::user {
namespace {

// Cell size of the control's text. Fixed until the control measures with
// its font.
constexpr int kCharWidth = 8;
constexpr int kLineHeight = 16;

// Each byte takes one cell, so positions 3 to 7 span 32 pixels.
int width_of(const EditBuffer& b, size_t from, size_t to) { return static_cast<int>(to - from) * kCharWidth; }

RECT client_of(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

}  // namespace

void EditView::caret_visible(HWND hwnd, const EditBuffer& b) {
  RECT r = client_of(hwnd);
  size_t c = b.caret();
  size_t line = b.line_of(c);
  // At least one row, since with zero the scroll below would put first_line_ past the caret's
  // line.
  int rows = std::max<int>(1, (r.bottom - r.top) / kLineHeight);
  if (line < first_line_) first_line_ = line;
  if (line >= first_line_ + static_cast<size_t>(rows)) first_line_ = line - static_cast<size_t>(rows) + 1;
  int x = width_of(b, b.home(c), c);
  int w = r.right - r.left;
  if (x < x_offset_) x_offset_ = std::max(0, x - w / 4);
  // Leaves about a quarter of the width free beyond the caret: x 400 and w 200 give offset 251, so
  // the caret shows at 149.
  if (x >= x_offset_ + w) x_offset_ = x - w + w / 4 + 1;
}

POINT EditView::point_of_char(HWND, const EditBuffer& b, size_t pos) {
  size_t line = b.line_of(pos);
  return POINT{width_of(b, b.home(pos), pos) - x_offset_,
               (static_cast<int>(line) - static_cast<int>(first_line_)) * kLineHeight};
}

size_t EditView::char_from_point(HWND, const EditBuffer& b, POINT p) {
  // Division truncates toward zero, so y = -5 would give the top row; the explicit -1 picks the
  // row above it.
  long row = static_cast<long>(first_line_) + (p.y < 0 ? -1 : p.y / kLineHeight);
  row = std::clamp<long>(row, 0, static_cast<long>(b.line_count()) - 1);
  size_t start = b.line_start(static_cast<size_t>(row));
  size_t len = b.line_length_at(start);
  // Adding half a cell rounds to the nearer gap between characters: unscrolled, x = 3 gives column
  // 0 and x = 5 gives column 1.
  long col = (p.x + x_offset_ + kCharWidth / 2) / kCharWidth;
  return start + static_cast<size_t>(std::clamp<long>(col, 0, static_cast<long>(len)));
}

void EditView::paint(HWND hwnd, const EditBuffer&, HFONT, char, bool, int) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
}

}  // namespace zq::user
