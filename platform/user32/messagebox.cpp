// Message boxes. Headless (the default), a box is written to standard error,
// recorded for tests and answered with its default button (or the one a
// driver chose for it).
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/headless.h"
#include "platform/win32.h"

namespace platform::headless {
namespace {
std::mutex g_lock;
int g_next_answer = 0;
std::vector<MessageBoxRecord>& records() {
  static std::vector<MessageBoxRecord> r;
  return r;
}
}  // namespace

const std::vector<MessageBoxRecord>& message_boxes() { return records(); }
void clear_message_boxes() {
  std::lock_guard<std::mutex> g(g_lock);
  records().clear();
}
void answer_next_message_box(int id) {
  std::lock_guard<std::mutex> g(g_lock);
  g_next_answer = id;
}
}  // namespace platform::headless

extern "C" int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  std::string t = text ? text : "", c = caption ? caption : "Error";
  int answer;
  {
    std::lock_guard<std::mutex> g(platform::headless::g_lock);
    platform::headless::records().push_back({c, t, type});
    answer = platform::headless::g_next_answer;
    platform::headless::g_next_answer = 0;
  }
  std::string line;
  for (char ch : t) {
    if (ch == '\n') line += "\\n";
    else if (ch == '\r') line += "\\r";
    else line += ch;
  }
  std::fprintf(stderr, "[MessageBox] %s: %s\n", c.c_str(), line.c_str());
  std::fflush(stderr);
  if (answer) return answer;
  switch (type & 0xF) {
    case MB_YESNO: return IDYES;
    default: return IDOK;
  }
}
