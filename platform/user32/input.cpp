// Keyboard and mouse: key state, translation to characters, the virtual
// cursor, and input injected as hardware would give it.
//
// Invariants: see platform/winuser_input.h.
// - Keys go to the focus window (WM_KEYDOWN/WM_KEYUP), or with no focus,
//   or with Alt held, to the active window as WM_SYSKEYDOWN/WM_SYSKEYUP.
// - A button press first asks the target WM_NCHITTEST, then, when its
//   top-level window is not active, WM_MOUSEACTIVATE (and activates unless
//   told not to; MA_*ANDEAT swallows the click), then WM_SETCURSOR, then
//   the button message is posted in the target's client coordinates. With
//   the capture set, the capture window takes every mouse message.
// - A second press within the double-click time and distance, on the same
//   window of a CS_DBLCLKS class, becomes WM_xBUTTONDBLCLK.
#include <cstdlib>

#include "queue.h"
#include "window.h"

namespace zq::user {
namespace {

// Simulates keyboard and mouse hardware: injected input changes a global key table and cursor,
// then turns into messages for windows. Two key tables exist: g_async changes at the moment of
// injection, while a thread queue's own table changes only as key messages pass through
// note_key_message, and translation reads the queue's. Button presses run a chain of sent
// questions before anything is posted. This lock guards g_async, g_cursor and g_beeps. It is not
// recursive and is released before messages are sent or posted, since a window procedure may call
// back into functions that take it.
std::mutex g_input_lock;
// Indexed by virtual key: bit 0x80 means held now, bit 0x01 is the toggle that set_key flips on
// each fresh press.
BYTE g_async[256];
POINT g_cursor{0, 0};
int g_beeps = 0;

// The previous press, kept so that press can recognize a double-click; a null hwnd matches no
// target, so the default value means there is none.
struct LastClick {
  HWND hwnd = nullptr;
  UINT message = 0;
  DWORD time = 0;
  POINT pt{};
} g_last_click;

// Takes no lock itself, so the caller must already hold g_input_lock.
bool down(int vk) { return g_async[vk & 0xFF] & 0x80; }

// Packs the lParam of a key message: repeat count 1, scan code in bits 16-23, Alt in bit 29,
// earlier state in bit 30, release in bit 31. For 'A' (scan 0x1E) a first press gives 0x001E0001
// and its release 0xC01E0001.
LPARAM key_lparam(UINT vk, bool is_down, bool was_down, bool alt) {
  UINT scan = MapVirtualKeyA(vk, 0);
  LPARAM l = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
  if (alt) l |= 1 << 29;
  if (was_down) l |= 1 << 30;
  if (!is_down) l |= static_cast<LPARAM>(1u << 31);
  return l;
}

// Position in the string is the digit, so 0 gives ')' and 2 gives '@'; d must be 0 to 9.
char shifted_digit(int d) { return ")!@#$%^&*("[d]; }

// The character a key makes in a US layout, or 0.
int character_of(UINT vk, bool shift, bool caps, bool ctrl) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives its control code whatever Shift and Caps Lock say: Ctrl+C is 3.
    if (ctrl) return static_cast<int>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other, so both together give lower case.
    bool upper = shift != caps;
    return upper ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
  }
  // This comes before the digits and the switch, so a Ctrl combination not listed here, such as
  // Ctrl+1, makes no character.
  if (ctrl) {
    if (vk == VK_RETURN) return '\n';
    if (vk == VK_BACK) return 0x7F;
    if (vk == VK_OEM_4) return 0x1B;
    if (vk == VK_OEM_5) return 0x1C;
    if (vk == VK_OEM_6) return 0x1D;
    return 0;
  }
  if (vk >= '0' && vk <= '9') return shift ? shifted_digit(static_cast<int>(vk - '0')) : static_cast<int>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<int>('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
  }
}

void set_key(BYTE* keys, UINT vk, bool is_down) {
  if (is_down) {
    // The toggle flips only when the key was up, so auto-repeat leaves it alone. For Caps Lock the
    // byte runs 0x00, 0x81 on press, 0x01 on release, 0x80 on the next press, then 0x00.
    if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= static_cast<BYTE>(~0x80);
  }
  // A left or right modifier also updates its generic key, which is the one that character
  // translation and mouse flags test. The recursion ends after one step because a generic code
  // maps to 0 here.
  UINT generic = (vk == VK_LSHIFT || vk == VK_RSHIFT)     ? VK_SHIFT
                 : (vk == VK_LCONTROL || vk == VK_RCONTROL) ? VK_CONTROL
                 : (vk == VK_LMENU || vk == VK_RMENU)       ? VK_MENU
                                                            : 0;
  if (generic) set_key(keys, generic, is_down);
}

// Reads g_async through down, so it must be called with g_input_lock held.
WPARAM mouse_keys() {
  WPARAM k = 0;
  if (down(VK_LBUTTON)) k |= MK_LBUTTON;
  if (down(VK_RBUTTON)) k |= MK_RBUTTON;
  if (down(VK_MBUTTON)) k |= MK_MBUTTON;
  if (down(VK_SHIFT)) k |= MK_SHIFT;
  if (down(VK_CONTROL)) k |= MK_CONTROL;
  return k;
}

