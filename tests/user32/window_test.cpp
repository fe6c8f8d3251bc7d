// Windows: the message order of creation, showing, activation, focus and
// destruction; the tree, longs, subclassing, properties, text, geometry and
// capture. Written on the Win32 API alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "recorder.h"

using namespace user32_test;

namespace {

// Creates windows of the recorder class and checks each window call in two ways: by the messages
// the windows logged and by what the query functions say afterwards. A typical test builds its
// windows, clears the log, makes one call and compares. make() remembers every handle so that
// TearDown can destroy what is left. The log and the override are shared by the whole process, so
// the fixture resets them; a handler left in place would answer for the next test's windows.
class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pump before clearing, because dispatching old messages can add to the log.
    pump();
    message_log().clear();
    recorder_override() = nullptr;
  }
  void TearDown() override {
    // Cleared first, so that a test's handler does not see the messages of the clean-up.
    recorder_override() = nullptr;
    // The list can hold nulls from refused creations and children that went with their parent;
    // IsWindow passes over both.
    for (HWND h : made)
      if (IsWindow(h)) DestroyWindow(h);
    pump();
  }
  HWND make(const char* title, DWORD style, HWND parent = nullptr, int id = 0, int x = 10, int y = 10, int w = 200,
            int h = 100) {
    HWND hwnd = make_window(title, style, x, y, w, h, parent, id);
    made.push_back(hwnd);
    return hwnd;
  }
  std::vector<HWND> made;
};

using Tagged = std::vector<std::pair<HWND, UINT>>;

// Keeps only the listed messages but pairs each with its window, so a test can check the order
// across several windows. messages_of gives no window.
Tagged log_of(std::initializer_list<UINT> only) {
  Tagged out;
  for (const Logged& l : message_log())
    if (std::find(only.begin(), only.end(), l.msg) != only.end()) out.emplace_back(l.hwnd, l.msg);
  return out;
}

TEST_F(Windows, CreationSendsItsMessagesInOrder) {
  HWND parent = make("parent", WS_OVERLAPPEDWINDOW);
  struct Case {
    const char* what;
    DWORD style;
    bool child;
    // An overlapped window gets no WM_SIZE or WM_MOVE here; they arrive when it is first shown, as
    // the activation test checks.
    std::vector<UINT> own;      // messages to the new window
    bool parent_notified;
  } cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, false,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}, false},
      {"pop-up", WS_POPUP, false, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}, false},
      {"hidden child", WS_CHILD, true, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}, true},
      {"visible child", WS_CHILD | WS_VISIBLE, true,
       {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
        WM_WINDOWPOSCHANGED},
       true},
  };
  for (const Case& c : cases) {
    // Also drops what the parent logged in the round before.
    message_log().clear();
    HWND hwnd = make(c.what, c.style, c.child ? parent : nullptr, 5);
    ASSERT_TRUE(hwnd) << c.what;
    EXPECT_EQ(messages_of(hwnd), c.own) << c.what;
    std::vector<UINT> to_parent = messages_of(parent);
    if (c.parent_notified) {
      ASSERT_EQ(to_parent, std::vector<UINT>{WM_PARENTNOTIFY}) << c.what;
      // The parent hears of the child after the child's WM_MOVE and before it shows.
      auto at = std::find_if(message_log().begin(), message_log().end(),
                             [&](const Logged& l) { return l.msg == WM_PARENTNOTIFY; });
      // The low word is the event and the high word the child's id: WM_CREATE is 1, so id 5 gives
      // 0x00050001.
      EXPECT_EQ(at->wparam, MAKEWPARAM(WM_CREATE, 5));
      EXPECT_EQ(reinterpret_cast<HWND>(at->lparam), hwnd);
      // Looks at the raw log, so nothing may come between the two, not even a message that
      // messages_of leaves out.
      EXPECT_EQ((at - 1)->msg, static_cast<UINT>(WM_MOVE));
    } else {
      EXPECT_TRUE(to_parent.empty()) << c.what;
    }
  }
}

