// The event loop's turn order, its blocking, deferred calls, background
// tasks, the quit request, the modal loop and the shutdown, with pollers
// that record what ran.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/abi/boundary.h"
#include "base/exit_list.h"
#include "entry_decls.h"
#include "loader/entry_table.h"
#include "loader/event_loop.h"
#include "object/builtin_classes.h"
#include "object/exceptions.h"
#include "object/object_handle.h"
#include "object/object_lifecycle.h"
#include "platform/headless.h"
#include "platform/win32.h"

namespace {

using namespace zq;

// Replaces the loop's pollers with ones that append their name to g_trace, so the order of a turn
// becomes a string to compare. SetUp resets the loop, empties the message queue and installs the
// pollers; single tests then add needs_polling or the modal pollers. A turn with windows open
// waits for a message, so each test posts one, or asks for polling, before running such a turn;
// otherwise it would hang instead of failing.
std::string g_trace;
bool g_windows = true;     // the fake window list is not empty
bool g_cancel = false;     // CancelClose answers
int g_modal_turns = 0;

void note(const char* what) { g_trace += what, g_trace += ' '; }

class EventLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_event_loop_for_tests();
    g_trace.clear();
    g_windows = true;
    g_cancel = false;
    MSG m;
    // A message left by an earlier test would be taken by this test's first turn. The modal test
    // leaves one: its last question posts a message that no turn follows.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    LoopPollers& p = loop_pollers();
    p.deliver_drops = [] { note("drops"); };
    p.show_pending_windows = [] { note("show"); };
    p.track_mouse = [] { note("mouse"); };
    p.preprocess_message = [](MSG*) {
      note("keys");
      return false;
    };
    p.focused_idle = [] { note("idle"); };
    p.timers = [] { note("timers"); };
    p.serial_ports = [] { note("serial"); };
    p.movies = [] { note("movies"); };
    p.sockets = [] { note("sockets"); };
    p.window_list_empty = [] {
      note("windows");
      return !g_windows;
    };
    p.close_all_windows = [] { note("close-all"); };
    p.end_media = [] { note("media"); };
    // Asks to quit from inside the question itself. If the nested request were not refused, it
    // would call this poller again without end.
    p.some_window_cancels_close = [] {
      note("cancel-close");
      if (request_quit()) note("inner-quit-granted");  // a second request while one runs
      return g_cancel;
    };
    p.close_described_windows = [] { note("close-described"); };
  }
  void TearDown() override { reset_event_loop_for_tests(); }
};

TEST_F(EventLoop, ATurnRunsItsStepsInOrder) {
  queue_deferred_call([](Object*) { note("deferred"); }, nullptr);
  PostMessageA(nullptr, WM_USER, 0, 0);
  run_turn();
  // The window list is asked first whether the turn may block.
  EXPECT_EQ(g_trace, "drops show windows mouse keys deferred idle timers serial movies sockets windows ");
  // The second "windows" in the trace is the question that decides about quitting; the list is not
  // empty, so the flag stays clear.
  EXPECT_FALSE(quit_flag());
}

TEST_F(EventLoop, WmQuitEndsTheLoopAndTheShutdownRunsInOrder) {
  // Static, so that the entry outlives the test body should the list still hold its address.
  static ExitListEntry entry{[](ExitListEntry*) { note("exit-list"); }};
  exit_list_add(&entry);
  PostQuitMessage(0);
  EXPECT_EQ(entry::RuntimeRun(), 0);
  EXPECT_TRUE(quit_flag());
  EXPECT_NE(g_trace.find("drops show windows idle"), std::string::npos) << "WM_QUIT is not dispatched: " << g_trace;
  // Compared up to the end of the trace, so nothing may run after the exit list. Without
  // "close-all", substr throws and the test fails.
  EXPECT_EQ(g_trace.substr(g_trace.find("close-all")), "close-all media exit-list ");
}

TEST_F(EventLoop, TheLastWindowClosingEndsTheLoopAfterThatTurn) {
  PostMessageA(nullptr, WM_USER, 0, 0);
  run_turn();
  EXPECT_FALSE(quit_flag());
  g_windows = false;
  PostMessageA(nullptr, WM_USER, 0, 0);
  run_turn();
  EXPECT_TRUE(quit_flag());
  // Without windows a turn never blocks: an empty queue is simply polled.
  run_turn();
}

TEST_F(EventLoop, PollingTurnsDoNotWaitForAMessage) {
  loop_pollers().needs_polling = [] { return true; };
  run_turn();  // returns with an empty queue
  EXPECT_EQ(g_trace.find("mouse"), std::string::npos) << "nothing was dispatched";
  PostQuitMessage(0);
  // PeekMessageA does not signal WM_QUIT by its return value as GetMessageA does, so the loop has
  // to look at the message itself.
  run_turn();
  EXPECT_TRUE(quit_flag()) << "WM_QUIT taken by PeekMessageA still quits";
}

TEST_F(EventLoop, DeferredCallsQueuedWhileTheListRunsRunAtTheNextTurn) {
  ObjectHandle o = ObjectHandle::take(create_instance(builtin_class(BuiltinClass::RuntimeException)));
  queue_deferred_call(
      [](Object* self) {
        note("first");
        queue_deferred_call([](Object*) { note("second"); }, self);
      },
      o.get());
  // One reference is o's own, the other the queued call's.
  EXPECT_EQ(o->refcount, 2) << "the list holds the object";
  loop_pollers().needs_polling = [] { return true; };
  g_trace.clear();
  run_turn();
  EXPECT_NE(g_trace.find("first"), std::string::npos);
  // The nested call was queued while the list was running; running it in the same turn would let a
  // call that requeues itself keep the turn from ending.
  EXPECT_EQ(g_trace.find("second"), std::string::npos);
  run_turn();
  EXPECT_NE(g_trace.find("second"), std::string::npos);
  EXPECT_EQ(o->refcount, 1) << "released once called";
}

