// The event loop and application life: see event_loop.h.
#include "loader/event_loop.h"

#include <utility>
#include <vector>

#include "base/abi/boundary.h"
#include "base/exit_list.h"
#include "object/builtin_classes.h"
#include "object/class_lookup.h"
#include "object/object_handle.h"
#include "loader/project_settings.h"
#include "loader/runtime_init.h"

namespace zq {

namespace {

struct LoopState {
  bool quit = false;
  bool quitting = false;
  std::vector<std::pair<DeferredCall, ObjectHandle>> deferred;
  BackgroundTask* tasks = nullptr;
  DWORD last_background_ms = 0;
  bool background_ran = false;
};

LoopState& state() {
  static LoopState& s = *new LoopState();  // lives until the process ends
  return s;
}

constexpr uint32_t kTickMask = 0x0FFFFFFFu;  // GetTickCount() / 16 has 28 bits

// An exception that a window procedure had to leave pending surfaces here.
void surface_pending_exception() {
  if (abi::exception_pending()) throw abi::LanguageUnwind{abi::take_pending_exception()};
}

void dispatch(MSG* msg) {
  const LoopPollers& p = loop_pollers();
  if (p.track_mouse) p.track_mouse();
  if (!(p.preprocess_message && p.preprocess_message(msg))) {
    TranslateMessage(msg);
    DispatchMessageA(msg);
  }
  surface_pending_exception();
}

bool windowless() {
  const LoopPollers& p = loop_pollers();
  bool no_windows = !p.window_list_empty || p.window_list_empty();
  return no_windows && !app_settings().mdi;
}

void run_deferred_calls() {
  // Detached first: calls queued by these calls run at the next turn.
  auto calls = std::exchange(state().deferred, {});
  for (auto& [call, object] : calls) call(object.get());
}

}  // namespace

LoopPollers& loop_pollers() {
  static LoopPollers p;
  return p;
}

bool quit_flag() { return state().quit; }
void set_quit_flag() { state().quit = true; }

uint32_t ticks_now() { return GetTickCount() / 16; }

bool request_quit() {
  LoopState& s = state();
  if (s.quitting) return false;
  s.quitting = true;
  struct Clear {
    ~Clear() { state().quitting = false; }
  } clear;  // also when a handler raises
  const LoopPollers& p = loop_pollers();
  if (p.some_window_cancels_close && p.some_window_cancels_close()) return false;
  if (Object* app = application_object()) {
    const HookRecord* h = find_event_handler(app, builtin_event(BuiltinClass::Application, "Close"));
    if (h && h->code) abi::call_compiled(h->code, {abi::word(app)});
  }
  if (p.close_described_windows) p.close_described_windows();
  return true;
}

void queue_deferred_call(DeferredCall call, Object* o) {
  state().deferred.emplace_back(call, ObjectHandle::adopt(o));
}

void add_background_task(BackgroundTask* t) {
  t->next = state().tasks;
  state().tasks = t;
}

void remove_background_task(BackgroundTask* t) {
  for (BackgroundTask** p = &state().tasks; *p; p = &(*p)->next) {
    if (*p == t) {
      *p = t->next;
      t->next = nullptr;
      return;
    }
  }
}

void run_due_background_tasks() {
  // A task may remove itself (or others) while it runs: walk by the list,
  // re-reading the successor after each run only if the task is still listed.
  BackgroundTask* t = state().tasks;
  while (t) {
    BackgroundTask* next = t->next;
    if (((ticks_now() - t->last_run) & kTickMask) >= t->interval) {
      t->run(t);
      t->last_run = ticks_now();
      bool listed = false;
      for (BackgroundTask* q = state().tasks; q; q = q->next) listed |= (q == t);
      if (listed) next = t->next;
    }
    t = next;
  }
}

void background_task_turn() {
  LoopState& s = state();
  DWORD now = GetTickCount();
  if (s.background_ran && now == s.last_background_ms) return;
  s.background_ran = true;
  s.last_background_ms = now;
  run_due_background_tasks();
  s.last_background_ms = GetTickCount();
}

void run_turn() {
  const LoopPollers& p = loop_pollers();
  if (p.deliver_drops) p.deliver_drops();
  if (p.show_pending_windows) p.show_pending_windows();

  MSG msg{};
  // Without a window outside MDI mode nothing may ever post a message: this
  // turn only polls, and its end sets the quit flag instead of blocking forever.
  bool poll = state().tasks || (p.needs_polling && p.needs_polling()) || windowless();
  if (poll) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) set_quit_flag();
      else dispatch(&msg);
    }
  } else if (GetMessageA(&msg, nullptr, 0, 0) == 0) {
    set_quit_flag();
  } else {
    dispatch(&msg);
  }

  run_deferred_calls();
  if (p.focused_idle) p.focused_idle();
  if (p.timers) p.timers();
  if (p.serial_ports) p.serial_ports();
  if (p.movies) p.movies();
  if (p.sockets) p.sockets();
  if (windowless()) set_quit_flag();
  run_due_background_tasks();
}

void run_event_loop() {
  while (!quit_flag()) run_turn();
  const LoopPollers& p = loop_pollers();
  if (p.close_all_windows) p.close_all_windows();
  OleUninitialize();
  if (p.end_media) p.end_media();
  destroy_exit_list();
}

void reset_event_loop_for_tests() {
  LoopState& s = state();
  s.quit = s.quitting = false;
  s.deferred.clear();
  s.tasks = nullptr;
  s.background_ran = false;
  loop_pollers() = LoopPollers{};
}

}  // namespace zq
