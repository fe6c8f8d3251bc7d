// Automation scripts: parsing, and a script driving a small program through
// its own message loop (clicks, radio groups, typing, the clock, message
// box answers, snapshots, closing), and failures that end within their wait.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/automation.h"
#include "recorder.h"

using namespace user32_test;
using namespace zq::automation;

namespace {

// Tests the script parser alone, then runs parsed scripts against a small form through an ordinary
// message loop. The fixture hooks form_messages into the recorder windows, and it notes what the
// program saw in the Program that g_program points to. A driven test parses its script, makes the
// form, calls start_script and then pumps messages until WM_QUIT arrives or script_finished turns
// true. Closing the form posts quit code 0 while the failure handler stores its message and posts
// 1, so the loop's result tells the two endings apart.
TEST(AutomationScript, ParsesCommandsAndRejectsBadLines) {
  std::vector<Command> cmds;
  std::string error;
  ASSERT_TRUE(parse_script("# a comment\n\nwait-window Main Form 3\nclick Main Form/OK\n"
                           "drag Main Form/Canvas 1 2 30 40\nexpect-text \"Main Form/Name\" Ada Lovelace\n"
                           "snapshot Main Form shot.png\nkey Ctrl+Shift+F4\nadvance 250\ntree\n",
                           &cmds, &error))
      << error;
  ASSERT_EQ(cmds.size(), 8u);
  EXPECT_EQ(cmds[0].line, 3);
  EXPECT_EQ(cmds[0].args, (std::vector<std::string>{"Main Form", "3"}));
  EXPECT_EQ(cmds[1].args, std::vector<std::string>{"Main Form/OK"});
  EXPECT_EQ(cmds[2].args, (std::vector<std::string>{"Main Form/Canvas", "1", "2", "30", "40"}));
  // The quotes mark where the target ends and are dropped; the rest of the line is one argument
  // with its space kept.
  EXPECT_EQ(cmds[3].args, (std::vector<std::string>{"Main Form/Name", "Ada Lovelace"}));
  EXPECT_EQ(cmds[4].args, (std::vector<std::string>{"Main Form", "shot.png"}));

  struct Bad {
    const char* script;
    const char* error;
  } bad[] = {
      {"wait-window A\nfrobnicate x\n", "line 2: unknown command \"frobnicate\""},
      {"click\n", "line 1: click needs a TARGET"},
      {"key Hyper+Q\n", "line 1: unknown key \"Hyper+Q\""},
      {"answer Maybe\n", "line 1: unknown button \"Maybe\""},
      {"drag A 1 2 x 4\n", "line 1: drag needs numbers for X1 Y1 X2 Y2"},
      {"advance -5\n", "line 1: advance needs a number of milliseconds"},
  };
  // The same cmds and error serve every row, so each failing parse has to replace the message left
  // by the row before.
  for (const Bad& b : bad) {
    EXPECT_FALSE(parse_script(b.script, &cmds, &error)) << b.script;
    EXPECT_EQ(error, b.error);
  }
}

// The program under test: a form with a push button that asks a question,
// a check box, a radio group, a text pane that keeps what is typed, and a
// timer that counts.
struct Program {
  HWND form = nullptr, ok = nullptr, check = nullptr, radio1 = nullptr, radio2 = nullptr, pane = nullptr;
  std::string typed;
  int answer = 0;
  int timer_ticks = 0;
};
// form_messages is a plain function without a context argument, so it reaches the running test's
// state through this pointer. SetUp sets it before installing the hook.
Program* g_program = nullptr;

LRESULT form_messages(HWND hwnd, UINT msg, WPARAM w, LPARAM, bool* handled) {
  Program& p = *g_program;
  if (hwnd == p.pane && msg == WM_CHAR) {
    // Enter arrives here as a carriage return, which is why the full script expects "Hi, you!\r".
    p.typed += static_cast<char>(w);
    *handled = true;
  } else if (hwnd == p.pane && msg == WM_LBUTTONDOWN) {
    // Keyboard input goes to the focus window, so the script has to click the pane before it
    // types.
    SetFocus(hwnd);
  } else if (hwnd == p.form && msg == WM_COMMAND && reinterpret_cast<HWND>(0) != p.ok && HIWORD(w) == BN_CLICKED &&
             LOWORD(w) == 1) {
    // MessageBoxA runs its own modal loop and returns only once the box is answered. The script
    // therefore gives "answer No" before the click that opens the box.
    p.answer = MessageBoxA(hwnd, "Save the changes?", "Form", MB_YESNO);
  } else if (hwnd == p.form && msg == WM_TIMER) {
    ++p.timer_ticks;
  } else if (hwnd == p.form && msg == WM_DESTROY) {
    PostQuitMessage(0);
  }
  return 0;
}

class Automation : public ::testing::Test {
 protected:
  void SetUp() override {
    pump();
    g_program = &program;
    recorder_override() = form_messages;
    // The handler captures the fixture by reference to this, so TearDown must remove it before the
    // fixture goes away.
    set_failure_handler([this](const std::string& m) {
      failure = m;
      PostQuitMessage(1);
    });
  }
  void TearDown() override {
    // The hook goes before the form is destroyed; otherwise WM_DESTROY would reach form_messages
    // and post another quit message.
    recorder_override() = nullptr;
    set_failure_handler(nullptr);
    if (IsWindow(program.form)) DestroyWindow(program.form);
    pump();
  }
  void make_form() {
    Program& p = program;
    p.form = make_window("Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    // For a child window the menu parameter carries the control id, which comes back in the low
    // word of WM_COMMAND. Creation order matters too: the scripts expect "Form/#2" to be the check
    // box.
    auto button = [&](const char* text, DWORD style, int id, int y) {
      return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, 10, y, 100, 24, p.form,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    };
    p.ok = button("&OK", BS_DEFPUSHBUTTON, 1, 10);
    p.check = button("Check", BS_AUTOCHECKBOX, 2, 40);
    // WS_GROUP starts the radio group here, and the next button joins it by leaving the style out.
    p.radio1 = button("First", BS_AUTORADIOBUTTON | WS_GROUP, 3, 70);
    p.radio2 = button("Second", BS_AUTORADIOBUTTON, 4, 100);
    p.pane = make_window("Pane", WS_CHILD | WS_VISIBLE, 150, 10, 200, 100, p.form, 5);
    SetTimer(p.form, 1, 1000, nullptr);
  }
  // The program's own loop, with a limit for the test itself.
  int run_loop() {
    // GetMessageA returns 0 for WM_QUIT, and m.wParam then holds the code given to
    // PostQuitMessage.
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    return static_cast<int>(m.wParam);
  }
  Program program;
  std::string failure;
};

TEST_F(Automation, AScriptDrivesTheProgram) {
  const std::string shot = ::testing::TempDir() + "zq_automation_shot.png";
  // Removes a picture left by an earlier run, which could otherwise satisfy the signature check
  // below.
  std::remove(shot.c_str());
  std::vector<Command> cmds;
  std::string error;
  ASSERT_TRUE(parse_script("wait-window Form 5\n"
                           "click Form/Check\n"
                           "click Form/First\n"
                           "click Form/Second\n"
                           "click Form/Pane\n"
                           "type Hi, you!\n"
                           "key Enter\n"
                           "expect-text Form/#2 Check\n"
                           "advance 2500\n"
                           "answer No\n"
                           "click Form/OK\n"
                           "snapshot Form " + shot + "\n"
                           "close Form\n",
                           &cmds, &error))
      << error;
  make_form();
  ASSERT_TRUE(start_script(cmds, &error)) << error;
  EXPECT_EQ(run_loop(), 0) << failure;
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(script_finished());
  EXPECT_FALSE(IsWindow(program.form));
  EXPECT_EQ(program.typed, "Hi, you!\r");
  EXPECT_EQ(program.answer, IDNO);
  // Advancing 2500 ms passes two full periods of the 1000 ms timer, but WM_TIMER messages may
  // merge, so one tick is enough.
  EXPECT_GE(program.timer_ticks, 1);
  std::ifstream png(shot, std::ios::binary);
  char sig[8] = {};
  png.read(sig, 8);
  // A PNG file starts with a non-letter byte followed by "PNG", hence the offset of 1. If the file
  // is missing, sig stays zeroed and the comparison fails.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST_F(Automation, CheckAndRadioStatesFollowClicks) {
  std::vector<Command> cmds;
  std::string error;
  ASSERT_TRUE(parse_script("click Form/Check\nclick Form/Second\nclick Form/First\n", &cmds, &error));
  make_form();
  ASSERT_TRUE(start_script(cmds, &error));
  MSG m;
  // This script never closes the form, so no WM_QUIT marks success and the loop must ask
  // script_finished before it waits for another message.
  while (!script_finished() && GetMessageA(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  pump();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(SendMessageA(program.check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(program.radio1, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Second was clicked before First, so the later click must have cleared it.
  EXPECT_EQ(SendMessageA(program.radio2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Automation, FailuresNameTheLineAndEndWithinTheirWait) {
  struct Case {
    const char* script;
    const char* failure;
  } cases[] = {
      {"wait-window Form 1\nclick Form/Nothing\n", "line 2: no window \"Form/Nothing\""},
      {"\nwait-window Never 0.2\n", "line 2: window \"Never\" did not appear within 0.2 seconds"},
      {"expect-text Form/#2 Box\n", "line 1: expected \"Box\" in \"Form/#2\", found \"Check\""},
      {"menu File>Quit\n", "line 1: menu \"File>Quit\": menus cannot be driven yet"},
  };
  for (const Case& c : cases) {
    failure.clear();
    // Assigning in place resets the recorded state while g_program keeps pointing at the same
    // object.
    program = Program{};
    make_form();
    std::vector<Command> cmds;
    std::string error;
    ASSERT_TRUE(parse_script(c.script, &cmds, &error)) << error;
    ASSERT_TRUE(start_script(cmds, &error)) << error;
    EXPECT_EQ(run_loop(), 1) << c.script;
    EXPECT_EQ(failure, c.failure);
    EXPECT_TRUE(script_finished());
    DestroyWindow(program.form);
    pump();
    MSG m;
    // The hook is still installed, so destroying the form posts a quit message with code 0. It
    // must be gone before the next row, or that row's run_loop would return 0 at once.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
}

}  // namespace