// Global because run is a plain function pointer, and its lambda can capture nothing.
int g_task_runs = 0;

TEST_F(EventLoop, BackgroundTasksRunWhenDueAlsoAcrossTheTickWrap) {
  BackgroundTask t;
  t.run = [](BackgroundTask*) { ++g_task_runs; };
  t.last_run = ticks_now();
  add_background_task(&t);
  g_task_runs = 0;
  run_due_background_tasks();
  EXPECT_EQ(g_task_runs, 0) << "not due yet";
  // A tick is 16 ms, so 160 ms make the 10 ticks.
  platform::headless::advance_clock(160);
  run_due_background_tasks();
  EXPECT_EQ(g_task_runs, 1) << "due after 10 ticks";
  // Last run 16 ticks before the counter wrapped around to now.
  t.last_run = (ticks_now() + 0x0FFFFFF0u) & 0x0FFFFFFFu;
  run_due_background_tasks();
  EXPECT_EQ(g_task_runs, 2) << "a wrapped counter does not stop the tasks";
  // RuntimeBackgroundTask works at most once per millisecond value.
  platform::headless::advance_clock(1000);
  // 1000 ms are at least 62 ticks, so the task is due again, and the two calls together add one
  // run.
  entry::RuntimeBackgroundTask();
  entry::RuntimeBackgroundTask();
  EXPECT_EQ(g_task_runs, 3);
  // The task lives on this stack frame, so it must leave the list before the test returns.
  remove_background_task(&t);
}

TEST_F(EventLoop, QuitRequests) {
  struct Case {
    bool cancel;
    bool granted;
    const char* trace;
  } cases[] = {
      {true, false, "cancel-close "},
      {false, true, "cancel-close close-described "},
  };
  for (const Case& c : cases) {
    g_trace.clear();
    g_cancel = c.cancel;
    // A cancelled request stops after the question and closes nothing. The second case also shows
    // that the refusal leaves no request marked as running.
    EXPECT_EQ(request_quit(), c.granted);
    EXPECT_EQ(g_trace, c.trace) << "the inner request during CancelClose is refused";
  }
}

// Returns null when f returns normally. The handle adopts the exception's reference and releases
// it once the class has been read.
ClassRecord* raised_class(void (*f)()) {
  try {
    f();
  } catch (const zq::abi::LanguageUnwind& u) {
    return ObjectHandle::take(u.exception)->cls;
  }
  return nullptr;
}

TEST_F(EventLoop, ApplicationQuitRaisesEndExceptionOnlyWhenGranted) {
  register_builtin_classes();
  g_cancel = true;
  EXPECT_EQ(raised_class([] { entry::ApplicationQuit(); }), nullptr);
  g_cancel = false;
  EXPECT_EQ(raised_class([] { entry::ApplicationQuit(); }), builtin_class(BuiltinClass::EndException));
}

TEST_F(EventLoop, ModalLoopRunsTurnsWhileItsWindowIsOpen) {
  // An exception object serves as the window, since the modal pollers below ignore their argument.
  ObjectHandle w = ObjectHandle::take(create_instance(builtin_class(BuiltinClass::RuntimeException)));
  loop_pollers().begin_modal = [](Object*) { return true; };
  loop_pollers().modal_still_open = [](Object*) {
    // Gives the turn that follows a message, so it does not block.
    PostMessageA(nullptr, WM_USER, 0, 0);
    return ++g_modal_turns <= 3;
  };
  g_modal_turns = 0;
  g_trace.clear();
  entry::RuntimeShowModal(w.get());
  // The question comes before each turn: yes for 1 to 3, no at 4, hence four questions and three
  // turns.
  EXPECT_EQ(g_modal_turns, 4);
  size_t turns = 0;
  // "drops" is the first step of a turn, so its occurrences count the turns.
  for (size_t at = 0; (at = g_trace.find("drops", at)) != std::string::npos; ++at) ++turns;
  EXPECT_EQ(turns, 3u);
  entry::RuntimeShowModal(nullptr);  // nil: nothing
}

TEST_F(EventLoop, TimeServicesThroughTheEntryTable) {
  DWORD ms = GetTickCount();
  auto ticks = static_cast<int32_t>(zq::abi::call_compiled(find_entry_linear("RuntimeTicks")));
  // The clock may move during the call, so the result is held between a reading before and one
  // after.
  EXPECT_GE(ticks, static_cast<int32_t>(ms / 16));
  EXPECT_LE(ticks, static_cast<int32_t>(GetTickCount() / 16));
  double us = zq::abi::call_compiled_f64(find_entry_linear("RuntimeMicroseconds"));
  EXPECT_EQ(std::fmod(us, 1000.0), 0.0);
  // Multiplied as a double: in 32 bits the product would overflow after about 71 minutes.
  EXPECT_GE(us, ms * 1000.0);
  EXPECT_FALSE(zq::abi::call_compiled_bool(find_entry_linear("getUserCancelled")));
}

}  // namespace
