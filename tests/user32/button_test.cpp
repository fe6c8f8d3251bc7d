// The BUTTON control: clicks by mouse, keyboard and BM_CLICK, check states of
// every style, radio groups, notifications, and a parent that destroys the
// button from its notification. Written on the Win32 API alone.
#include <gtest/gtest.h>

#include "recorder.h"

using namespace user32_test;

namespace {

// Drives BUTTON controls with mouse, keyboard and direct messages, then checks their state and
// what they tell their parent. The fixture makes a recorder window as the parent, and the tests
// place buttons in it. Mouse and keyboard input is only queued, so pump must run before a result
// is read, whereas SendMessageA acts at once. The parent's messages gather in a shared log, from
// which commands() picks the WM_COMMAND entries; a test that counts them for one step clears the
// log first.
class Button : public ::testing::Test {
 protected:
  void SetUp() override {
    pump();
    recorder_override() = nullptr;
    parent = make_window("Buttons", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    ASSERT_TRUE(parent);
    // Delivers the messages caused by creating the parent, so that clearing the log next leaves it
    // empty for the test.
    pump();
    message_log().clear();
  }
  void TearDown() override {
    recorder_override() = nullptr;
    // A test may already have destroyed the parent from a notification, so the handle is checked
    // first.
    if (IsWindow(parent)) DestroyWindow(parent);
    pump();
  }
  // The id travels in the menu parameter, as Win32 wants for child windows. A null "in" means the
  // fixture's parent.
  HWND button(const char* text, DWORD style, int id, int x = 10, int y = 10, HWND in = nullptr) {
    return CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | style, x, y, 80, 24, in ? in : parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleA(nullptr), nullptr);
  }
  // A click as the mouse gives it, at the middle of hwnd.
  static void click(HWND hwnd) {
    // GetWindowRect gives screen coordinates, which is what SetCursorPos takes. The button events
    // carry no position and act where the cursor stands.
    RECT r;
    GetWindowRect(hwnd, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    pump();
  }
  // The notifications the parent received: (id, code, control).
  std::vector<std::tuple<int, int, HWND>> commands() const {
    // WM_COMMAND packs the control id in the low word of wparam and the notification code in the
    // high word; lparam is the control's handle.
    std::vector<std::tuple<int, int, HWND>> out;
    for (const Logged& l : message_log())
      if (l.hwnd == parent && l.msg == WM_COMMAND)
        out.emplace_back(LOWORD(l.wparam), HIWORD(l.wparam), reinterpret_cast<HWND>(l.lparam));
    return out;
  }
  HWND parent = nullptr;
};

// Only the auto styles change their own check: the auto three-state box goes 0, 1, 2 and back to
// 0, and an auto radio button stays at 1. The other styles still notify but leave the check to the
// parent.
TEST_F(Button, EachStyleKeepsItsCheckAsWin32Does) {
  struct Case {
    const char* what;
    DWORD style;
    std::vector<UINT> after_clicks;  // BM_GETCHECK after each of three clicks
  } cases[] = {
      {"push", BS_PUSHBUTTON, {0, 0, 0}},
      {"default push", BS_DEFPUSHBUTTON, {0, 0, 0}},
      {"check box", BS_CHECKBOX, {0, 0, 0}},
      {"auto check box", BS_AUTOCHECKBOX, {1, 0, 1}},
      {"three-state", BS_3STATE, {0, 0, 0}},
      {"auto three-state", BS_AUTO3STATE, {1, 2, 0}},
      {"radio", BS_RADIOBUTTON, {0, 0, 0}},
      {"auto radio", BS_AUTORADIOBUTTON, {1, 1, 1}},
  };
  int id = 100;
  for (const Case& c : cases) {
    HWND b = button(c.what, c.style, ++id);
    ASSERT_TRUE(b) << c.what;
    for (size_t i = 0; i < c.after_clicks.size(); ++i) {
      // Cleared for each click, so the count below proves that one click gives exactly one
      // notification.
      message_log().clear();
      // Clicks this close together by mouse would make a double click.
      if (i == 0) click(b);
      else SendMessageA(b, BM_CLICK, 0, 0);
      EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.after_clicks[i])) << c.what << " " << i;
      auto cmds = commands();
      ASSERT_EQ(cmds.size(), 1u) << c.what;
      EXPECT_EQ(cmds[0], std::make_tuple(id, BN_CLICKED, b)) << c.what;
    }
    // After the clicks the button keeps the focus but must have given up the capture and its
    // pushed look.
    EXPECT_EQ(GetFocus(), b) << c.what;
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << c.what;
    // Every button is made at the same place, so this one must go before the next row's mouse
    // click.
    DestroyWindow(b);
  }
}

