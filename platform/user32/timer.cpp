// Timers: SetTimer, KillTimer and the WM_TIMER messages made from them.
//
// Invariants:
// - A timer belongs to the queue of the thread that set it (a window's
//   timer, to its window's thread) and is named by (hwnd, id); setting it
//   again replaces it. Timers without a window get ids of their own.
// - A due timer yields one WM_TIMER however late it is; taking it schedules
//   the next one a full period after the time it was taken.
// - The period is clamped to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM.
#include "queue.h"
#include "window.h"

namespace zq::user {
namespace {

// Wrap-safe "a is at or after b" on the 32-bit millisecond clock.
bool reached(DWORD t, DWORD due) { return static_cast<int32_t>(t - due) >= 0; }

bool admits(HWND filter, HWND hwnd) {
  if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;
  return !filter || filter == hwnd || (hwnd && IsChild(filter, hwnd));
}

}  // namespace

bool take_timer(ThreadQueue& q, HWND filter, UINT first, UINT last, bool remove, MSG* out) {
  bool wanted = (first == 0 && last == 0) || (first <= last ? (WM_TIMER >= first && WM_TIMER <= last)
                                                            : (WM_TIMER >= first || WM_TIMER <= last));
  if (!wanted) return false;
  DWORD t = now();
  for (Timer& timer : q.timers) {
    if (!reached(t, timer.due) || !admits(filter, timer.hwnd)) continue;
    *out = MSG{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), t, {}};
    GetCursorPos(&out->pt);
    if (remove) timer.due = t + timer.elapse;
    return true;
  }
  return false;
}

DWORD next_timer_wait(ThreadQueue& q) {
  DWORD t = now();
  DWORD best = INFINITE;
  for (const Timer& timer : q.timers) {
    if (reached(t, timer.due)) return 0;
    DWORD wait = timer.due - t;
    if (wait < best) best = wait;
  }
  return best;
}

bool is_timer_proc(ThreadQueue& q, TIMERPROC proc) {
  for (const Timer& timer : q.timers)
    if (timer.proc == proc) return true;
  return false;
}

}  // namespace zq::user

using namespace zq::user;

extern "C" UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<ThreadQueue> q;
  if (hwnd) {
    WindowPtr w = find_window(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (w->thread != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
    q = queue_of(w->thread);
  } else {
    q = current_queue_ref();
  }
  if (elapse < USER_TIMER_MINIMUM) elapse = USER_TIMER_MINIMUM;
  if (elapse > USER_TIMER_MAXIMUM) elapse = USER_TIMER_MAXIMUM;
  {
    std::lock_guard<std::mutex> g(q->m);
    if (!hwnd) {
      // A timer without a window: replace the one named id, else a new id.
      bool found = false;
      for (const Timer& t : q->timers) found |= (!t.hwnd && t.id == id && id != 0);
      if (!found) {
        static UINT_PTR next_id = 1;
        for (;;) {
          id = next_id++;
          if (next_id > 0x7FFF) next_id = 1;
          bool used = false;
          for (const Timer& t : q->timers) used |= (!t.hwnd && t.id == id);
          if (!used) break;
        }
      }
    }
    Timer timer{hwnd, id, elapse, proc, now() + elapse};
    bool replaced = false;
    for (Timer& t : q->timers) {
      if (t.hwnd == hwnd && t.id == id) {
        t = timer;
        replaced = true;
      }
    }
    if (!replaced) q->timers.push_back(timer);
    q->wake = true;
  }
  q->cv.notify_all();
  return hwnd ? (id ? id : 1) : id;
}

extern "C" BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<ThreadQueue> q;
  if (hwnd) {
    WindowPtr w = find_window(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    q = queue_of(w->thread);
  } else {
    q = current_queue_ref();
  }
  std::lock_guard<std::mutex> g(q->m);
  for (auto it = q->timers.begin(); it != q->timers.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id) {
      q->timers.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
