// Message boxes. Headless (the default), a box is written to standard error,
// recorded for tests and answered with its default button (or the one a
// driver chose for it). On a display it is a real modal dialog: the text,
// then a row of buttons for the type, the default one pressed by Enter.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>
#include <algorithm>

#include "display.h"
#include "platform/headless.h"
#include "platform/modal_dialog.h"
#include "platform/win32.h"
#include "control_paint.h"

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

namespace {

struct Choice {
  const char* label;
  int id;
};

std::vector<Choice> buttons_of(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
  }
}

int message_box_window(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  std::vector<Choice> buttons = buttons_of(type);
  constexpr int kMargin = 12, kButtonW = 75, kButtonH = 23, kGap = 6;
  HDC screen = GetDC(nullptr);
  SIZE ts = zq::user::text_size(screen, nullptr, text, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX, 400);
  ReleaseDC(nullptr, screen);
  int row = static_cast<int>(buttons.size()) * (kButtonW + kGap) - kGap;
  int width = std::max<int>(ts.cx, row) + 2 * kMargin;
  int height = kMargin + ts.cy + kMargin + kButtonH + kMargin;
  HWND d = zq::platform::create_dialog_window(owner, caption, width, height);
  if (!d) return 0;
  zq::platform::add_dialog_control(d, "STATIC", text.c_str(), SS_LEFT | SS_NOPREFIX, 0xFFFF, kMargin, kMargin, ts.cx,
                                   ts.cy);
  size_t def = (type & MB_DEFMASK) >> 8;
  if (def >= buttons.size()) def = 0;
  int x = (width - row) / 2, y = height - kMargin - kButtonH;
  HWND focus = nullptr;
  for (size_t k = 0; k < buttons.size(); ++k) {
    HWND b = zq::platform::add_dialog_control(d, "BUTTON", buttons[k].label,
                                              (k == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
                                              buttons[k].id, x, y, kButtonW, kButtonH);
    if (k == def) focus = b;
    x += kButtonW + kGap;
  }
  int answer = zq::platform::run_modal(d, owner, focus, buttons[def].id, nullptr);
  // Escape or the close box give Cancel only where there is one; a lone OK
  // box answers OK.
  if (answer == IDCANCEL) {
    bool has_cancel = false;
    for (auto& b : buttons) has_cancel |= b.id == IDCANCEL;
    if (!has_cancel) answer = buttons.size() == 1 ? IDOK : buttons[def].id;
  }
  return answer;
}

}  // namespace

extern "C" int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  std::string t = text ? text : "", c = caption ? caption : "Error";
  if (zq::user::display::wanted()) {
    if (int answer = message_box_window(owner, t, c, type)) return answer;
  }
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
  // The default button of the type (MB_DEFBUTTONn), as Enter would press.
  std::vector<Choice> buttons = buttons_of(type);
  size_t def = (type & MB_DEFMASK) >> 8;
  return buttons[def < buttons.size() ? def : 0].id;
}
