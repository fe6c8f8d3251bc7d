// Entry routines of the event loop and application life.
//
// Invariants:
// - RuntimeRun returns only after the shutdown; its result means nothing (0).
// - ApplicationQuit returns only when the quit request was refused;
//   otherwise it raises a new EndException, which ends the process quietly
//   with status 0 unless the program catches it.
// - getUserCancelled is always false: nothing lets the user cancel.
#include "base/abi/boundary.h"
#include "entry_decls.h"
#include "loader/event_loop.h"
#include "object/builtin_classes.h"
#include "object/class_lookup.h"
#include "object/exceptions.h"

namespace zq {
namespace {
void call_application_event(Object* app, const char* event, std::initializer_list<uint32_t> args) {
  if (!app) return;
  const HookRecord* h = find_event_handler(app, builtin_event(BuiltinClass::Application, event));
  if (h && h->code) abi::call_compiled(h->code, args);
}

// The Quit menu item's request: on success the loop ends after this turn.
const bool g_quit_item_installed = (set_quit_requester([] {
                                      if (request_quit()) set_quit_flag();
                                    }),
                                    true);
}  // namespace
}  // namespace zq

namespace zq::entry {

int32_t RuntimeRun() {
  run_event_loop();
  return 0;
}

void RuntimeShowModal(Object* window) {
  const LoopPollers& p = loop_pollers();
  if (!window || !p.begin_modal || !p.begin_modal(window)) return;
  struct End {
    Object* w;
    ~End() {
      if (loop_pollers().end_modal) loop_pollers().end_modal(w);
    }
  } end{window};  // also when a handler raises
  while (p.modal_still_open && p.modal_still_open(window)) run_turn();
}

void ApplicationQuit() {
  if (request_quit()) raise_new_exception(BuiltinClass::EndException);
}

void ApplicationNewDocument(Object* app) { call_application_event(app, "NewDocument", {abi::word(app)}); }

void ApplicationOpenDocument(Object* app, Object* item) {
  call_application_event(app, "OpenDocument", {abi::word(app), abi::word(item)});
}

void RuntimeBackgroundTask() { background_task_turn(); }

int32_t RuntimeTicks() { return static_cast<int32_t>(ticks_now()); }

double RuntimeMicroseconds() { return static_cast<double>(GetTickCount()) * 1000.0; }

void RuntimeBeep() { MessageBeep(0); }

bool getUserCancelled() { return false; }

}  // namespace zq::entry
