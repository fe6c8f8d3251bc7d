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

}  // namespace platform::headless