TEST_F(Windows, CreationCanBeRefused) {
  // Answers WM_CREATE alone. For other messages handled stays false, so the 0 is ignored and
  // DefWindowProcA runs.
  recorder_override() = [](HWND, UINT msg, WPARAM, LPARAM, bool* handled) -> LRESULT {
    if (msg != WM_CREATE) return 0;
    *handled = true;
    // A result of -1 from WM_CREATE makes CreateWindowExA destroy the window and return null.
    return -1;
  };
  HWND hwnd = make("refused", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(hwnd, nullptr);
  // There is no handle to filter by, so the messages of all windows are taken.
  std::vector<UINT> seen = messages_of();
  // Guards the index below: size() is unsigned, and size() - 2 would wrap for a shorter list.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY));
  // Unknown classes and children without parents fail with their errors.
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  EXPECT_EQ(CreateWindowExA(0, recorder_class(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

TEST_F(Windows, ShowingActivatesAndSwitchingMovesFocus) {
  HWND first = make("first", WS_OVERLAPPEDWINDOW);
  HWND second = make("second", WS_OVERLAPPEDWINDOW);
  message_log().clear();
  ShowWindow(first, SW_SHOW);
  // Activation and focus happen inside the position change, between WM_WINDOWPOSCHANGING and
  // WM_WINDOWPOSCHANGED. The size and move left out at creation come last.
  std::vector<UINT> expected{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                             WM_SETFOCUS,   WM_WINDOWPOSCHANGED,  WM_SIZE,        WM_MOVE};
  EXPECT_EQ(messages_of(first), expected);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_TRUE(IsWindowVisible(first));

  message_log().clear();
  ShowWindow(second, SW_SHOW);
  // WM_ACTIVATEAPP is in the filter but not in the expected list: the application is active
  // already, so its appearance would be a failure.
  Tagged switching = log_of({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS});
  Tagged want{{first, WM_NCACTIVATE}, {first, WM_ACTIVATE},  {second, WM_NCACTIVATE},
              {second, WM_ACTIVATE}, {first, WM_KILLFOCUS}, {second, WM_SETFOCUS}};
  EXPECT_EQ(switching, want);
  // GW_HWNDNEXT is the window just below in the z-order.
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);  // in front

  // Showing again does nothing; hiding the active window activates another.
  message_log().clear();
  // ShowWindow returns whether the window was visible before the call, not whether it worked. That
  // gives true here, true for the first hide and false for the second.
  EXPECT_TRUE(ShowWindow(second, SW_SHOW));
  EXPECT_TRUE(messages_of().empty());
  EXPECT_TRUE(ShowWindow(second, SW_HIDE));
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);
  EXPECT_FALSE(ShowWindow(second, SW_HIDE));
}

TEST_F(Windows, FocusChangesOnlyWhenItMoves) {
  HWND top = make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND a = make("a", WS_CHILD | WS_VISIBLE, top, 1);
  HWND b = make("b", WS_CHILD | WS_VISIBLE, top, 2);
  SetFocus(a);
  message_log().clear();
  // SetFocus returns the window that had the focus before; here that is the same one, so no
  // message goes out.
  EXPECT_EQ(SetFocus(a), a);
  EXPECT_TRUE(message_log().empty());

  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(message_log().size(), 2u);
  EXPECT_EQ(message_log()[0].hwnd, a);
  EXPECT_EQ(message_log()[0].msg, static_cast<UINT>(WM_KILLFOCUS));
  // Each message names the other side: the loser is told who gains the focus, the gainer who lost
  // it.
  EXPECT_EQ(message_log()[0].wparam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(message_log()[1].hwnd, b);
  EXPECT_EQ(message_log()[1].msg, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(message_log()[1].wparam, reinterpret_cast<WPARAM>(a));

  // A disabled window refuses the focus; disabling the focus takes it away.
  EnableWindow(a, FALSE);
  // Null reports the refusal, and the focus stays with b.
  EXPECT_EQ(SetFocus(a), nullptr);
  EXPECT_EQ(GetFocus(), b);
  message_log().clear();
  // EnableWindow returns whether the window was disabled before, so false here is not a failure.
  EXPECT_FALSE(EnableWindow(b, FALSE));  // was enabled
  EXPECT_EQ(GetFocus(), nullptr);
  // The window is told to drop any mode, then loses the focus, and hears of its new state last.
  EXPECT_EQ(messages_of(b), (std::vector<UINT>{WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}));
  EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_DISABLED);
  EXPECT_TRUE(EnableWindow(b, TRUE));  // was disabled
  EXPECT_FALSE(GetWindowLongA(b, GWL_STYLE) & WS_DISABLED);

  // Hiding the focus window gives the focus to its parent.
  SetFocus(b);
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(Windows, DestructionGoesOwnedFirstThenParentsThenChildren) {
  // The tree: top holds c1 and c2, c1 holds g, and owned is a pop-up that belongs to top without
  // being its child.
  HWND top = make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND c1 = make("c1", WS_CHILD | WS_VISIBLE, top, 1);
  HWND g = make("g", WS_CHILD | WS_VISIBLE, c1, 3);
  HWND c2 = make("c2", WS_CHILD | WS_VISIBLE, top, 2);
  HWND owned = make("owned", WS_POPUP, top);
  // Puts the focus deep in the tree, so that its loss shows up in the order.
  SetFocus(g);
  SetPropA(c2, "data", reinterpret_cast<HANDLE>(7));
  message_log().clear();
  ASSERT_TRUE(DestroyWindow(top));
  Tagged order = log_of({WM_DESTROY, WM_NCDESTROY, WM_ACTIVATE, WM_KILLFOCUS});
  // The owned window is finished completely before top starts. WM_DESTROY then goes from parent to
  // child: top, c1, g, c2. WM_NCDESTROY goes the other way, each window after its children: g, c1,
  // c2, top.
  Tagged want{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_ACTIVATE}, {g, WM_KILLFOCUS},
              {top, WM_DESTROY},   {c1, WM_DESTROY},      {g, WM_DESTROY},    {c2, WM_DESTROY},
              {g, WM_NCDESTROY},   {c1, WM_NCDESTROY},    {c2, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(order, want);
  for (HWND h : {top, c1, g, c2, owned}) EXPECT_FALSE(IsWindow(h));
  // Properties go with their window, so the dead handle finds none.
  EXPECT_EQ(GetPropA(c2, "data"), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // Messages posted to a destroyed window are dropped.
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, top, 0, 0, PM_REMOVE));
}

// A global because the override is a plain function pointer and its lambda cannot capture the
// handle.
HWND g_victim = nullptr;
TEST_F(Windows, AWindowDestroyedUnderItsOwnHandlerFailsCleanly) {
  HWND top = make("top", WS_OVERLAPPEDWINDOW);
  g_victim = make("victim", WS_CHILD, top, 1);
  recorder_override() = [](HWND hwnd, UINT msg, WPARAM, LPARAM, bool* handled) -> LRESULT {
    if (msg != WM_USER || hwnd != g_victim) return 0;
    *handled = true;
    // Destroying the parent takes this window too, while its own handler is still running.
    DestroyWindow(GetParent(hwnd));
    // The handle is dead; every call on it fails without harm.
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(GetWindowLongA(hwnd, 0), 0);
    EXPECT_FALSE(SetPropA(hwnd, "x", nullptr));
    EXPECT_FALSE(MoveWindow(hwnd, 0, 0, 5, 5, TRUE));
    EXPECT_EQ(DefWindowProcA(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
    // The result must still reach the sender, although the window it was sent to is gone.
    return 1;
  };
  EXPECT_EQ(SendMessageA(g_victim, WM_USER, 0, 0), 1);
  EXPECT_FALSE(IsWindow(top));
}

LRESULT CALLBACK subclass_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // The property must hold the earlier procedure before any message other than WM_USER arrives,
  // since the rest is passed on to it.
  WNDPROC old = reinterpret_cast<WNDPROC>(GetPropA(hwnd, "old"));
  // Answered here without passing it on, so a result of 99 shows that the subclass is in place.
  if (msg == WM_USER) return 99;
  return CallWindowProcA(old, hwnd, msg, w, l);
}

TEST_F(Windows, LongsSubclassingAndProperties) {
  HWND hwnd = make("longs", WS_OVERLAPPEDWINDOW);
  // Extra bytes, inside the class's cbWndExtra only.
  EXPECT_EQ(SetWindowLongA(hwnd, 0, 0x1234), 0);
  EXPECT_EQ(GetWindowLongA(hwnd, 0), 0x1234);
  EXPECT_EQ(SetWindowLongA(hwnd, 4, 5), 0);
  // Zero is also a valid stored value, so only the error code can tell failure from success; it is
  // cleared first.
  SetLastError(0);
  // The class has 8 extra bytes. A LONG of 4 bytes fits at offsets 0 and 4, but at 6 it would need
  // bytes 6 to 9.
  EXPECT_EQ(GetWindowLongA(hwnd, 6), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

  // Styles through GWL_STYLE, with their notifications.
  message_log().clear();
  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  // The return value is the style before the change.
  EXPECT_EQ(SetWindowLongA(hwnd, GWL_STYLE, style | WS_VSCROLL), style);
  EXPECT_EQ(messages_of(hwnd), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL);

  // Subclassing: the old procedure comes back and still works.
  LONG old = SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG>(subclass_proc));
  EXPECT_EQ(old, reinterpret_cast<LONG>(recorder_proc));
  // subclass_proc asks for "old" in lower case and would get null if case mattered.
  SetPropA(hwnd, "OLD", reinterpret_cast<HANDLE>(old));  // names ignore case
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 99);
  message_log().clear();
  SetWindowTextA(hwnd, "through");
  // The entry is written by recorder_proc, so the message did pass through the subclass to the old
  // procedure.
  EXPECT_EQ(messages_of(hwnd), std::vector<UINT>{WM_SETTEXT});
  char buf[5];
  // Five bytes hold four characters and the terminator; the window's own text keeps its full
  // length of 7.
  EXPECT_EQ(GetWindowTextA(hwnd, buf, sizeof buf), 4);  // cut to fit
  EXPECT_STREQ(buf, "thro");
  EXPECT_EQ(GetWindowTextLengthA(hwnd), 7);

  EXPECT_EQ(RemovePropA(hwnd, "Old"), reinterpret_cast<HANDLE>(old));
  EXPECT_EQ(GetPropA(hwnd, "old"), nullptr);
  EXPECT_EQ(RemovePropA(hwnd, "old"), nullptr);
  // With the property removed, subclass_proc has no procedure to pass messages to, so the old one
  // must be back before the next message, at the latest in TearDown.
  SetWindowLongA(hwnd, GWL_WNDPROC, old);
}

TEST_F(Windows, FrameLayoutMatchesAdjustWindowRect) {
  struct Case {
    DWORD style, ex_style;
  } cases[] = {{WS_OVERLAPPEDWINDOW, 0},          {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME},
               {WS_POPUP | WS_BORDER, 0},         {WS_POPUP, WS_EX_CLIENTEDGE},
               {WS_POPUP | WS_THICKFRAME, 0},     {WS_POPUP, 0}};
  for (const Case& c : cases) {
    // The client area wanted, in screen coordinates: 200 by 100 at (100, 50). AdjustWindowRectEx
    // grows it by the frame, and a window created with the grown rectangle must give the same
    // client area back.
    RECT r{100, 50, 300, 150};
    ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, FALSE, c.ex_style));
    HWND hwnd = CreateWindowExA(c.ex_style, recorder_class(), "", c.style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    // Not created through make(), so it is added by hand for TearDown to destroy.
    made.push_back(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 200) << std::hex << c.style;
    EXPECT_EQ(client.bottom, 100) << std::hex << c.style;
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 50);
  }
}

TEST_F(Windows, MovingSendsPositionMessagesForWhatChanged) {
  // A plain pop-up has no frame, so its client area starts at its own corner, (100, 100) on the
  // screen.
  HWND top = make("top", WS_POPUP | WS_VISIBLE, nullptr, 0, 100, 100, 300, 200);
  HWND child = make("child", WS_CHILD | WS_VISIBLE, top, 1, 10, 20, 50, 40);
  message_log().clear();
  ASSERT_TRUE(MoveWindow(child, 15, 25, 60, 40, TRUE));
  // The width goes from 50 to 60, so the client area is worked out again with WM_NCCALCSIZE; both
  // WM_MOVE and WM_SIZE follow the change.
  EXPECT_EQ(messages_of(child), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED,
                                                   WM_MOVE, WM_SIZE}));
  const Logged& move = *std::find_if(message_log().begin(), message_log().end(),
                                     [](const Logged& l) { return l.msg == WM_MOVE; });
  EXPECT_EQ(move.lparam, MAKELPARAM(15, 25));  // parent client coordinates
  RECT r;
  GetWindowRect(child, &r);
  // Screen positions add the parent's origin: 100 + 15 = 115, 100 + 25 = 125, and the right edge
  // is 115 + 60 = 175.
  EXPECT_EQ(r.left, 115);
  EXPECT_EQ(r.top, 125);
  EXPECT_EQ(r.right, 175);

  // The same place again: no WM_MOVE or WM_SIZE.
  message_log().clear();
  MoveWindow(child, 15, 25, 60, 40, TRUE);
  // The pair around the change is sent even when nothing changes.
  EXPECT_EQ(messages_of(child), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
}

// Enumeration callback: out carries a pointer to the caller's vector, and returning TRUE keeps the
// enumeration going.
BOOL CALLBACK collect(HWND hwnd, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
  return TRUE;
}

TEST_F(Windows, TreeOrderAndLookUp) {
  HWND top = make("Main Window", WS_OVERLAPPEDWINDOW);
  HWND a = make("a", WS_CHILD, top, 1);
  HWND a1 = make("a1", WS_CHILD, a, 11);
  HWND b = make("b", WS_CHILD, top, 2);
  HWND popup = make("popup", WS_POPUP, top);
  // Children in creation order from the top; enumeration goes depth first.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  std::vector<HWND> all;
  EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&all));
  // a1 comes right after its parent a and before b; the pop-up is owned, not a child, and is left
  // out.
  EXPECT_EQ(all, (std::vector<HWND>{a, a1, b}));
  // The flags make the zeros for position and size count for nothing; only the z-order changes.
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);

  EXPECT_EQ(GetParent(a1), a);
  // GetParent answers with the owner for a pop-up, while IsChild below does not count it as a
  // child.
  EXPECT_EQ(GetParent(popup), top);  // a pop-up's owner
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_TRUE(IsChild(top, a1));
  EXPECT_FALSE(IsChild(top, popup));
  EXPECT_EQ(GetAncestor(a1, GA_ROOT), top);
  EXPECT_EQ(GetDlgItem(top, 2), b);
  EXPECT_EQ(GetDlgCtrlID(a1), 11);
  EXPECT_EQ(FindWindowA(nullptr, "Main Window"), top);
  // Class names are matched without regard to case.
  EXPECT_EQ(FindWindowA("zqtestrecorder", "Main Window"), top);
  EXPECT_EQ(FindWindowA("BUTTON", "Main Window"), nullptr);
  EXPECT_EQ(FindWindowExA(top, nullptr, nullptr, "a1"), nullptr);  // direct children only
  char cls[32];
  // The length does not count the terminator.
  EXPECT_EQ(GetClassNameA(a, cls, sizeof cls), 14);
  EXPECT_STREQ(cls, "ZQTestRecorder");
}

