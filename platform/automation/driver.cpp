// The script driver: runs commands on the program's own message loop, one
// step each time a thread timer comes round, with a watchdog against hangs.
//
// Invariants: see platform/automation.h.
// - Steps run only from the thread timer, never re-entered: a command that
//   starts a modal loop finds the driver busy and the loop goes on.
// - After each command that makes input, the driver waits for the next
//   timer, so the program has handled that input (timers come last in the
//   queue) before the next command looks.
// - The watchdog only reads the shared progress stamp and, when it fires,
//   reports and ends the program; it touches no window.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "keys.h"
#include "platform/automation.h"
#include "platform/win32.h"
#ifndef _WIN32
#include "platform/headless.h"
#include "platform/window_surface.h"
#endif

namespace zq::automation {
namespace {

using Clock = std::chrono::steady_clock;

// Plays a list of parsed commands against the program's windows through synthetic input and window
// messages. start_script stores a Run in g_run and sets a timer; each tick feeds commands to
// run_command until one makes input, has to wait or fails, and stop deletes the Run. A detached
// watchdog thread compares the clock with g_deadline_ms, which tick moves on after each finished
// command. The two threads share the atomics and the failure handler; the Run itself belongs to
// the thread that started the script.
struct Run {
  std::vector<Command> commands;
  // Index of the current command. It moves on when that command is finished, so a waiting command
  // is tried again at the next tick.
  size_t next = 0;
  // When the current command's turn came; wait-window measures its timeout from here.
  Clock::time_point step_started;
  UINT_PTR timer = 0;
  // True while tick is at work, so a tick dispatched by a nested message loop returns at once.
  bool busy = false;
  std::set<HWND> boxes_seen;
  std::string pending_answer;  // a button caption to press in the next dialog
};

Run* g_run = nullptr;
std::atomic<bool> g_finished{true};
std::atomic<int> g_line{0};
std::atomic<long long> g_deadline_ms{0};  // steady-clock ms the current step must finish by
// Raised by stop to retire that run's watchdog. The thread sleeps 100 ms at a time and could
// otherwise wake inside a new run, where g_finished is false again.
std::atomic<unsigned> g_generation{0};

std::mutex g_handler_lock;
FailureHandler g_handler;

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// The handler is copied under the lock and called outside it, so it may call set_failure_handler
// without deadlock. With no handler set, the process ends here.
void report(const std::string& message) {
  FailureHandler h;
  {
    std::lock_guard<std::mutex> g(g_handler_lock);
    h = g_handler;
  }
  if (h) {
    h(message);
    return;
  }
  std::fprintf(stderr, "[Automation] %s\n", message.c_str());
  // _Exit does not flush stdio buffers, so pending output is written first.
  std::fflush(nullptr);
  std::_Exit(kFailureStatus);
}

// Deletes the Run: after this call no pointer to it, nor a reference to one of its commands, may
// be used.
void stop() {
  g_finished = true;
  ++g_generation;
  if (g_run && g_run->timer) KillTimer(nullptr, g_run->timer);
  delete g_run;
  g_run = nullptr;
}

// Stopping first leaves g_run null, so the handler can start another script. why must not live
// inside the Run, which is gone when the message is built.
void fail(int line, const std::string& why) {
  stop();
  report("line " + std::to_string(line) + ": " + why);
}

// The buffer cuts texts at 511 characters, which also limits what titles and expect-text can
// match.
std::string text_of(HWND hwnd) {
  char buf[512];
  int n = GetWindowTextA(hwnd, buf, sizeof buf);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string class_of(HWND hwnd) {
  char buf[64];
  int n = GetClassNameA(hwnd, buf, sizeof buf);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

// "&File" gives "File" and "A && B" gives "A & B"; an ampersand at the very end is kept.
std::string without_mnemonics(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

// An id of 0 or more takes precedence over text. found stays null when nothing matches.
struct Search {
  std::string text;
  int id = -1;
  HWND found = nullptr;
  bool top_level = false;
};

// Returning FALSE ends the enumeration, so the first match wins. Hidden windows are passed over in
// top-level searches but can be found as controls.
BOOL CALLBACK match_window(HWND hwnd, LPARAM l) {
  auto* s = reinterpret_cast<Search*>(l);
  if (s->top_level && !IsWindowVisible(hwnd)) return TRUE;
  bool hit = s->id >= 0 ? GetDlgCtrlID(hwnd) == s->id
                        : (text_of(hwnd) == s->text || without_mnemonics(text_of(hwnd)) == s->text);
  if (!hit) return TRUE;
  s->found = hwnd;
  return FALSE;
}

HWND top_level(const std::string& title) {
  Search s;
  s.text = title;
  s.top_level = true;
  EnumWindows(match_window, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND control_in(HWND top, const std::string& control) {
  Search s;
  // "#12" searches for control id 12; a lone "#" is taken as text.
  if (control.size() > 1 && control[0] == '#') s.id = std::atoi(control.c_str() + 1);
  else s.text = control;
  EnumChildWindows(top, match_window, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// A title, or TITLE/CONTROL (the title itself may hold '/').
HWND resolve(const std::string& target) {
  // The whole string is tried as a title first, so a window named "Read/Write" is found before any
  // split.
  if (HWND h = top_level(target)) return h;
  // Each slash is tried from the left: "A/B/OK" means control "B/OK" in window "A", then control
  // "OK" in window "A/B".
  for (size_t slash = target.find('/'); slash != std::string::npos; slash = target.find('/', slash + 1)) {
    HWND top = top_level(target.substr(0, slash));
    if (!top) continue;
    if (HWND c = control_in(top, target.substr(slash + 1))) return c;
  }
  return nullptr;
}

POINT client_point(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

POINT centre(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  // A client rectangle starts at 0,0, so half of right and bottom is its middle: 80 by 24 gives
  // 40,12 before conversion to screen coordinates.
  return client_point(hwnd, r.right / 2, r.bottom / 2);
}

// Modifiers go down before the key and come up after it in reverse order, so none stays held for
// the next command.
void press_chord(const KeyChord& k) {
  if (k.ctrl) keybd_event(VK_CONTROL, 0, 0, 0);
  if (k.shift) keybd_event(VK_SHIFT, 0, 0, 0);
  if (k.alt) keybd_event(VK_MENU, 0, 0, 0);
  keybd_event(k.vk, 0, 0, 0);
  keybd_event(k.vk, 0, KEYEVENTF_KEYUP, 0);
  if (k.alt) keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
  if (k.shift) keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
  if (k.ctrl) keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
}

void print_tree(HWND hwnd, int depth, std::ostringstream& out) {
  RECT r;
  GetWindowRect(hwnd, &r);
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << '"' << text_of(hwnd) << "\" " << class_of(hwnd) << " ("
      << r.left << ',' << r.top << ' ' << (r.right - r.left) << 'x' << (r.bottom - r.top) << ')';
  if (!IsWindowVisible(hwnd)) out << " hidden";
  if (!IsWindowEnabled(hwnd)) out << " disabled";
  if (GetFocus() == hwnd) out << " focus";
  if (GetActiveWindow() == hwnd) out << " active";
  if (lstrcmpiA(class_of(hwnd).c_str(), "Button") == 0) {
    // BM_GETCHECK has this meaning for buttons alone, hence the class test.
    LRESULT check = SendMessageA(hwnd, BM_GETCHECK, 0, 0);
    if (check == BST_CHECKED) out << " checked";
    if (check == BST_INDETERMINATE) out << " indeterminate";
  }
  out << '\n';
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) print_tree(c, depth + 1, out);
}

// Gathers the handles first, so the caller works on them after the enumeration has ended.
BOOL CALLBACK collect_top(HWND hwnd, LPARAM l) {
  reinterpret_cast<std::vector<HWND>*>(l)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> dialogs() {
  std::vector<HWND> all, out;
  EnumWindows(collect_top, reinterpret_cast<LPARAM>(&all));
  // "#32770" is the window class of standard Windows dialogs.
  for (HWND h : all)
    if (class_of(h) == "#32770" && IsWindowVisible(h)) out.push_back(h);
  return out;
}

// Real message boxes are dialogs: log each once, and answer the one a
// script chose a button for.
void watch_dialogs(Run& run) {
  for (HWND d : dialogs()) {
    if (!run.boxes_seen.count(d)) {
      run.boxes_seen.insert(d);
      // A message box has only labels and buttons; other dialogs (file
      // dialogs) are named by their title alone.
      std::string text;
      bool box = true;
      for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        std::string cls = class_of(c);
        if (lstrcmpiA(cls.c_str(), "Static") == 0) {
          // The longest label is taken as the message, so an icon's label with little or no text
          // does not replace it.
          if (text_of(c).size() > text.size()) text = text_of(c);
        } else if (lstrcmpiA(cls.c_str(), "Button") != 0) {
          box = false;
        }
      }
      if (box) std::fprintf(stderr, "[MessageBox] %s: %s\n", text_of(d).c_str(), text.c_str());
      else std::fprintf(stderr, "[Dialog] %s\n", text_of(d).c_str());
    }
    if (!run.pending_answer.empty()) {
      // A dialog without the wanted button leaves the answer pending for a later one.
      if (HWND b = control_in(d, run.pending_answer)) {
        run.pending_answer.clear();
        // Posted, not sent, so the click is handled after tick has returned.
        PostMessageA(b, BM_CLICK, 0, 0);
      }
    }
  }
}

// "&Open\tCtrl+O" gives "Open", the form in which a script names the item.
std::string item_text(HMENU menu, int pos) {
  char buf[256];
  GetMenuStringA(menu, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
  std::string t = without_mnemonics(buf);
  size_t tab = t.find('\t');  // drop the shortcut shown after a tab
  return tab == std::string::npos ? t : t.substr(0, tab);
}

// Chooses an item of the active window's menu bar as a user would: the
// menu loop's messages, each pop-up's WM_INITMENUPOPUP (so the program can
// update it), then WM_COMMAND, posted, for an item that is not grayed.
void choose_menu(const std::string& path, std::string* why) {
  HWND top = GetActiveWindow();
  HMENU bar = top ? GetMenu(top) : nullptr;
  if (!bar) {
    *why = "menu \"" + path + "\": the active window has no menu bar";
    return;
  }
  std::vector<std::string> parts;
  // Splits at '>' and trims spaces: "File > Open" gives "File" and "Open". An empty path still
  // gives one empty part, so parts is not empty below.
  for (size_t start = 0;;) {
    size_t gt = path.find('>', start);
    std::string part = path.substr(start, gt == std::string::npos ? std::string::npos : gt - start);
    size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
    parts.push_back(a == std::string::npos ? "" : part.substr(a, b - a + 1));
    if (gt == std::string::npos) break;
    start = gt + 1;
  }
  SendMessageA(top, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageA(top, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  // The submenus announced as open, kept so that each can be announced closed in reverse order.
  std::vector<HMENU> opened;
  HMENU current = bar;
  UINT id = 0;
  // A filled why doubles as the stop signal for this loop.
  for (size_t i = 0; i < parts.size() && why->empty(); ++i) {
    // Counted at each level after that pop-up's WM_INITMENUPOPUP, so items the program adds in
    // response are found.
    int count = GetMenuItemCount(current), pos = 0;
    while (pos < count && item_text(current, pos) != parts[i]) ++pos;
    if (pos == count) {
      *why = "menu \"" + path + "\": no item \"" + parts[i] + "\"";
      break;
    }
    UINT state = GetMenuState(current, static_cast<UINT>(pos), MF_BYPOSITION);
    HMENU sub = GetSubMenu(current, pos);
    // WM_MENUSELECT carries the position for an item that opens a submenu and the command id for a
    // plain one.
    UINT item_id = sub ? static_cast<UINT>(pos) : GetMenuItemID(current, pos);
    // For a submenu item, GetMenuState puts the number of entries in the high byte; the mask keeps
    // the flags.
    SendMessageA(top, WM_MENUSELECT, MAKEWPARAM(item_id, state & 0xFF), reinterpret_cast<LPARAM>(current));
    if (state & (MF_GRAYED | MF_DISABLED)) {
      *why = "menu \"" + path + "\": \"" + parts[i] + "\" is grayed";
    } else if (sub) {
      if (i + 1 == parts.size()) {
        *why = "menu \"" + path + "\": \"" + parts[i] + "\" opens a submenu";
        break;
      }
      SendMessageA(top, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(pos, FALSE));
      opened.push_back(sub);
      current = sub;
    } else if (i + 1 < parts.size()) {
      *why = "menu \"" + path + "\": \"" + parts[i] + "\" has no submenu";
    } else {
      id = item_id;
    }
  }
  // The closing messages go out after a failed search too, so the program sees a complete menu
  // session.
  for (auto it = opened.rbegin(); it != opened.rend(); ++it)
    SendMessageA(top, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(*it), 0);
  // Flags of 0xFFFF with a null menu tell the program that the menu has closed.
  SendMessageA(top, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  SendMessageA(top, WM_EXITMENULOOP, FALSE, 0);
  // The posted command runs after tick has returned, so a handler that opens a modal dialog does
  // not leave the driver busy.
  if (why->empty()) PostMessageA(top, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// done goes straight to the next command, input goes on to it at the next tick, and wait repeats
// the same command at the next tick.
enum class Step { done, input, wait };

// Failure is reported by filling why, and tick then ignores the returned Step. c.args must hold as
// many arguments as the command's branch indexes, five for drag.
Step run_command(Run& run, const Command& c, std::string* why) {
  const std::string& n = c.name;
  if (n == "wait-window") {
    // Checked before the timeout, so a window that is there counts even when the time has run out.
    if (top_level(c.args[0])) return Step::done;
    double seconds = std::atof(c.args[1].c_str());
    // "2.5" allows 2500 ms, counted from step_started and not from this tick.
    if (Clock::now() - run.step_started > std::chrono::milliseconds(static_cast<long long>(seconds * 1000))) {
      *why = "window \"" + c.args[0] + "\" did not appear within " + c.args[1] + " seconds";
      return Step::done;
    }
    return Step::wait;
  }
  if (n == "advance") {
#ifdef _WIN32
    Sleep(static_cast<DWORD>(std::atol(c.args[0].c_str())));
#else
    ::platform::headless::advance_clock(static_cast<unsigned>(std::atol(c.args[0].c_str())));
#endif
    return Step::input;
  }
  if (n == "type") {
    // A character with no key fails the command after the characters before it have been typed.
    for (char ch : c.args[0]) {
      KeyChord k;
      if (!key_for_char(ch, &k)) {
        *why = std::string("cannot type the character '") + ch + "'";
        return Step::done;
      }
      press_chord(k);
    }
    return Step::input;
  }
  if (n == "key") {
    KeyChord k;
    parse_key(c.args[0], &k);
    press_chord(k);
    return Step::input;
  }
  if (n == "answer") {
    run.pending_answer = c.args[0];
#ifndef _WIN32
    ::platform::headless::answer_next_message_box(answer_id(c.args[0]));
#endif
    // Returns done, so the command that brings up the dialog can follow in the same tick.
    return Step::done;
  }
  if (n == "tree") {
    std::vector<HWND> tops;
    EnumWindows(collect_top, reinterpret_cast<LPARAM>(&tops));
    std::ostringstream out;
    for (HWND t : tops)
      if (IsWindowVisible(t)) print_tree(t, 0, out);
    std::fputs(out.str().c_str(), stdout);
    std::fflush(stdout);
    return Step::done;
  }
  if (n == "menu") {
    choose_menu(c.args[0], why);
    return Step::input;
  }
  // The rest act on a target.
  HWND target = resolve(c.args[0]);
  if (!target) {
    *why = "no window \"" + c.args[0] + "\"";
    return Step::done;
  }
  if (n == "click" || n == "double-click") {
    if (!IsWindowVisible(target)) {
      *why = "\"" + c.args[0] + "\" is hidden";
      return Step::done;
    }
    POINT p = centre(target);
    // The button events below carry no position; they act where the cursor stands.
    SetCursorPos(p.x, p.y);
    // Two press and release pairs at one spot, close together, are what the system turns into a
    // double-click.
    for (int i = 0; i < (n == "click" ? 1 : 2); ++i) {
      mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
      mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    }
    return Step::input;
  }
  if (n == "drag") {
    int x1 = std::atoi(c.args[1].c_str()), y1 = std::atoi(c.args[2].c_str());
    int x2 = std::atoi(c.args[3].c_str()), y2 = std::atoi(c.args[4].c_str());
    // Script coordinates are relative to the target's client area, while the cursor works in
    // screen coordinates.
    POINT a = client_point(target, x1, y1), b = client_point(target, x2, y2);
    SetCursorPos(a.x, a.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
      // Multiplying before dividing keeps the steps even and ends exactly on b: from 10 to 20 the
      // stops are 12, 15, 17 and 20.
      SetCursorPos(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
      mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    }
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    return Step::input;
  }
  if (n == "expect-text") {
    std::string found = text_of(target);
    if (found != c.args[1]) *why = "expected \"" + c.args[1] + "\" in \"" + c.args[0] + "\", found \"" + found + "\"";
    return Step::done;
  }
  if (n == "close") {
    // The target may be a control; the request goes to its root window, as if chosen from the
    // system menu.
    PostMessageA(GetAncestor(target, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
    return Step::input;
  }
  if (n == "snapshot" || n == "client-snapshot") {
#ifdef _WIN32
    *why = "snapshots need the headless display";
#else
    zq::platform::SurfaceView view;
    // A clip with no width counts as having no pixels.
    if (!zq::platform::window_surface_view(target, n == "client-snapshot", &view) || view.clip.right <= view.clip.left) {
      *why = "\"" + c.args[0] + "\" has no pixels to save";
      return Step::done;
    }
    // The stride counts pixels: with clip top 3, left 2 and stride 100, the first pixel is at
    // index 302.
    const uint32_t* first = view.pixels + view.clip.top * view.stride + view.clip.left;
    if (!write_png(c.args[1], first, view.clip.right - view.clip.left, view.clip.bottom - view.clip.top, view.stride))
      *why = "cannot write \"" + c.args[1] + "\"";
#endif
    return Step::done;
  }
  *why = "unknown command \"" + n + "\"";
  return Step::done;
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
  Run* run = g_run;
  if (!run || run->busy) return;
  run->busy = true;
  watch_dialogs(*run);
  while (g_run == run && run->next < run->commands.size()) {
    const Command& c = run->commands[run->next];
    // Published for the watchdog, whose report names the line that hung.
    g_line = c.line;
    std::string why;
    Step step = run_command(*run, c, &why);
    if (!why.empty()) {
      fail(c.line, why);
      // fail has deleted the Run, so run and c are dangling and nothing more may be read from
      // them.
      return;
    }
    // Leaves next and the deadline as they were; the deadline set when this command came up
    // already covers its timeout.
    if (step == Step::wait) break;
    ++run->next;
    run->step_started = Clock::now();
    g_deadline_ms = now_ms() + 20000;
    // wait-window gets its own timeout plus five seconds, so its own message comes before the
    // watchdog's: "30" gives 35 seconds instead of the usual 20.
    if (run->next < run->commands.size() && run->commands[run->next].name == "wait-window")
      g_deadline_ms = now_ms() + static_cast<long long>(std::atof(run->commands[run->next].args[1].c_str()) * 1000) + 5000;
    if (step == Step::input) break;
  }
  // run may be touched only while g_run still points to it, because stop deletes it.
  if (g_run != run) return;
  run->busy = false;
  if (run->next >= run->commands.size()) stop();
}

void watchdog(unsigned generation) {
  while (!g_finished && g_generation == generation) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Tested again after the sleep, since the run may have ended meanwhile and its deadline no
    // longer applies.
    if (g_finished || g_generation != generation) return;
    if (now_ms() > g_deadline_ms) {
      g_finished = true;
      // This runs on the watchdog's thread, so a failure handler must be able to work away from
      // the message loop.
      report("line " + std::to_string(g_line.load()) + ": no progress: the program stopped handling its messages");
      return;
    }
  }
}

}  // namespace

// An empty handler brings back the default of printing the message and ending the process.
void set_failure_handler(FailureHandler handler) {
  std::lock_guard<std::mutex> g(g_handler_lock);
  g_handler = std::move(handler);
}

bool script_finished() { return g_finished; }

// Call it on a thread that pumps messages; the commands run later from that thread's loop, not
// inside this call.
bool start_script(std::vector<Command> commands, std::string* error) {
  if (g_run) {
    *error = "a script is already running";
    return false;
  }
  auto* run = new Run();
  run->commands = std::move(commands);
  run->step_started = Clock::now();
  // With no window, the system picks the timer id, and tick is called when this thread dispatches
  // the timer message. It cannot run before g_run is set below.
  run->timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, tick);
  if (!run->timer) {
    delete run;
    *error = "cannot start the script's timer";
    return false;
  }
  g_run = run;
  g_finished = false;
  g_line = run->commands.empty() ? 0 : run->commands[0].line;
  long long first_wait = 20000;
  if (!run->commands.empty() && run->commands[0].name == "wait-window")
    first_wait = static_cast<long long>(std::atof(run->commands[0].args[1].c_str()) * 1000) + 5000;
  // Set before the watchdog starts, which would otherwise compare the clock with an earlier run's
  // deadline.
  g_deadline_ms = now_ms() + first_wait;
  std::thread(watchdog, g_generation.load()).detach();
  return true;
}

bool start_script_file(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read the script \"" + path + "\"";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<Command> commands;
  if (!parse_script(text.str(), &commands, error)) return false;
  return start_script(std::move(commands), error);
}

void start_from_environment() {
  const char* path = std::getenv("ZQ_AUTOMATION");
  if (!path || !*path) return;
  std::string error;
  // A script that cannot be read, parsed or started ends the program unless a failure handler is
  // set.
  if (!start_script_file(path, &error)) report(error);
}

}  // namespace zq::automation
