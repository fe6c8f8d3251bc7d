// Focus, activation, capture and enabling.
//
// Invariants: see platform/winuser_window.h.
// - SetFocus on the window that has the focus does nothing at all; else the
//   old focus hears WM_KILLFOCUS before the new one hears WM_SETFOCUS.
//   Windows that are disabled or minimized (or in such a parent) refuse it.
// - Activation: the old active window hears WM_NCACTIVATE(FALSE) and
//   WM_ACTIVATE(WA_INACTIVE); WM_ACTIVATEAPP goes to the thread's top-level
//   windows when the thread gains or loses activation; the new window comes
//   to the front and hears WM_NCACTIVATE(TRUE) and WM_ACTIVATE; if the focus
//   is then not inside it, it takes the focus.
// - Disabling a window takes the focus and the capture from it.
#include <algorithm>

#include "queue.h"
#include "window.h"

namespace zq::user {
namespace {

// Moves activation, focus and capture between windows; these live in the ThreadQueue, while the
// foreground window is one global for the process. SetFocus() first activates the root of its
// target, and activate_window() calls SetFocus() when the focus lies outside the new window, so
// each can run inside the other. Messages go out in the middle of these changes, and a handler may
// move the state again or destroy a window. That is why handles and queue fields are checked again
// between steps.
HWND g_foreground = nullptr;

// Climbs from the window to the first one that is not a child; a disabled or minimized window on
// the way refuses. So does a handle that is not found.
bool refuses_focus(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  std::lock_guard<std::recursive_mutex> g(user_lock());
  while (w) {
    if (w->style & (WS_DISABLED | WS_MINIMIZE)) return true;
    if (!(w->style & WS_CHILD) || !w->parent) return false;
    w = find_window(w->parent);
  }
  return true;
}

void tell_app(DWORD thread, BOOL active, HWND except) {
  std::vector<HWND> tops;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    // The copy lets the messages go out without the lock held. Each handle is looked up again
    // below, since an earlier handler may have destroyed its window.
    tops = top_level_list();
  }
  for (HWND t : tops) {
    WindowPtr w = find_window(t);
    if (w && w->thread == thread && t != except) SendMessageA(t, WM_ACTIVATEAPP, active, 0);
  }
}

}  // namespace

HWND activate_window(HWND hwnd, WORD state) {
  ThreadQueue& q = current_queue();
  HWND old = q.active;
  if (old == hwnd) return old;
  if (old && IsWindow(old)) {
    // q.active still names the old window here, so its handlers see themselves as active while
    // they are told.
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(hwnd));
  }
  if (!hwnd) {
    q.active = nullptr;
    if (g_foreground == old) g_foreground = nullptr;
    if (old) tell_app(q.thread, FALSE, nullptr);
    if (q.focus) {
      HWND f = q.focus;
      // Cleared before the message, so GetFocus() inside the handler already returns null.
      q.focus = nullptr;
      if (IsWindow(f)) SendMessageA(f, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  q.active = hwnd;
  g_foreground = hwnd;
  bring_to_front(hwnd);
  // A switch between two windows of the same thread has a non-null old and sends no
  // WM_ACTIVATEAPP.
  if (!old) tell_app(q.thread, TRUE, nullptr);
  // A WM_ACTIVATEAPP handler may have destroyed the window or activated another, and the messages
  // below would then be untrue.
  if (!IsWindow(hwnd) || q.active != hwnd) return old;
  SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
  SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(state, IsIconic(hwnd)), reinterpret_cast<LPARAM>(old));
  if (q.active == hwnd && IsWindow(hwnd)) {
    // A WM_ACTIVATE handler may already have put the focus on a child; a focus inside the window
    // is left there.
    if (!q.focus || GetAncestor(q.focus, GA_ROOT) != hwnd) {
      if (!IsIconic(hwnd)) SetFocus(hwnd);
    }
  }
  return old;
}

// Picks a successor for hwnd: its owner if that is visible and enabled, else the frontmost such
// top-level window of this thread. With neither, next stays null and activate_window() deactivates
// the thread.
void activate_other(HWND hwnd) {
  HWND next = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    WindowPtr w = find_window(hwnd);
    DWORD thread = GetCurrentThreadId();
    if (w && w->owner) {
      WindowPtr o = find_window(w->owner);
      if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) next = w->owner;
    }
    if (!next) {
      for (HWND t : top_level_list()) {
        WindowPtr o = find_window(t);
        if (t != hwnd && o && o->thread == thread && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED) &&
            o->life == Life::alive) {
          next = t;
          break;
        }
      }
    }
  }
  // Called after the lock is released, because activation sends messages.
  activate_window(next, WA_ACTIVE);
}

}  // namespace zq::user

