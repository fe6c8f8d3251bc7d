// Thread message queues: what each USER thread has waiting, and its input
// state (focus, active window, capture, keys as of the last message).
//
// Invariants:
// - A queue is made the first time its thread uses USER and lives as long
//   as the process (other threads may still post to it).
// - Every field is guarded by the queue's own mutex m, except the input
//   state, which only its thread reads and writes (under user_lock).
// - cv is notified whenever something is added that the thread may take:
//   a posted or sent message, the quit flag, a timer change, an update
//   region, or a move of the virtual clock.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32.h"

namespace zq::user {

struct ThreadQueue;

// A message sent by another thread, waiting to be run by this one.
struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> sender;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  DWORD due;  // virtual-clock time of the next WM_TIMER
};

struct ThreadQueue {
  DWORD thread = 0;
  std::mutex m;
  std::condition_variable cv;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quit_code = 0;
  bool wake = false;  // a reason to look again that is not in a list

  // Input state (this thread only).
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  DWORD message_time = 0;
  POINT message_pos{};
  int in_send = 0;
  BYTE keys[256] = {};  // as of the last message taken: 0x80 down, 0x01 toggled
};

// The calling thread's queue (made on first use).
ThreadQueue& current_queue();
std::shared_ptr<ThreadQueue> current_queue_ref();
// Another thread's queue, or null if that thread never used USER.
std::shared_ptr<ThreadQueue> queue_of(DWORD thread);
// Wakes every queue (the virtual clock moved).
void wake_all_queues();
// Wakes one queue after something changed that it should look at again.
void wake_queue(DWORD thread);

// The clock timers and message times follow (GetTickCount).
DWORD now();

// Timers: the first due timer matching the filter becomes a WM_TIMER (and
// is rescheduled when remove is set); milliseconds until the next due one
// (INFINITE if none). Both under q.m.
bool take_timer(ThreadQueue& q, HWND filter, UINT first, UINT last, bool remove, MSG* out);
DWORD next_timer_wait(ThreadQueue& q);
bool is_timer_proc(ThreadQueue& q, TIMERPROC proc);
// Drops a destroyed window's timers and posted messages.
void forget_window(DWORD thread, HWND hwnd);

// Painting: a window of this thread with an update region that the filter
// admits, parents before children (null when none).
HWND window_needing_paint(DWORD thread, HWND filter);

// The keyboard: updates the thread's key state as a key message is taken.
void note_key_message(ThreadQueue& q, const MSG& msg);

// Test and automation driver: called when GetMessageA would block or
// PeekMessageA finds nothing; it returns true when it did something (so
// the queue is looked at again).
using IdleHook = std::function<bool()>;
void set_idle_hook(IdleHook hook);
bool run_idle_hook();

}  // namespace zq::user
