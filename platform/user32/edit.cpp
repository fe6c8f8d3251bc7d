// The EDIT control (see platform/winuser_edit.h): messages, keys, mouse,
// clipboard and notifications over an EditBuffer.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "builtin.h"
#include "edit_buffer.h"
#include "edit_view.h"
#include "window.h"

namespace zq::user {
namespace {

// Implements a text control as a window procedure over per-window state. edit_proc turns messages
// into calls on an EditBuffer, which holds text, selection and undo, and on an EditView, which
// maps positions to points and paints. Typed and pasted text passes through user_insert, where the
// control's style is applied; WM_SETTEXT and EM_REPLACESEL write to the buffer directly. After an
// edit the window is invalidated and the parent notified. Notifications are sent synchronously and
// the parent may destroy the control in one, so IsWindow is checked before another follows.
struct EditState : ControlState {
  explicit EditState(bool multiline) : buffer(multiline) {}
  EditBuffer buffer;
  char password = 0;
  HFONT font = nullptr;
  bool focused = false;
  bool selecting = false;  // left button held after a press in the control
  int margin_left = 1, margin_right = 1;
  EditView view;
};

// Creates the state on the first message that needs it, whichever that is. The window owns it, and
// the buffer keeps the single or multi-line kind it was given then, even if the style changes
// later. The cast relies on control holding nothing but an EditState for these windows.
EditState* state_of(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) return nullptr;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (!w->control) w->control = std::make_unique<EditState>((w->style & ES_MULTILINE) != 0);
  return static_cast<EditState*>(w->control.get());
}

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

void notify(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetWindowLongA(hwnd, GWL_ID), code), reinterpret_cast<LPARAM>(hwnd));
}

// EN_UPDATE goes out before EN_CHANGE. Callers must not touch the state after this without
// checking that the window still exists.
void changed(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  notify(hwnd, EN_UPDATE);
  if (IsWindow(hwnd)) notify(hwnd, EN_CHANGE);
}

// What a typed or pasted piece of text becomes under the control's style.
std::string filtered(DWORD style, std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t k = 0; k < in.size(); ++k) {
    char c = in[k];
    if (!(style & ES_MULTILINE) && (c == '\r' || c == '\n')) break;  // single line: up to the first break
    // Stored line breaks are "\r\n" pairs, so a lone '\n' is completed: "a\nb" becomes "a\r\nb".
    // An existing pair fails both this test and the next, and passes through unchanged.
    if (c == '\n' && (k == 0 || in[k - 1] != '\r')) {
      out += "\r\n";
      continue;
    }
    if (c == '\r' && (k + 1 >= in.size() || in[k + 1] != '\n')) {
      out += "\r\n";
      continue;
    }
    if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out += c;
  }
  return out;
}

// Inserts what the user typed or pasted; false when nothing could be done.
bool user_insert(HWND hwnd, EditState& s, std::string_view raw) {
  DWORD style = style_of(hwnd);
  if (style & ES_READONLY) {
    MessageBeep(0);
    return false;
  }
  std::string text = filtered(style, raw);
  // Checks the filtered text and rejects it as a whole: pasting "12a" inserts nothing, while
  // "12\nab" in a single-line control was already cut to "12" and is accepted.
  if (style & ES_NUMBER) {
    for (char c : text)
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        MessageBeep(0);
        return false;
      }
  }
  // The insertion replaces the selection, if there is one. A false result means EN_MAXTEXT
  // follows, but the edit still counts as done.
  bool fitted = s.buffer.replace(text);
  s.view.caret_visible(hwnd, s.buffer);
  changed(hwnd);
  if (!fitted && IsWindow(hwnd)) notify(hwnd, EN_MAXTEXT);
  return true;
}

// Removes a selection and nothing else. Delete and Backspace therefore first select the one
// character they are to remove.
bool user_delete(HWND hwnd, EditState& s) {
  if (style_of(hwnd) & ES_READONLY) {
    MessageBeep(0);
    return false;
  }
  if (!s.buffer.has_selection()) return false;
  s.buffer.replace("");
  s.view.caret_visible(hwnd, s.buffer);
  changed(hwnd);
  return true;
}

bool is_password(EditState& s) { return s.password != 0; }