using namespace zq::user;

extern "C" {

HWND WINAPI SetFocus(HWND hwnd) {
  ThreadQueue& q = current_queue();
  HWND old = q.focus;
  if (!hwnd) {
    q.focus = nullptr;
    if (old && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->thread != q.thread) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (hwnd == old) return old;
  if (refuses_focus(hwnd)) return nullptr;
  HWND root = GetAncestor(hwnd, GA_ROOT);
  if (root && root != q.active) {
    activate_window(root, WA_ACTIVE);
    if (q.focus == hwnd) return old;
    if (!IsWindow(hwnd)) return nullptr;
    // Activation may have moved the focus, so the loser is read anew. Focusing a child of an
    // inactive dialog can first give the focus to the dialog, which must then hear WM_KILLFOCUS.
    old = q.focus;
    if (old == hwnd) return old;
  }
  q.focus = hwnd;
  if (old && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may have set the focus elsewhere; WM_SETFOCUS would then reach a
  // window that does not have it.
  if (q.focus == hwnd && IsWindow(hwnd)) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WINAPI GetFocus() { return current_queue().focus; }

HWND WINAPI SetActiveWindow(HWND hwnd) {
  if (hwnd) {
    WindowPtr w = find_window(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (w->style & WS_CHILD) hwnd = GetAncestor(hwnd, GA_ROOT);
  }
  return activate_window(hwnd, WA_ACTIVE);
}

HWND WINAPI GetActiveWindow() { return current_queue().active; }
// g_foreground can outlive its window, so the handle is tested on each call.
HWND WINAPI GetForegroundWindow() { return IsWindow(g_foreground) ? g_foreground : nullptr; }

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) return FALSE;
  activate_window(GetAncestor(hwnd, GA_ROOT), WA_ACTIVE);
  return TRUE;
}

HWND WINAPI SetCapture(HWND hwnd) {
  ThreadQueue& q = current_queue();
  HWND old = q.capture;
  if (hwnd && !IsWindow(hwnd)) return old;
  // Stored before the old holder is told, so GetCapture() in its handler gives the new one.
  // Capturing again with the same window sends nothing.
  q.capture = hwnd;
  if (old && old != hwnd && IsWindow(old))
    SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL WINAPI ReleaseCapture() {
  ThreadQueue& q = current_queue();
  HWND old = q.capture;
  q.capture = nullptr;
  if (old && IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WINAPI GetCapture() { return current_queue().capture; }

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool was_disabled;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    was_disabled = w->style & WS_DISABLED;
    if (enable && was_disabled) w->style &= ~WS_DISABLED;
  }
  if (enable && was_disabled) {
    SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !was_disabled) {
    // Sent while the window still counts as enabled; the bit is set afterwards, and focus and
    // capture are dropped before WM_ENABLE.
    SendMessageA(hwnd, WM_CANCELMODE, 0, 0);
    {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      w->style |= WS_DISABLED;
    }
    HWND focus = GetFocus();
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
    HWND capture = GetCapture();
    if (capture && (capture == hwnd || IsChild(hwnd, capture))) ReleaseCapture();
    SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
  }
  // The result is the earlier state, so FALSE also comes back for a window that was enabled.
  return was_disabled;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  return w && !(w->style & WS_DISABLED);
}

}  // extern "C"
