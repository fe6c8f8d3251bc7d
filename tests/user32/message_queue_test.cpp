// The thread message queue: posting, sending, order of retrieval, quitting,
// timers, translation and waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "recorder.h"

using namespace user32_test;

namespace {

// Checks the calling thread's message queue: what goes in by posting, timers, painting or key
// translation, and which message comes out next. The queue belongs to the thread and not to a
// window, so the fixture empties it before and after each test to keep leftovers out of the next
// one. Each test gets one hidden recorder window and an empty log. Tests with a second thread keep
// the window on the main thread, so messages sent to it have to run there while the main thread
// retrieves or waits.
class Queue : public ::testing::Test {
 protected:
  void SetUp() override {
    pump();
    MSG m;
    // pump() puts a WM_QUIT back and stops, so this loop takes out the quit and whatever lay
    // behind it.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
    message_log().clear();
    hwnd = make_window("queue", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
    ASSERT_TRUE(hwnd);
    // Drops the creation messages; the dispatch test counts on an exact log size.
    message_log().clear();
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  HWND hwnd = nullptr;
};

TEST_F(Queue, PostedMessagesComeBackInOrderAndFilters) {
  ASSERT_TRUE(PostMessageA(hwnd, WM_USER + 1, 1, 10));
  ASSERT_TRUE(PostMessageA(hwnd, WM_USER + 2, 2, 20));
  ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 3, 3, 30));  // a thread message

  MSG m{};
  // NOREMOVE leaves the message where it is.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  // A range skips what lies outside it; (HWND)-1 takes thread messages only.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
  // The queue held 1, 2, 3. This range takes 2, the next call takes 3 as the thread message, and
  // the call filtered by window finds 1, which was skipped but kept its place.
  EXPECT_EQ(m.message, WM_USER + 2u);
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_EQ(m.lParam, 20);
  EXPECT_EQ(m.hwnd, hwnd);
  ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 3u);
  EXPECT_EQ(m.hwnd, nullptr);
  ASSERT_TRUE(GetMessageA(&m, hwnd, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 1u);
  // GetMessageTime reports the time stamp of the message retrieved last.
  EXPECT_EQ(GetMessageTime(), static_cast<LONG>(m.time));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
}

TEST_F(Queue, DispatchCallsTheWindowProcedureAndReturnsItsResult) {
  PostMessageA(hwnd, WM_USER + 5, 7, 8);
  MSG m;
  ASSERT_TRUE(GetMessageA(&m, nullptr, WM_USER, WM_USER + 10));
  DispatchMessageA(&m);
  // Retrieval logs nothing; the single entry comes from the dispatch.
  ASSERT_EQ(message_log().size(), 1u);
  EXPECT_EQ(message_log()[0].msg, WM_USER + 5u);
  EXPECT_EQ(message_log()[0].wparam, 7u);
  // Sent messages are direct calls, never queued.
  SetWindowTextA(hwnd, "abc");
  EXPECT_EQ(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0), 3);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_GETTEXTLENGTH, WM_GETTEXTLENGTH, PM_REMOVE));
}

TEST_F(Queue, QuitComesAfterPostedMessagesAndCarriesTheCode) {
  // Posted first but retrieved second: quitting is a state of the queue, and WM_QUIT is made only
  // once no posted message is left.
  PostQuitMessage(42);
  PostMessageA(hwnd, WM_USER + 1, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 1u);
  // Zero is how GetMessageA reports WM_QUIT and ends a message loop.
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 42u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));  // taken once
}

TEST_F(Queue, PaintComesAfterPostedMessagesAndTimersLast) {
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  // Clears what showing the window made invalid, so the later InvalidateRect is the source of the
  // paint.
  ValidateRect(hwnd, nullptr);
  SetTimer(hwnd, 3, USER_TIMER_MINIMUM, nullptr);
  // Longer than the minimum period of 10 ms, so the timer is already due when the first message is
  // taken. Timer, paint and post are raised in the reverse of the order expected.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  InvalidateRect(hwnd, nullptr, TRUE);
  PostMessageA(hwnd, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  // Removing WM_PAINT does not clear it; it would come back until the window is validated, and the
  // timer would not get its turn.
  DispatchMessageA(&m);  // DefWindowProcA validates
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.wParam, 3u);
  KillTimer(hwnd, 3);
}