void copy_selection(HWND hwnd, EditState& s) {
  // A masked text must not become readable through the clipboard.
  if (is_password(s) || !s.buffer.has_selection()) return;
  std::string text = s.buffer.selected();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!mem) return;
  char* p = static_cast<char*>(GlobalLock(mem));
  std::memcpy(p, text.c_str(), text.size() + 1);
  GlobalUnlock(mem);
  // Until SetClipboardData takes the block over it belongs to this function, so it is freed when
  // the clipboard can't be opened.
  if (!OpenClipboard(hwnd)) {
    GlobalFree(mem);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
}

void paste(HWND hwnd, EditState& s) {
  if (!OpenClipboard(hwnd)) return;
  std::string text;
  if (HANDLE mem = GetClipboardData(CF_TEXT)) {
    SIZE_T size = GlobalSize(mem);
    if (const char* p = static_cast<const char*>(GlobalLock(mem))) {
      // The block comes from another program and may lack a terminator, so the search for one
      // stops at the block's size.
      text.assign(p, strnlen(p, size));
      GlobalUnlock(mem);
    }
  }
  // Closed before inserting, because the insertion notifies the parent, which may want to use the
  // clipboard itself.
  CloseClipboard();
  if (!text.empty()) user_insert(hwnd, s, text);
}

void key_down(HWND hwnd, EditState& s, WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  EditBuffer& b = s.buffer;
  size_t c = b.caret();
  switch (vk) {
    // Without Shift or Ctrl an arrow key collapses a selection to its edge instead of moving on:
    // with 3 to 7 selected, Left goes to 3 and Right to 7.
    case VK_LEFT: b.move_caret(ctrl ? b.word_left(c) : (!shift && b.has_selection()) ? b.sel_start() : b.left_of(c), shift); break;
    case VK_RIGHT: b.move_caret(ctrl ? b.word_right(c) : (!shift && b.has_selection()) ? b.sel_end() : b.right_of(c), shift); break;
    case VK_HOME: b.move_caret(ctrl ? 0 : b.home(c), shift); break;
    case VK_END: b.move_caret(ctrl ? b.text().size() : b.end(c), shift); break;
    case VK_UP:
    case VK_DOWN: {
      // A single-line control has no line to go to, so Up and Down act as Left and Right.
      if (!(style_of(hwnd) & ES_MULTILINE)) {
        b.move_caret(vk == VK_UP ? b.left_of(c) : b.right_of(c), shift);
        break;
      }
      size_t line = b.line_of(c);
      if ((vk == VK_UP && line == 0) || (vk == VK_DOWN && line + 1 >= b.line_count())) break;
      size_t column = c - b.line_start(line);
      size_t target = b.line_start(vk == VK_UP ? line - 1 : line + 1);
      // Keeps the column where the target line is long enough: from column 12 to a line of 5
      // characters the caret lands at 5. The column isn't remembered, so the next step starts from
      // 5.
      b.move_caret(target + std::min(column, b.line_length_at(target)), shift);
      break;
    }
    case VK_DELETE:
      if (shift) {
        // Sent as a message so that WM_CUT's own checks for password and read-only apply.
        SendMessageA(hwnd, WM_CUT, 0, 0);
        return;
      }
      if (!b.has_selection()) b.move_caret(b.right_of(c), true);
      user_delete(hwnd, s);
      return;
    case VK_INSERT:
      if (ctrl) SendMessageA(hwnd, WM_COPY, 0, 0);
      else if (shift) SendMessageA(hwnd, WM_PASTE, 0, 0);
      return;
    default:
      return;
  }
  s.view.caret_visible(hwnd, b);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void character(HWND hwnd, EditState& s, WPARAM ch) {
  EditBuffer& b = s.buffer;
  DWORD style = style_of(hwnd);
  switch (ch) {
    case 0x03: SendMessageA(hwnd, WM_COPY, 0, 0); return;   // Ctrl+C
    case 0x16: SendMessageA(hwnd, WM_PASTE, 0, 0); return;  // Ctrl+V
    case 0x18: SendMessageA(hwnd, WM_CUT, 0, 0); return;    // Ctrl+X
    case 0x1A: SendMessageA(hwnd, WM_UNDO, 0, 0); return;   // Ctrl+Z
    case 0x08:                                              // Backspace
      if (!b.has_selection()) b.move_caret(b.left_of(b.caret()), true);
      // Still no selection means the caret is at the start of the text, with nothing to delete.
      if (!b.has_selection()) return;
      user_delete(hwnd, s);
      return;
    case '\r':
      if (style & ES_MULTILINE) user_insert(hwnd, s, "\r\n");
      return;
    case '\t':
      if (style & ES_MULTILINE) user_insert(hwnd, s, "\t");
      return;
    default:
      // Remaining control codes are not text and are dropped.
      if (ch < 0x20) return;
      char c = static_cast<char>(ch);
      user_insert(hwnd, s, std::string_view(&c, 1));
  }
}

LRESULT get_line(EditState& s, WPARAM line, LPARAM lparam) {
  char* out = reinterpret_cast<char*>(lparam);
  if (!out) return 0;
  WORD room;
  // Has to be read before the copy below overwrites it. A line of 10 characters with room for 4
  // returns 4.
  std::memcpy(&room, out, sizeof room);  // the first word of the buffer says its size
  size_t start = s.buffer.line_start(static_cast<size_t>(line));
  if (start == std::string::npos) return 0;
  size_t n = std::min<size_t>(s.buffer.line_length_at(start), room);
  std::memcpy(out, s.buffer.text().data() + start, n);  // not terminated, as documented
  return static_cast<LRESULT>(n);
}

}  // namespace

LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  EditState* sp = state_of(hwnd);
  if (!sp) return 0;
  EditState& s = *sp;
  EditBuffer& b = s.buffer;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
      if (cs->style & ES_PASSWORD) s.password = '*';
      if (cs->style & ES_MULTILINE) b.set_limit(0xFFFFFFFFu);
      // The initial text is set without notifying the parent, unlike WM_SETTEXT.
      b.set_text(cs->lpszName ? cs->lpszName : "");
      return DefWindowProcA(hwnd, msg, wparam, lparam);
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // Claims Enter for multi-line text; the loop in run_modal asks for this flag before it
      // presses the default button.
      if (style_of(hwnd) & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT:
      b.set_text(lparam ? reinterpret_cast<const char*>(lparam) : "");
      s.view.reset();
      changed(hwnd);
      return TRUE;
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(lparam);
      if (!out || wparam == 0) return 0;
      // wparam counts the terminator: a size of 5 copies 4 characters of "abcdef" and a zero. Size
      // 0 is turned away above, since subtracting 1 would wrap around.
      size_t n = std::min<size_t>(b.text().size(), wparam - 1);
      std::memcpy(out, b.text().data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(b.text().size());
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_SETFOCUS:
      s.focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      // Ends a drag, so later mouse moves no longer extend the selection.
      s.selecting = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      // The casts keep the sign. With the mouse captured a point can lie left of or above the
      // control: 0xFFFB means -5.
      POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      size_t pos = s.view.char_from_point(hwnd, b, p);
      if (msg == WM_LBUTTONDBLCLK) {
        // Stepping right first lets a double-click on a word's first character find that word's
        // start, not the previous word's. The second move then extends over the word.
        b.move_caret(b.word_left(b.right_of(pos)), false);
        b.move_caret(b.word_right(b.caret()), true);
      } else {
        b.move_caret(pos, (wparam & MK_SHIFT) != 0);
        s.selecting = true;
        SetCapture(hwnd);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.selecting && GetCapture() == hwnd) {
        POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        b.move_caret(s.view.char_from_point(hwnd, b, p), true);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s.selecting) {
        s.selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN:
      key_down(hwnd, s, wparam);
      return 0;
    case WM_CHAR:
      character(hwnd, s, wparam);
      return 0;
    case WM_COPY:
      copy_selection(hwnd, s);
      return 0;
    case WM_CUT:
      // Checked before copying: copy_selection does nothing for a password, and deleting after it
      // would lose the text.
      if (is_password(s) || (style_of(hwnd) & ES_READONLY) || !b.has_selection()) return 0;
      copy_selection(hwnd, s);
      user_delete(hwnd, s);
      return 0;
    case WM_CLEAR:
      user_delete(hwnd, s);
      return 0;
    case WM_PASTE:
      paste(hwnd, s);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!b.can_undo() || (style_of(hwnd) & ES_READONLY)) return FALSE;
      b.undo();
      changed(hwnd);
      return TRUE;
    case EM_CANUNDO: return b.can_undo();
    case EM_EMPTYUNDOBUFFER: b.forget_undo(); return 0;
    case EM_GETSEL: {
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(b.sel_start());
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(b.sel_end());
      // The return value has 16 bits for each end, so a position of 70000 is reported as 65535.
      // The pointers receive the ends as DWORDs.
      return MAKELONG(std::min<size_t>(b.sel_start(), 0xFFFF), std::min<size_t>(b.sel_end(), 0xFFFF));
    }
    case EM_SETSEL:
      // Going through int restores a -1 that arrives as 0xFFFFFFFF in a 64-bit parameter.
      b.select(static_cast<long>(static_cast<int>(wparam)), static_cast<long>(static_cast<int>(lparam)));
      s.view.caret_visible(hwnd, b);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case EM_REPLACESEL: {
      const char* text = lparam ? reinterpret_cast<const char*>(lparam) : "";
      // wparam says whether the replacement can be undone. The read-only style isn't consulted,
      // since that restricts the user and not the program.
      bool fitted = b.replace(text, wparam != 0);
      s.view.caret_visible(hwnd, b);
      changed(hwnd);
      if (!fitted && IsWindow(hwnd)) notify(hwnd, EN_MAXTEXT);
      return 0;
    }
    case EM_GETMODIFY: return b.modified();
    case EM_SETMODIFY: b.set_modified(wparam != 0); return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(b.line_count());
    case EM_LINEINDEX: {
      size_t line = static_cast<int>(wparam) == -1 ? b.line_of(b.caret()) : wparam;
      // A line that doesn't exist gives -1, which no real start can equal.
      size_t start = b.line_start(line);
      return start == std::string::npos ? -1 : static_cast<LRESULT>(start);
    }
    case EM_LINEFROMCHAR: {
      size_t pos = static_cast<int>(wparam) == -1 ? b.sel_start() : wparam;
      return static_cast<LRESULT>(b.line_of(pos));
    }
    case EM_LINELENGTH: {
      if (static_cast<int>(wparam) == -1) {
        // The unselected part of the lines the selection touches.
        size_t s0 = b.sel_start(), e0 = b.sel_end();
        // For a line from 10 to 30 with 15 to 20 selected this is (15 - 10) + (30 - 20) = 15.
        return static_cast<LRESULT>((s0 - b.home(s0)) + (b.end(e0) - e0));
      }
      return static_cast<LRESULT>(b.line_length_at(std::min<size_t>(wparam, b.text().size())));
    }
    case EM_GETLINE: return get_line(s, wparam, lparam);
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, which depends on the control's kind.
      b.set_limit(wparam ? wparam : (style_of(hwnd) & ES_MULTILINE) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(b.limit());
    case EM_SETPASSWORDCHAR:
      if (style_of(hwnd) & ES_MULTILINE) return 0;
      s.password = static_cast<char>(wparam);
      // The style bit follows the character, so programs that read the style see the same state as
      // is_password.
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(s.password ? style_of(hwnd) | ES_PASSWORD : style_of(hwnd) & ~ES_PASSWORD));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(s.password);
    case EM_SETREADONLY:
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wparam ? style_of(hwnd) | ES_READONLY : style_of(hwnd) & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_SETMARGINS:
      // Each margin changes only if its flag is set; EC_USEFONTINFO falls back to the initial 1.
      if (wparam & EC_LEFTMARGIN) s.margin_left = LOWORD(lparam) == EC_USEFONTINFO ? 1 : LOWORD(lparam);
      if (wparam & EC_RIGHTMARGIN) s.margin_right = HIWORD(lparam) == EC_USEFONTINFO ? 1 : HIWORD(lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETMARGINS: return MAKELONG(s.margin_left, s.margin_right);
    case EM_SCROLLCARET: s.view.caret_visible(hwnd, b); return TRUE;
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(s.view.first_line());
    case EM_POSFROMCHAR: {
      POINT p = s.view.point_of_char(hwnd, b, std::min<size_t>(wparam, b.text().size()));
      return MAKELONG(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
      POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      size_t pos = s.view.char_from_point(hwnd, b, p);
      return MAKELONG(std::min<size_t>(pos, 0xFFFF), std::min<size_t>(b.line_of(pos), 0xFFFF));
    }
    case WM_PAINT:
      s.view.paint(hwnd, b, s.font, s.password, s.focused, s.margin_left);
      return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the whole control
    default: return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

}  // namespace zq::user