TEST_F(Windows, CaptureChangesAreAnnounced) {
  HWND top = make("top", WS_POPUP | WS_VISIBLE);
  HWND a = make("a", WS_CHILD | WS_VISIBLE, top, 1);
  HWND b = make("b", WS_CHILD | WS_VISIBLE, top, 2);
  // Starts from no capture, so that the first SetCapture has null to return.
  ReleaseCapture();
  EXPECT_EQ(SetCapture(a), nullptr);
  message_log().clear();
  EXPECT_EQ(SetCapture(b), a);
  // Only the window losing the capture is told; b hears nothing of gaining it.
  ASSERT_EQ(message_log().size(), 1u);
  EXPECT_EQ(message_log()[0].hwnd, a);
  EXPECT_EQ(message_log()[0].msg, static_cast<UINT>(WM_CAPTURECHANGED));
  EXPECT_EQ(message_log()[0].lparam, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(GetCapture(), b);
  message_log().clear();
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_EQ(message_log().size(), 1u);
  EXPECT_EQ(message_log()[0].hwnd, b);
  // No window takes over, so the new owner is given as null.
  EXPECT_EQ(message_log()[0].lparam, 0);
}

TEST_F(Windows, PointsFindTheDeepestEnabledVisibleChild) {
  // On the screen panel covers 10 to 210 both ways, inner 20 to 70, hidden 110 to 160, and
  // disabled 110 to 160 across and 20 to 70 down. The points below are chosen from these ranges.
  HWND top = make("top", WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 0, 300, 300);
  HWND panel = make("panel", WS_CHILD | WS_VISIBLE, top, 1, 10, 10, 200, 200);
  HWND inner = make("inner", WS_CHILD | WS_VISIBLE, panel, 2, 10, 10, 50, 50);
  HWND hidden = make("hidden", WS_CHILD, panel, 3, 100, 100, 50, 50);
  HWND disabled = make("disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, panel, 4, 100, 10, 50, 50);
  (void)hidden;
  (void)disabled;
  EXPECT_EQ(WindowFromPoint(POINT{25, 25}), inner);
  EXPECT_EQ(WindowFromPoint(POINT{125, 125}), panel);  // hidden child skipped
  EXPECT_EQ(WindowFromPoint(POINT{125, 25}), panel);   // disabled child: the parent answers
  EXPECT_EQ(WindowFromPoint(POINT{250, 250}), top);
  // This call takes client coordinates of panel, where inner covers 10 to 60.
  EXPECT_EQ(ChildWindowFromPoint(panel, POINT{15, 15}), inner);
  // A point outside the parent gives null, not the parent itself.
  EXPECT_EQ(ChildWindowFromPoint(panel, POINT{500, 15}), nullptr);
}

TEST_F(Windows, CloseDestroysByDefault) {
  HWND hwnd = make("closing", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  message_log().clear();
  // The default procedure turns SC_CLOSE into WM_CLOSE and that into destruction, all before
  // SendMessageA returns.
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  // The handle is dead, but here it is only compared with the logged ones.
  std::vector<UINT> seen = messages_of(hwnd);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(seen[1], static_cast<UINT>(WM_CLOSE));
}

}  // namespace
