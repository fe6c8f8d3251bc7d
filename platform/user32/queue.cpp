// Thread message queues: posting, sending, getting, peeking, dispatching,
// quitting and waiting.
//
// Invariants: see queue.h and platform/winuser_msg.h. A queue's mutex is
// never held while a window procedure runs; messages sent from another
// thread are run by their target thread only while it is inside GetMessageA,
// PeekMessageA, a wait, or a SendMessageA of its own.
#include <chrono>
#include <map>

#include "platform/clock.h"
#include "display.h"
#include "platform/headless.h"
#include "queue.h"
#include "window.h"

namespace zq::user {
namespace {

// Keeps one queue per thread and moves messages between threads through it. Posting appends a
// message to the target's deque and notifies its condition variable; sending across threads leaves
// a shared record there and blocks until the target fills in the result. The retrieval calls loop
// over one look at the queue, an idle hook and a sleep whose predicate tests the same lists and
// flags that the producers set. Producers change that state under the queue's mutex before
// notifying, so a wakeup is not lost. The mutex is released before window procedures, timer
// procedures or the hook run, since these may call back in here.
std::mutex g_queues_lock;
std::map<DWORD, std::shared_ptr<ThreadQueue>>& queues() {
  // The map is allocated once and not deleted, so threads still running during static destruction
  // can go on using it.
  static auto* q = new std::map<DWORD, std::shared_ptr<ThreadQueue>>();
  return *q;
}
thread_local std::shared_ptr<ThreadQueue> t_queue;

std::mutex g_hook_lock;
IdleHook g_idle_hook;
thread_local bool t_in_hook = false;

bool is_key_message(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool is_mouse_message(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

bool in_range(UINT msg, UINT first, UINT last) {
  // Zero for both bounds means no filter. A reversed pair wraps round: with first 10 and last 5,
  // messages 12 and 3 pass but 7 does not.
  if (first == 0 && last == 0) return true;
  if (first <= last) return msg >= first && msg <= last;
  return msg >= first || msg <= last;
}

bool admits_window(HWND filter, HWND hwnd) {
  // A filter of -1 selects messages that have no window, such as those from PostThreadMessageA; a
  // null filter takes everything.
  if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;
  if (!filter) return true;
  return hwnd == filter || (hwnd && IsChild(filter, hwnd));
}

// Runs every message other threads have sent to this one.
void run_sent_messages(ThreadQueue& q) {
  for (;;) {
    std::shared_ptr<SentMessage> s;
    {
      std::lock_guard<std::mutex> g(q.m);
      if (q.sent.empty()) return;
      s = q.sent.front();
      // The record is popped before it runs, so a nested call made from the window procedure goes
      // on to the next record and does not repeat this one.
      q.sent.pop_front();
    }
    LRESULT result = 0;
    if (WindowPtr w = find_window(s->hwnd)) {
      // A counter, not a flag, because the procedure may itself send to another thread and run
      // further sent messages while it waits.
      ++q.in_send;
      result = call_window(s->hwnd, w->proc, s->msg, s->wparam, s->lparam);
      --q.in_send;
    }
    // result and done belong to the sender's mutex, not q.m. A window that has gone still gets an
    // answer, 0, so that its sender is released.
    std::lock_guard<std::mutex> g(s->sender->m);
    s->result = result;
    s->done = true;
    s->sender->cv.notify_all();
  }
}

MSG make_message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  MSG m{hwnd, msg, wparam, lparam, now(), {}};
  GetCursorPos(&m.pt);
  return m;
}

// One look at the queue, in retrieval order; true when *out was filled.
bool take_message(ThreadQueue& q, HWND filter, UINT first, UINT last, bool remove, MSG* out) {
  // Sent messages run first and are not returned to the caller; after them come posted messages,
  // quit, paint and timers.
  run_sent_messages(q);
  {
    std::lock_guard<std::mutex> g(q.m);
    // Cleared before the lists are searched, so a wake that arrives during the rest of this look
    // stays set and the next sleep returns at once.
    q.wake = false;
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
      if (!admits_window(filter, it->hwnd) || !in_range(it->message, first, last)) continue;
      *out = *it;
      if (remove) q.posted.erase(it);
      return true;
    }
    // Quit is a flag tested after the posted list, so posted messages that match the filter are
    // delivered first. A peek without removal leaves it set.
    if (q.quit) {
      *out = make_message(nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0);
      if (remove) q.quit = false;
      return true;
    }
  }
  // WM_PAINT is made up from the window's update region. Nothing is removed here, so it comes back
  // on later looks until the region is validated.
  if (in_range(WM_PAINT, first, last)) {
    if (HWND hwnd = window_needing_paint(q.thread, filter)) {
      *out = make_message(hwnd, WM_PAINT, 0, 0);
      return true;
    }
  }
  std::lock_guard<std::mutex> g(q.m);
  return take_timer(q, filter, first, last, remove, out);
}

void note_taken(ThreadQueue& q, const MSG& m) {
  q.message_time = m.time;
  q.message_pos = m.pt;
  if (is_key_message(m.message)) note_key_message(q, m);
}

// Anything this thread could take now, as QS_* bits.
DWORD queue_status(ThreadQueue& q) {
  DWORD status = 0;
  {
    std::lock_guard<std::mutex> g(q.m);
    for (const MSG& m : q.posted) {
      // The order of the tests matters: WM_MOUSEMOVE lies inside the mouse range and must be
      // picked out before the general mouse test.
      if (is_key_message(m.message)) status |= QS_KEY;
      else if (m.message == WM_MOUSEMOVE) status |= QS_MOUSEMOVE;
      else if (is_mouse_message(m.message)) status |= QS_MOUSEBUTTON;
      else status |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    }
    if (q.quit) status |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (!q.sent.empty()) status |= QS_SENDMESSAGE;
    if (next_timer_wait(q) == 0) status |= QS_TIMER;
  }
  if (window_needing_paint(q.thread, nullptr)) status |= QS_PAINT;
  return status;
}

// Sleeps until something may have arrived, or for at most wait_ms.
void sleep_on_queue(ThreadQueue& q, DWORD wait_ms) {
  std::unique_lock<std::mutex> lk(q.m);
  // INFINITE is the largest DWORD, so taking the smaller value also works when there is no timer
  // or no limit. A limit of 500 with a timer due in 120 sleeps for at most 120.
  DWORD timer_wait = next_timer_wait(q);
  if (timer_wait < wait_ms) wait_ms = timer_wait;
  auto ready = [&] { return q.wake || q.quit || !q.posted.empty() || !q.sent.empty(); };
  if (display::serves_this_thread()) {
    // The display thread sleeps on its X connection, pumping it.
    lk.unlock();
    display::sleep(wait_ms, [&] {
      std::lock_guard<std::mutex> g(q.m);
      return ready();
    });
    return;
  }
  if (wait_ms == INFINITE) q.cv.wait(lk, ready);
  else q.cv.wait_for(lk, std::chrono::milliseconds(wait_ms), ready);
}

BOOL post_to(const std::shared_ptr<ThreadQueue>& q, const MSG& m) {
  {
    std::lock_guard<std::mutex> g(q->m);
    q->posted.push_back(m);
  }
  q->cv.notify_all();
  return TRUE;
}

}  // namespace

std::shared_ptr<ThreadQueue> current_queue_ref() {
  if (!t_queue) {
    auto q = std::make_shared<ThreadQueue>();
    q->thread = GetCurrentThreadId();
    std::lock_guard<std::mutex> g(g_queues_lock);
    queues()[q->thread] = q;
    // The thread-local reference keeps the queue alive for its own thread, which is why
    // current_queue can hand out a plain reference.
    t_queue = q;
  }
  return t_queue;
}
ThreadQueue& current_queue() { return *current_queue_ref(); }

std::shared_ptr<ThreadQueue> queue_of(DWORD thread) {
  // The calling thread gets a queue made on demand; for another thread without one the result is
  // null, which callers must check.
  if (thread == GetCurrentThreadId()) return current_queue_ref();
  std::lock_guard<std::mutex> g(g_queues_lock);
  auto it = queues().find(thread);
  return it == queues().end() ? nullptr : it->second;
}

void wake_queue(DWORD thread) {
  auto q = queue_of(thread);
  if (!q) return;
  {
    std::lock_guard<std::mutex> g(q->m);
    q->wake = true;
  }
  q->cv.notify_all();
}

void wake_all_queues() {
  // The references are copied first, so the registry lock and a queue's mutex are not held
  // together here.
  std::vector<std::shared_ptr<ThreadQueue>> all;
  {
    std::lock_guard<std::mutex> g(g_queues_lock);
    for (auto& kv : queues()) all.push_back(kv.second);
  }
  for (auto& q : all) {
    {
      std::lock_guard<std::mutex> g(q->m);
      q->wake = true;
    }
    q->cv.notify_all();
  }
}

DWORD now() { return GetTickCount(); }

void set_idle_hook(IdleHook hook) {
  std::lock_guard<std::mutex> g(g_hook_lock);
  g_idle_hook = std::move(hook);
}

bool run_idle_hook() {
  if (t_in_hook) return false;  // the driver's own message calls do not re-enter it
  IdleHook hook;
  {
    std::lock_guard<std::mutex> g(g_hook_lock);
    // Copied so that the hook runs without g_hook_lock and may itself call set_idle_hook.
    hook = g_idle_hook;
  }
  if (!hook) return false;
  t_in_hook = true;
  bool acted = hook();
  t_in_hook = false;
  return acted;
}

void forget_window(DWORD thread, HWND hwnd) {
  auto q = queue_of(thread);
  if (!q) return;
  std::lock_guard<std::mutex> g(q->m);
  // Sent records are left in place: run_sent_messages answers them with 0 once the window can't be
  // found.
  for (auto it = q->posted.begin(); it != q->posted.end();) {
    if (it->hwnd == hwnd) it = q->posted.erase(it);
    else ++it;
  }
  for (auto it = q->timers.begin(); it != q->timers.end();) {
    if (it->hwnd == hwnd) it = q->timers.erase(it);
    else ++it;
  }
}

}  // namespace zq::user

