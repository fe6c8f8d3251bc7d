// Automation: a script that drives a running program as a user would, for
// tests and for people testing their own programs.
//
// A script is one command a line ('#' starts a comment line):
//   wait-window TITLE [SECONDS]     until a visible top-level window has TITLE
//   click TARGET / double-click TARGET
//   drag TARGET X1 Y1 X2 Y2         client coordinates of TARGET
//   type TEXT                       keys for each character (US layout)
//   key NAME                        Enter, Tab, Escape, F1..F12, Left, Right,
//                                   Up, Down, Home, End, PageUp, PageDown,
//                                   Delete, Backspace, Space, a letter or
//                                   digit; with Ctrl+, Shift+, Alt+
//   menu PATH                       items joined by '>'
//   answer BUTTON                   OK, Cancel, Yes, No, Abort, Retry, Ignore:
//                                   the next message box's answer
//   snapshot TARGET FILE.png        the target's pixels
//   client-snapshot TARGET FILE.png the pixels of the target's client area
//   advance MS                      the clock (and the timers that follow it)
//   tree                            prints the window tree
//   expect-text TARGET TEXT
//   close TARGET                    as the close box would
// TARGET is a top-level window title, or TITLE/CONTROL where CONTROL is a
// control's caption or #id. An argument with spaces may be quoted; a lone
// TARGET or TEXT argument takes the rest of the line.
//
// Invariants:
// - The script runs on the thread that started it, one step each time that
//   thread's message loop is idle (a thread timer), so the program sees its
//   input exactly as it would from a user.
// - A script that cannot be read, a command that fails, or a wait that runs
//   out ends the program with "[Automation] line N: ..." on standard error
//   and status kFailureStatus; a watchdog ends it the same way if the
//   program stops running its message loop, so a script never hangs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zq::automation {

constexpr int kFailureStatus = 5;

struct Command {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
};

// Parses a script; on an error returns false and the message in *error.
bool parse_script(const std::string& text, std::vector<Command>* out, std::string* error);

// Starts running commands on the calling thread's message loop. *error
// explains a false result (the script is not run).
bool start_script(std::vector<Command> commands, std::string* error);
// Reads FILE and starts it.
bool start_script_file(const std::string& path, std::string* error);
// The runtime's hook: runs the script named by ZQ_AUTOMATION, if set; a
// script that cannot be read ends the program as a failed command does.
void start_from_environment();

// True once every command has run.
bool script_finished();

// What a failure does (default: print and end the program); tests replace it.
using FailureHandler = std::function<void(const std::string& message)>;
void set_failure_handler(FailureHandler handler);

// Writes 32 bpp pixels (0x00RRGGBB, top-down, stride in pixels) as a PNG.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height, int stride);

}  // namespace zq::automation
