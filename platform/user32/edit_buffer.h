// The text of an EDIT control and what is done to it: selection, lines,
// replacing with a limit, and one level of undo. No window, no drawing, so
// every rule here is testable on its own.
//
// Invariants:
// - 0 <= anchor, caret <= text.size(); positions never split a "\r\n" pair
//   of a multi-line text.
// - replace() never lets the text grow past the limit through inserted
//   text; the text may be longer than the limit only by set_text().
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::user {

class EditBuffer {
 public:
  explicit EditBuffer(bool multiline) : multiline_(multiline) {}

  const std::string& text() const { return text_; }
  size_t anchor() const { return anchor_; }
  size_t caret() const { return caret_; }
  size_t sel_start() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t sel_end() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool has_selection() const { return anchor_ != caret_; }
  std::string selected() const { return text_.substr(sel_start(), sel_end() - sel_start()); }

  size_t limit() const { return limit_; }
  void set_limit(size_t n) { limit_ = n; }
  bool modified() const { return modified_; }
  void set_modified(bool m) { modified_ = m; }
  bool can_undo() const { return has_undo_; }
  void forget_undo() { has_undo_ = false; }

  // Replaces the whole text (no limit, no undo); the caret goes to 0.
  void set_text(std::string_view t);
  // EM_SETSEL's rules: start -1 removes the selection (caret stays), end
  // beyond the text (or negative) means the end.
  void select(long start, long end);
  void select_all() { select(0, -1); }
  // Puts the caret at pos; extend keeps the anchor.
  void move_caret(size_t pos, bool extend);
  // Replaces the selection; returns false when the limit cut the text short
  // (what fitted is still inserted). undoable records the state before.
  bool replace(std::string_view with, bool undoable = true);
  // Swaps with the state before the last undoable change.
  bool undo();

  // Lines (hard lines: between "\r\n" separators).
  size_t line_count() const;
  size_t line_of(size_t pos) const;
  size_t line_start(size_t line) const;  // npos past the last line
  size_t line_length_at(size_t pos) const;

  // Caret movement targets.
  size_t left_of(size_t pos) const;
  size_t right_of(size_t pos) const;
  size_t word_left(size_t pos) const;
  size_t word_right(size_t pos) const;
  size_t home(size_t pos) const { return line_start(line_of(pos)); }
  size_t end(size_t pos) const { return home(pos) + line_length_at(pos); }

 private:
  size_t fix(size_t pos) const;

  bool multiline_;
  std::string text_;
  size_t anchor_ = 0, caret_ = 0;
  size_t limit_ = 30000;
  bool modified_ = false;
  bool has_undo_ = false;
  std::string undo_text_;
  size_t undo_anchor_ = 0, undo_caret_ = 0;
};

}  // namespace zq::user