// Posts a mouse message to hwnd with the cursor in its client coordinates.
void post_mouse(HWND hwnd, UINT msg, POINT screen) {
  POINT p = screen;
  ScreenToClient(hwnd, &p);
  WPARAM keys;
  {
    std::lock_guard<std::mutex> g(g_input_lock);
    // The flags are read at posting time, so a caller must update g_async first if the message is
    // to show the new button state.
    keys = mouse_keys();
  }
  PostMessageA(hwnd, msg, keys, MAKELPARAM(p.x, p.y));
}

// Handles one button press at a screen point. The questions are sent and answered at once, while
// the button message itself is posted for the target's thread to fetch later.
void press(UINT down_msg, POINT pt) {
  HWND capture = GetCapture();
  HWND target = capture ? capture : WindowFromPoint(pt);
  if (!target) return;
  // A capturing window is not hit-tested; the press counts as inside its client area even when the
  // point lies elsewhere.
  LRESULT hit = capture ? HTCLIENT : SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  HWND top = GetAncestor(target, GA_ROOT);
  if (!capture && top && top != GetActiveWindow()) {
    LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, down_msg));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) activate_window(top, WA_CLICKACTIVE);
    if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
  }
  // The handlers run so far may have destroyed the target.
  if (!IsWindow(target)) return;
  SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, down_msg));
  UINT msg = down_msg;
  DWORD t = now();
  {
    WindowPtr w = find_window(target);
    // The subtraction is unsigned, so it stays right when the tick count wraps. With the 500 ms
    // limit, a second press exactly 500 ms later still counts.
    bool dbl = w && (w->cls.style & CS_DBLCLKS) && g_last_click.hwnd == target && g_last_click.message == down_msg &&
               t - g_last_click.time <= GetDoubleClickTime() &&
               std::abs(pt.x - g_last_click.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(pt.y - g_last_click.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
      msg = down_msg + 2;  // WM_xBUTTONDOWN -> WM_xBUTTONDBLCLK
      // Forgetting the click keeps a third quick press from pairing with the second: presses at 0,
      // 200 and 400 ms give down, double-click, down.
      g_last_click = LastClick{};
    } else {
      g_last_click = LastClick{target, down_msg, t, pt};
    }
  }
  // Client messages carry client coordinates; the non-client one carries the hit code and screen
  // coordinates.
  if (hit == HTCLIENT || capture) post_mouse(target, msg, pt);
  else if (msg == WM_LBUTTONDOWN) PostMessageA(target, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(pt.x, pt.y));
}

// A release is neither hit-tested nor able to activate a window; it goes straight to the capture
// window or the one under the point.
void release(UINT up_msg, POINT pt) {
  HWND capture = GetCapture();
  HWND target = capture ? capture : WindowFromPoint(pt);
  if (target) post_mouse(target, up_msg, pt);
}

}  // namespace

// Brings the queue's key table up to date with one key message. GetKeyState and TranslateMessage
// read that table, so they see a key change only after its message has passed here.
void note_key_message(ThreadQueue& q, const MSG& m) {
  if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) set_key(q.keys, m.wParam & 0xFF, true);
  if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) set_key(q.keys, m.wParam & 0xFF, false);
}

}  // namespace zq::user

using namespace zq::user;

