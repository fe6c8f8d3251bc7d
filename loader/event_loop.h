// The event loop and application life: RuntimeRun's turns, the modal loop,
// the quit request, deferred calls, background tasks and the shutdown.
//
// Invariants:
// - One turn, in order: dropped objects, pending windows, one message
//   (blocking in GetMessageA only when nothing needs polling: no running
//   timer, no captured mouse, no background task; WM_QUIT sets the quit
//   flag whichever way it arrives), deferred calls, the
//   focused pane's idle work, timers, serial ports, movies, sockets, the
//   last-window check (outside MDI mode), background tasks.
// - The work of each kind belongs to its subsystem, which installs its
//   poller in LoopPollers; an absent poller is work that does not exist yet
//   (an absent window list counts as empty).
// - Without a window outside MDI mode a turn polls instead of blocking, so
//   such a program's loop ends after one turn rather than waiting forever.
// - The quit flag, once set, stays set. A quit request made while another
//   is in progress is refused.
// - Deferred calls queued while the list runs run at the next turn; the
//   list holds a reference to each object until its call has run.
// - Background tasks are due by the wrap-safe difference of 16-millisecond
//   ticks, so they keep running when the millisecond counter wraps.
// - An exception a window procedure left pending surfaces after the message
//   is dispatched, in the loop's own frame.
// - Everything runs on the first thread.
#pragma once
#include <cstdint>

#include "object/object.h"
#include "platform/win32.h"

namespace zq {

struct LoopPollers {
  void (*deliver_drops)() = nullptr;
  void (*show_pending_windows)() = nullptr;
  bool (*needs_polling)() = nullptr;            // a timer runs or a pane has the mouse
  void (*track_mouse)() = nullptr;
  bool (*preprocess_message)(MSG* msg) = nullptr;  // true: the message was taken
  void (*focused_idle)() = nullptr;
  void (*timers)() = nullptr;
  void (*serial_ports)() = nullptr;
  void (*movies)() = nullptr;
  void (*sockets)() = nullptr;
  bool (*window_list_empty)() = nullptr;
  void (*close_all_windows)() = nullptr;          // shutdown step 1
  void (*end_media)() = nullptr;                  // shutdown step 3
  bool (*some_window_cancels_close)() = nullptr;  // CancelClose of the described windows
  void (*close_described_windows)() = nullptr;
  bool (*begin_modal)(Object* window) = nullptr;  // false: nothing to show
  bool (*modal_still_open)(Object* window) = nullptr;
  void (*end_modal)(Object* window) = nullptr;     // after the modal turns
};
LoopPollers& loop_pollers();

bool quit_flag();
void set_quit_flag();
// The quit request of the Quit menu item and ApplicationQuit; true when
// every window and the application agreed and the windows were closed.
bool request_quit();

void run_turn();
// RuntimeRun: turns until the quit flag is set, then the shutdown.
void run_event_loop();

using DeferredCall = void (*)(Object* o);
void queue_deferred_call(DeferredCall call, Object* o);  // o borrowed

struct BackgroundTask {
  void (*run)(BackgroundTask* self) = nullptr;
  uint32_t interval = 10;  // 16-millisecond ticks
  uint32_t last_run = 0;
  BackgroundTask* next = nullptr;
};
void add_background_task(BackgroundTask* t);  // newest first
void remove_background_task(BackgroundTask* t);
void run_due_background_tasks();
// RuntimeBackgroundTask: the due tasks, at most once per millisecond value.
void background_task_turn();

uint32_t ticks_now();  // GetTickCount() / 16

void reset_event_loop_for_tests();

}  // namespace zq
