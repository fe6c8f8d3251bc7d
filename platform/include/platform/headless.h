// What the headless platform shows instead of a screen, readable by tests.
//
// Without a display, every message box is written to standard error as
//   [MessageBox] <caption>: <text>
// (one line; line breaks in the text are kept as "\n"), recorded here, and
// answered with its default button.
#pragma once
#include <string>
#include <vector>

namespace platform::headless {

struct MessageBoxRecord {
  std::string caption;
  std::string text;
  unsigned type;
};

const std::vector<MessageBoxRecord>& message_boxes();
void clear_message_boxes();

// The button (IDOK, IDYES, ...) the next message box answers with instead
// of its default; 0 goes back to the default.
void answer_next_message_box(int id);

// Moves the clock forward (GetTickCount, timers) and wakes every thread
// waiting for its messages, so due timers fire at once.
void advance_clock(unsigned ms);

}  // namespace platform::headless