extern "C" {

short WINAPI GetKeyState(int vk) {
  BYTE k = current_queue().keys[vk & 0xFF];
  // Mouse buttons never reach the queue's table, which only key messages change, so their state
  // comes from g_async.
  if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
    std::lock_guard<std::mutex> g(g_input_lock);
    k = g_async[vk];
  }
  // A held key sets the sign bit, so callers may test for a negative value or for 0x8000; bit 0 is
  // the toggle. Held and toggled gives 0xFF81.
  return static_cast<short>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

short WINAPI GetAsyncKeyState(int vk) {
  std::lock_guard<std::mutex> g(g_input_lock);
  return static_cast<short>((g_async[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

// The buffer must have room for 256 bytes.
BOOL WINAPI GetKeyboardState(BYTE* keys) {
  if (!keys) return FALSE;
  const BYTE* src = current_queue().keys;
  for (int i = 0; i < 256; ++i) keys[i] = src[i];
  return TRUE;
}

// Finds letters by their place in a keyboard row, as scan codes run on along it: 'E' is third in
// the top row, so 0x10 + 2 = 0x12. Letters must be upper case, as virtual keys are. Unknown keys
// and other mapping types give 0.
UINT WINAPI MapVirtualKeyA(UINT code, UINT type) {
  if (type != 0) return 0;
  // Set-1 scan codes of a US keyboard for the keys the layer knows.
  static const char* const row1 = "QWERTYUIOP";
  static const char* const row2 = "ASDFGHJKL";
  static const char* const row3 = "ZXCVBNM";
  for (int i = 0; row1[i]; ++i) if (code == static_cast<UINT>(row1[i])) return 0x10 + i;
  for (int i = 0; row2[i]; ++i) if (code == static_cast<UINT>(row2[i])) return 0x1E + i;
  for (int i = 0; row3[i]; ++i) if (code == static_cast<UINT>(row3[i])) return 0x2C + i;
  if (code >= '1' && code <= '9') return 0x02 + (code - '1');
  // Covers F1 to F10, that is 0x3B to 0x44.
  if (code >= VK_F1 && code <= VK_F1 + 9) return 0x3B + (code - VK_F1);
  switch (code) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: case VK_LCONTROL: return 0x1D;
    case VK_SHIFT: case VK_LSHIFT: return 0x2A;
    case VK_RSHIFT: return 0x36;
    case VK_MENU: case VK_LMENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    default: return 0;
  }
}

// Returns TRUE for each of the four key messages, even when no character results. The character
// message is posted with the key's own lParam.
BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    const BYTE* keys = current_queue().keys;
    // Ctrl together with Alt does not count as Ctrl, so the key then gives its ordinary character
    // instead of a control code.
    bool ctrl = (keys[VK_CONTROL] & 0x80) && !(keys[VK_MENU] & 0x80);
    int ch = character_of(msg->wParam & 0xFF, keys[VK_SHIFT] & 0x80, keys[VK_CAPITAL] & 0x01, ctrl);
    if (ch) PostMessageA(msg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch), msg->lParam);
  }
  return TRUE;
}

void WINAPI keybd_event(BYTE vk, BYTE, DWORD flags, ULONG_PTR) {
  bool is_down = !(flags & KEYEVENTF_KEYUP);
  bool was_down, alt;
  {
    std::lock_guard<std::mutex> g(g_input_lock);
    // Must be read before set_key changes the table, since it becomes the earlier-state bit of the
    // message.
    was_down = down(vk);
    set_key(g_async, vk, is_down);
    alt = down(VK_MENU);
  }
  ThreadQueue& q = current_queue();
  HWND target = q.focus ? q.focus : q.active;
  if (!target) return;
  // By now a released Alt already reads as up, so the key code is compared too; otherwise its own
  // release would go out as a plain WM_KEYUP.
  bool sys = !q.focus || alt || vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
  UINT msg = is_down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  PostMessageA(target, msg, vk, key_lparam(vk, is_down, was_down, alt && vk != VK_MENU));
}

// Applies the movement first and then the buttons, each press before its release, so one call with
// LEFTDOWN and LEFTUP makes a full click at the new position.
void WINAPI mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD, ULONG_PTR) {
  POINT pt;
  {
    std::lock_guard<std::mutex> g(g_input_lock);
    if (flags & MOUSEEVENTF_MOVE) {
      if (flags & MOUSEEVENTF_ABSOLUTE) {
        // Absolute coordinates divide the screen into 65536 steps: 32768 lands on the middle.
        g_cursor.x = static_cast<LONG>(dx * kScreenWidth / 65536);
        g_cursor.y = static_cast<LONG>(dy * kScreenHeight / 65536);
      } else {
        // The cast restores the sign of a negative movement passed as a DWORD: 0xFFFFFFFF moves by
        // -1.
        g_cursor.x += static_cast<LONG>(dx);
        g_cursor.y += static_cast<LONG>(dy);
      }
    }
    // The rest of the call works from this copy, so a handler that moves the cursor does not shift
    // the click.
    pt = g_cursor;
  }
  if (flags & MOUSEEVENTF_MOVE) {
    HWND capture = GetCapture();
    HWND target = capture ? capture : WindowFromPoint(pt);
    if (target) {
      if (!capture) {
        LRESULT hit = SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, WM_MOUSEMOVE));
      }
      if (IsWindow(target)) post_mouse(target, WM_MOUSEMOVE, pt);
    }
  }
  struct Button {
    DWORD down_flag, up_flag;
    int vk;
    UINT down_msg, up_msg;
  };
  static const Button buttons[] = {
      {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
      {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
      {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP},
  };
  for (const Button& b : buttons) {
    if (flags & b.down_flag) {
      {
        std::lock_guard<std::mutex> g(g_input_lock);
        // Set before press runs, so the posted message's key flags already include this button;
        // the release below clears it first for the same reason.
        g_async[b.vk] |= 0x80;
      }
      press(b.down_msg, pt);
    }
    if (flags & b.up_flag) {
      {
        std::lock_guard<std::mutex> g(g_input_lock);
        g_async[b.vk] &= static_cast<BYTE>(~0x80);
      }
      release(b.up_msg, pt);
    }
  }
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  std::lock_guard<std::mutex> g(g_input_lock);
  *point = g_cursor;
  return TRUE;
}

// Moves the stored cursor only and posts no WM_MOUSEMOVE.
BOOL WINAPI SetCursorPos(int x, int y) {
  {
    std::lock_guard<std::mutex> g(g_input_lock);
    g_cursor = POINT{x, y};
  }
  return TRUE;
}

UINT WINAPI GetDoubleClickTime() { return 500; }

// Counts the call and makes no sound.
BOOL WINAPI MessageBeep(UINT) {
  std::lock_guard<std::mutex> g(g_input_lock);
  ++g_beeps;
  return TRUE;
}

}  // extern "C"