TEST_F(Queue, TimersFireOnceWhenLateAndStopWhenKilled) {
  ASSERT_EQ(SetTimer(hwnd, 9, USER_TIMER_MINIMUM, nullptr), 9u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // several periods pass
  MSG m;
  int timers = 0;
  while (PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ++timers;
  // About six periods have passed, yet a due timer is a single pending state and gives one
  // message.
  EXPECT_EQ(timers, 1);
  // GetMessageA blocks until the next one.
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.hwnd, hwnd);
  ASSERT_TRUE(KillTimer(hwnd, 9));
  // The first call removed the timer, so there is nothing left to kill.
  EXPECT_FALSE(KillTimer(hwnd, 9));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

int g_timer_calls = 0;
// A timer procedure gets no user data, so the id and the count are shared through globals.
UINT_PTR g_timer_id = 0;
void CALLBACK count_timer(HWND, UINT msg, UINT_PTR id, DWORD) {
  if (msg == WM_TIMER && id == g_timer_id) ++g_timer_calls;
}

TEST_F(Queue, TimerProceduresRunThroughDispatch) {
  g_timer_calls = 0;
  // Without a window the system picks the id, and the 0 passed in is ignored.
  g_timer_id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, count_timer);
  ASSERT_NE(g_timer_id, 0u);
  MSG m;
  ASSERT_TRUE(GetMessageA(&m, nullptr, WM_TIMER, WM_TIMER));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, g_timer_id);
  // The message has no window; DispatchMessageA calls the procedure carried in its lParam.
  DispatchMessageA(&m);
  EXPECT_EQ(g_timer_calls, 1);
  EXPECT_TRUE(KillTimer(nullptr, g_timer_id));
}

TEST_F(Queue, SendFromAnotherThreadRunsOnTheWindowThread) {
  // The override is a plain function pointer, so this lambda can capture nothing.
  recorder_override() = [](HWND, UINT msg, WPARAM w, LPARAM, bool* handled) -> LRESULT {
    if (msg != WM_USER + 7) return 0;
    *handled = true;
    return static_cast<LRESULT>(w * 2);
  };
  LRESULT result = 0;
  std::thread sender([&] {
    // Blocks until the window's thread has run the handler, so the post that follows cannot
    // overtake the result.
    result = SendMessageA(hwnd, WM_USER + 7, 21, 0);
    PostMessageA(hwnd, WM_USER + 8, 0, 0);
  });
  MSG m;
  // The sent message runs inside GetMessageA; only the posted one comes out.
  ASSERT_TRUE(GetMessageA(&m, nullptr, WM_USER + 8, WM_USER + 8));
  // Join before reading result, which the other thread writes.
  sender.join();
  // This fixture does not reset the override itself.
  recorder_override() = nullptr;
  EXPECT_EQ(result, 42);
  ASSERT_FALSE(message_log().empty());
  // WM_USER + 8 was retrieved but not dispatched, so it never reached the log.
  EXPECT_EQ(message_log().back().msg, WM_USER + 7u);
}

TEST_F(Queue, TranslateMakesCharactersFromKeyDowns) {
  // Letters come out in lower case because no Shift is held; function and arrow keys make no
  // character.
  struct Case {
    UINT vk;
    int ch;  // 0: no character
  } cases[] = {{'A', 'a'}, {'7', '7'}, {VK_RETURN, '\r'}, {VK_SPACE, ' '}, {VK_OEM_MINUS, '-'}, {VK_F1, 0}, {VK_LEFT, 0}};
  for (const Case& c : cases) {
    MSG key{hwnd, WM_KEYDOWN, c.vk, 1, 0, {}};
    EXPECT_TRUE(TranslateMessage(&key));
    MSG m;
    BOOL got = PeekMessageA(&m, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
    if (c.ch) {
      ASSERT_TRUE(got) << c.vk;
      EXPECT_EQ(m.wParam, static_cast<WPARAM>(c.ch)) << c.vk;
      EXPECT_EQ(m.hwnd, hwnd);
      // The character message takes over the lParam of the key message, here a repeat count of 1.
      EXPECT_EQ(m.lParam, 1);
    } else {
      EXPECT_FALSE(got) << c.vk;
    }
  }
  MSG up{hwnd, WM_KEYUP, 'A', 0, 0, {}};
  EXPECT_TRUE(TranslateMessage(&up));  // a key message, though it makes nothing
  MSG other{hwnd, WM_USER, 'A', 0, 0, {}};
  EXPECT_FALSE(TranslateMessage(&other));
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
}

TEST_F(Queue, MsgWaitTimesOutOrWakesForInput) {
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  std::thread poster([&] { PostMessageA(hwnd, WM_USER, 0, 0); });
  // With no handles to wait for, WAIT_OBJECT_0 plus a count of 0 means that input arrived.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), static_cast<DWORD>(WAIT_OBJECT_0));
  poster.join();
  // Waiting does not retrieve: the message is still queued, and TearDown discards it.
  EXPECT_NE(GetQueueStatus(QS_POSTMESSAGE) & QS_POSTMESSAGE, 0u);
}

TEST_F(Queue, StaleAndMadeUpHandlesFailCleanly) {
  HWND gone = make_window("gone", WS_OVERLAPPED, 0, 0, 10, 10);
  ASSERT_TRUE(DestroyWindow(gone));
  // One handle that was valid once and two that were made up must fail alike.
  for (HWND bad : {gone, reinterpret_cast<HWND>(0x12345678), reinterpret_cast<HWND>(1)}) {
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SendMessageA(bad, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);
    EXPECT_FALSE(DestroyWindow(bad));
  }
}

}  // namespace