// A two-state check box takes BST_INDETERMINATE (2) as 1, a three-state one keeps 2, and push
// buttons and group boxes stay at 0.
TEST_F(Button, SetCheckIsClampedAndIgnoredWherThereIsNoCheck) {
  struct Case {
    DWORD style;
    WPARAM set;
    LRESULT got;
  } cases[] = {{BS_PUSHBUTTON, BST_CHECKED, 0},    {BS_GROUPBOX, BST_CHECKED, 0},
               {BS_CHECKBOX, BST_CHECKED, 1},      {BS_CHECKBOX, BST_INDETERMINATE, 1},
               {BS_3STATE, BST_INDETERMINATE, 2}, {BS_RADIOBUTTON, BST_CHECKED, 1}};
  for (const Case& c : cases) {
    HWND b = button("x", c.style, 7);
    SendMessageA(b, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), c.got) << std::hex << c.style;
    DestroyWindow(b);
  }
  HWND b = button("styled", BS_PUSHBUTTON, 8);
  SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // The window style also holds bits such as WS_CHILD, so only the button type bits are compared.
  EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

// WS_GROUP on a and d splits the four buttons into the groups a, b, c and d alone.
TEST_F(Button, AutoRadioButtonsUncheckTheirGroupOnly) {
  HWND a = button("a", BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
  HWND b = button("b", BS_AUTORADIOBUTTON, 2, 10, 40);
  HWND c = button("c", BS_AUTORADIOBUTTON, 3, 10, 70);
  HWND d = button("d", BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 100);
  click(a);
  click(d);
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_CHECKED);
  click(b);
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(d, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
  // Checks id 3 and clears the others in the range 1 to 3, so the check moves from b to c.
  EXPECT_TRUE(CheckRadioButton(parent, 1, 3, 3));
  EXPECT_EQ(IsDlgButtonChecked(parent, 3), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(parent, 2), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(Button, ReleasingOutsideDoesNotClickAndKeysDo) {
  HWND b = button("push", BS_PUSHBUTTON, 9);
  RECT r;
  GetWindowRect(b, &r);
  SetCursorPos(r.left + 5, r.top + 5);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  pump();
  // The capture keeps mouse messages coming to the button after the cursor has left it, so it can
  // see the release outside.
  EXPECT_EQ(GetCapture(), b);
  EXPECT_NE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  SetCursorPos(r.right + 50, r.top + 5);
  mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
  pump();
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);  // pushed only while inside
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  pump();
  // Letting go outside cancels the press: the capture ends and the parent hears nothing.
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(GetCapture(), nullptr);

  // The space bar clicks the focused button; BM_CLICK clicks any.
  SetFocus(b);
  keybd_event(VK_SPACE, 0, 0, 0);
  keybd_event(VK_SPACE, 0, KEYEVENTF_KEYUP, 0);
  pump();
  SendMessageA(b, BM_CLICK, 0, 0);
  // One click from the space bar's press and release and one from BM_CLICK; the cancelled mouse
  // press adds none.
  EXPECT_EQ(commands().size(), 2u);
}

TEST_F(Button, DoubleClicksAndFocusNotifications) {
  HWND radio = button("radio", BS_RADIOBUTTON, 1, 10, 10);
  HWND box = button("box", BS_AUTOCHECKBOX | BS_NOTIFY, 2, 10, 50);
  HWND plain = button("plain", BS_AUTOCHECKBOX, 3, 10, 90);
  // Both presses are queued before pump runs, at one spot and close together, so that the second
  // counts as a double click.
  auto double_click = [](HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    SetCursorPos(r.left + 5, r.top + 5);
    for (int i = 0; i < 2; ++i) {
      mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
      mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    }
    pump();
  };
  double_click(radio);
  auto cmds = commands();
  // A plain radio button reports double clicks even without BS_NOTIFY, but no focus changes, so
  // there are two notifications and not three.
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(std::get<1>(cmds[0]), BN_CLICKED);
  EXPECT_EQ(std::get<1>(cmds[1]), BN_DOUBLECLICKED);

  // BS_NOTIFY: focus notifications, and a double click notifies instead of toggling.
  message_log().clear();
  double_click(box);
  cmds = commands();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(std::get<1>(cmds[0]), BN_SETFOCUS);
  EXPECT_EQ(std::get<1>(cmds[1]), BN_CLICKED);
  EXPECT_EQ(std::get<1>(cmds[2]), BN_DOUBLECLICKED);
  // Only the first press toggled the box; a second toggle would have brought it back to unchecked.
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);

  // Without BS_NOTIFY the second press is a press: the box toggles twice.
  message_log().clear();
  double_click(plain);
  cmds = commands();
  ASSERT_EQ(cmds.size(), 3u);  // BN_KILLFOCUS from box, then two clicks
  EXPECT_EQ(cmds[0], std::make_tuple(2, BN_KILLFOCUS, box));
  EXPECT_EQ(std::get<1>(cmds[2]), BN_CLICKED);
  EXPECT_EQ(SendMessageA(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Button, GroupBoxesLetClicksThrough) {
  HWND group = button("group", BS_GROUPBOX, 1, 10, 10);
  MoveWindow(group, 10, 10, 200, 150, TRUE);
  // The check box is a sibling of the group box, not its child, so it is the group box that has to
  // let the mouse through.
  HWND inside = button("inside", BS_AUTOCHECKBOX, 2, 30, 40);
  EXPECT_EQ(WindowFromPoint(POINT{35, 45}), inside);
  // The point lies within the group box (10 to 210 across, 10 to 160 down) but outside the check
  // box, so the search falls through to the parent.
  EXPECT_EQ(WindowFromPoint(POINT{150, 140}), parent);
  click(inside);
  EXPECT_EQ(SendMessageA(inside, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

WNDPROC g_button_proc = nullptr;
std::vector<UINT> g_sub_log;
// Logs each message and passes it on to the procedure it replaced, without which the button would
// stop behaving as one.
LRESULT CALLBACK button_subclass(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  g_sub_log.push_back(msg);
  return CallWindowProcA(g_button_proc, hwnd, msg, w, l);
}

TEST_F(Button, ASubclassSeesTheClickSteps) {
  HWND b = button("sub", BS_AUTOCHECKBOX, 5);
  // SetWindowLongA returns the previous procedure, which button_subclass needs in order to
  // forward.
  g_button_proc = reinterpret_cast<WNDPROC>(SetWindowLongA(b, GWL_WNDPROC, reinterpret_cast<LONG>(button_subclass)));
  g_sub_log.clear();
  click(b);
  for (UINT want : {WM_LBUTTONDOWN, WM_SETFOCUS, BM_SETSTATE, WM_LBUTTONUP, BM_SETCHECK, WM_CAPTURECHANGED})
    EXPECT_NE(std::find(g_sub_log.begin(), g_sub_log.end(), want), g_sub_log.end()) << std::hex << want;
  auto setfocus = std::find(g_sub_log.begin(), g_sub_log.end(), static_cast<UINT>(WM_SETFOCUS));
  auto down = std::find(g_sub_log.begin(), g_sub_log.end(), static_cast<UINT>(WM_LBUTTONDOWN));
  // Both iterators point to the first occurrence, so this says the press reached the button before
  // the focus did.
  EXPECT_LT(down, setfocus);
}

TEST_F(Button, AParentMayDestroyEverythingFromTheNotification) {
  HWND b = button("bye", BS_AUTOCHECKBOX, 6);
  // The handler destroys the parent, and the button with it, while the button is still inside its
  // own click handling. The control must therefore cope with its window being gone when the
  // notification returns.
  recorder_override() = [](HWND hwnd, UINT msg, WPARAM w, LPARAM, bool* handled) -> LRESULT {
    if (msg != WM_COMMAND || HIWORD(w) != BN_CLICKED) return 0;
    *handled = true;
    DestroyWindow(hwnd);
    return 0;
  };
  click(b);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_FALSE(IsWindow(parent));
  SendMessageA(b, BM_CLICK, 0, 0);  // a dead handle: nothing happens
}

}  // namespace
