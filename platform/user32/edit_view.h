// How an EDIT control shows its text: the scroll position, where a character
// is drawn and which character a point falls on, and painting. Measures come
// from the control's font through GDI.
//
// Invariant: after caret_visible() the caret's line and column lie inside
// the client area whenever the client area can show a character at all.
#pragma once
#include <cstddef>

#include "edit_buffer.h"
#include "platform/win32.h"

namespace zq::user {

class EditView {
 public:
  void reset() { first_line_ = 0, x_offset_ = 0; }
  size_t first_line() const { return first_line_; }

  void caret_visible(HWND hwnd, const EditBuffer& b);
  POINT point_of_char(HWND hwnd, const EditBuffer& b, size_t pos);
  size_t char_from_point(HWND hwnd, const EditBuffer& b, POINT p);
  void paint(HWND hwnd, const EditBuffer& b, HFONT font, char password, bool focused, int margin);

 private:
  size_t first_line_ = 0;
  int x_offset_ = 0;  // pixels scrolled to the left
};

}  // namespace zq::user