using namespace zq::user;

extern "C" {

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The time and cursor position are stamped now, when the message is posted, not when it is
  // retrieved.
  if (!hwnd) return post_to(current_queue_ref(), make_message(nullptr, msg, wparam, lparam));
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      // The window list is copied under user_lock and walked after its release.
      tops = top_level_list();
    }
    for (HWND h : tops) PostMessageA(h, msg, wparam, lparam);
    return TRUE;
  }
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  auto q = queue_of(w->thread);
  if (!q) return FALSE;
  return post_to(q, make_message(hwnd, msg, wparam, lparam));
}

BOOL WINAPI PostThreadMessageA(DWORD thread, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto q = queue_of(thread);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return post_to(q, make_message(nullptr, msg, wparam, lparam));
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      tops = top_level_list();
    }
    for (HWND h : tops) SendMessageA(h, msg, wparam, lparam);
    return 0;
  }
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Within one thread the procedure is called directly, without touching the queue, so in_send
  // does not rise and InSendMessage does not count it.
  if (w->thread == GetCurrentThreadId()) return call_window(hwnd, w->proc, msg, wparam, lparam);

  auto target = queue_of(w->thread);
  auto me = current_queue_ref();
  if (!target) return 0;
  auto s = std::make_shared<SentMessage>();
  *s = SentMessage{hwnd, msg, wparam, lparam, 0, false, me};
  {
    std::lock_guard<std::mutex> g(target->m);
    target->sent.push_back(s);
  }
  target->cv.notify_all();
  std::unique_lock<std::mutex> lk(me->m);
  while (!s->done) {
    // Messages sent to this thread must run during the wait, or two threads sending to each other
    // would both block for good. The lock is dropped because run_sent_messages takes the same
    // mutex.
    if (!me->sent.empty()) {
      lk.unlock();
      run_sent_messages(*me);
      lk.lock();
      continue;
    }
    // The target may end without answering; look again now and then.
    me->cv.wait_for(lk, std::chrono::milliseconds(100));
    // If the window vanishes unanswered, the loop ends and result is still 0. Shared ownership
    // keeps the record valid for a target that reaches it later.
    if (!s->done && !IsWindow(hwnd)) break;
  }
  return s->result;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  ThreadQueue& q = current_queue();
  MSG m;
  // Up to three looks are made: at the queue as it stands, after pumping the display, and after
  // the idle hook reports that it did something.
  bool got = take_message(q, hwnd, first, last, remove & PM_REMOVE, &m);
  if (!got && display::serves_this_thread()) {
    display::pump();
    got = take_message(q, hwnd, first, last, remove & PM_REMOVE, &m);
  }
  if (!got && run_idle_hook()) got = take_message(q, hwnd, first, last, remove & PM_REMOVE, &m);
  if (!got) return FALSE;
  if (remove & PM_REMOVE) note_taken(q, m);
  if (msg) *msg = m;
  return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  ThreadQueue& q = current_queue();
  for (;;) {
    if (take_message(q, hwnd, first, last, true, msg)) {
      note_taken(q, *msg);
      // Gives 0 for WM_QUIT and 1 for other messages; the error paths above return -1, so a caller
      // testing only for nonzero would treat an error as a message.
      return msg->message != WM_QUIT;
    }
    if (run_idle_hook()) continue;
    sleep_on_queue(q, INFINITE);
  }
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if ((msg->message == WM_TIMER) && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    ThreadQueue& q = current_queue();
    bool known;
    {
      std::lock_guard<std::mutex> g(q.m);
      // lParam is called as a function only if this queue's timers know it; otherwise the message
      // goes on to the window procedure. The lock ends before the call, so the procedure can
      // change timers.
      known = is_timer_proc(q, proc);
    }
    if (known) {
      proc(msg->hwnd, WM_TIMER, msg->wParam, now());
      return 0;
    }
  }
  if (!msg->hwnd) return 0;
  WindowPtr w = find_window(msg->hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return call_window(msg->hwnd, w->proc, msg->message, msg->wParam, msg->lParam);
}

