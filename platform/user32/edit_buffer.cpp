// The EDIT control's text model (see edit_buffer.h).
#include "edit_buffer.h"

#include <cctype>
#include <utility>

namespace zq::user {

// Keeps a text with one selection, held as an anchor and a caret, and answers line, character and
// word positions over it. Edits go through replace(), which saves the whole earlier state for
// undo() to swap back; set_text() drops that state. Selections and caret moves pass through fix(),
// which clamps to the text and steps back out of a "\r\n": in "a\r\nb", 2 becomes 1. Line starts
// are not stored, so line queries scan from the beginning.
size_t EditBuffer::fix(size_t pos) const {
  if (pos > text_.size()) pos = text_.size();
  // Never between the two bytes of a line break.
  if (pos > 0 && pos < text_.size() && text_[pos - 1] == '\r' && text_[pos] == '\n') --pos;
  return pos;
}

void EditBuffer::set_text(std::string_view t) {
  text_.assign(t);
  anchor_ = caret_ = 0;
  modified_ = false;
  has_undo_ = false;
}

void EditBuffer::select(long start, long end) {
  if (start == -1) {
    anchor_ = caret_;
    return;
  }
  size_t n = text_.size();
  size_t s = start < 0 ? n : static_cast<size_t>(start);
  size_t e = end < 0 ? n : static_cast<size_t>(end);
  anchor_ = fix(s);
  caret_ = fix(e);
}

void EditBuffer::move_caret(size_t pos, bool extend) {
  caret_ = fix(pos);
  if (!extend) anchor_ = caret_;
}

bool EditBuffer::replace(std::string_view with, bool undoable) {
  size_t s = sel_start(), e = sel_end();
  size_t keep = text_.size() - (e - s);
  bool fits = true;
  // With limit 10, 8 characters and 3 of them selected, keep and room are both 5. A text already
  // past the limit leaves no room, yet the selection is still deleted.
  if (keep + with.size() > limit_) {
    size_t room = keep < limit_ ? limit_ - keep : 0;
    // Do not cut a line break in half.
    if (room && room < with.size() && with[room - 1] == '\r' && with[room] == '\n') --room;
    with = with.substr(0, room);
    fits = false;
  }
  // Nothing goes in and nothing comes out, so the undo state and the modified flag stay as they
  // were.
  if (with.empty() && s == e) return fits;
  if (undoable) {
    undo_text_ = text_;
    undo_anchor_ = anchor_;
    undo_caret_ = caret_;
    has_undo_ = true;
  }
  text_.replace(s, e - s, with);
  anchor_ = caret_ = s + with.size();
  modified_ = true;
  return fits;
}

bool EditBuffer::undo() {
  if (!has_undo_) return false;
  // Swapping leaves the undone state in the undo fields, so a second call works as redo.
  std::swap(text_, undo_text_);
  std::swap(anchor_, undo_anchor_);
  std::swap(caret_, undo_caret_);
  modified_ = true;
  return true;
}

size_t EditBuffer::line_count() const {
  if (!multiline_) return 1;
  // A break at the very end opens an empty last line: "a\r\n" has two lines.
  size_t n = 1;
  for (size_t k = 0; k + 1 < text_.size(); ++k)
    if (text_[k] == '\r' && text_[k + 1] == '\n') ++n;
  return n;
}

size_t EditBuffer::line_of(size_t pos) const {
  if (!multiline_) return 0;
  if (pos > text_.size()) pos = text_.size();
  size_t n = 0;
  for (size_t k = 0; k + 2 <= pos; ++k)
    if (text_[k] == '\r' && text_[k + 1] == '\n') ++n;
  return n;
}

size_t EditBuffer::line_start(size_t line) const {
  if (line == 0) return 0;
  if (!multiline_) return std::string::npos;
  size_t n = 0;
  for (size_t k = 0; k + 1 < text_.size(); ++k)
    if (text_[k] == '\r' && text_[k + 1] == '\n' && ++n == line) return k + 2;
  return std::string::npos;
}

size_t EditBuffer::line_length_at(size_t pos) const {
  size_t start = line_start(line_of(pos));
  size_t k = start;
  while (k < text_.size() && !(multiline_ && text_[k] == '\r' && k + 1 < text_.size() && text_[k + 1] == '\n')) ++k;
  return k - start;
}

size_t EditBuffer::left_of(size_t pos) const {
  if (pos == 0) return 0;
  if (pos >= 2 && text_[pos - 2] == '\r' && text_[pos - 1] == '\n') return pos - 2;
  return pos - 1;
}

size_t EditBuffer::right_of(size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

namespace {
bool word_char(char c) { return !std::isspace(static_cast<unsigned char>(c)); }
}  // namespace

// White space goes first, then the word: from 6 in "ab cd " this stops at 3.
size_t EditBuffer::word_left(size_t pos) const {
  while (pos > 0 && !word_char(text_[pos - 1])) --pos;
  while (pos > 0 && word_char(text_[pos - 1])) --pos;
  return fix(pos);
}

size_t EditBuffer::word_right(size_t pos) const {
  size_t n = text_.size();
  while (pos < n && word_char(text_[pos])) ++pos;
  while (pos < n && !word_char(text_[pos])) ++pos;
  return fix(pos);
}

}  // namespace zq::user