void WINAPI PostQuitMessage(int exit_code) {
  ThreadQueue& q = current_queue();
  {
    std::lock_guard<std::mutex> g(q.m);
    q.quit = true;
    q.quit_code = exit_code;
  }
  q.cv.notify_all();
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD wake_mask) {
  if (count != 0) {
    // Waitable kernel objects are not part of this layer yet.
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  ThreadQueue& q = current_queue();
  const DWORD start = now();
  for (;;) {
    if (queue_status(q) & wake_mask) return WAIT_OBJECT_0 + count;
    if (run_idle_hook()) continue;
    DWORD left = INFINITE;
    if (milliseconds != INFINITE) {
      // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms,
      // leaving 68 of a limit of 100.
      DWORD spent = now() - start;
      if (spent >= milliseconds) return WAIT_TIMEOUT;
      left = milliseconds - spent;
    }
    sleep_on_queue(q, left);
  }
}

BOOL WINAPI WaitMessage() {
  return MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT) != WAIT_FAILED;
}

DWORD WINAPI GetQueueStatus(UINT flags) {
  ThreadQueue& q = current_queue();
  run_sent_messages(q);
  DWORD s = queue_status(q) & flags;
  // Both halves carry the same bits; what is new since the last call is not tracked. QS_KEY alone
  // gives 0x00010001.
  return MAKELONG(s, s);
}

BOOL WINAPI InSendMessage() { return current_queue().in_send > 0; }
LONG WINAPI GetMessageTime() { return static_cast<LONG>(current_queue().message_time); }
DWORD WINAPI GetMessagePos() {
  const POINT& p = current_queue().message_pos;
  // x goes in the low word and y in the high word: (10, 20) becomes 0x0014000A.
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

}  // extern "C"

namespace platform::headless {
void advance_clock(unsigned ms) {
  // The clock must move before the wake, so that woken threads work out their timer waits from the
  // new time.
  platform::clock_advance(ms);
  zq::user::wake_all_queues();
}
}  // namespace platform::headless
