// MDI: the client window, document creation and activation, closing, the
// frame's default procedure and the system keys. Written on the Win32 API.
#include <gtest/gtest.h>

#include "recorder.h"

using namespace user32_test;

namespace {

// Drives an MDI frame, its client window and its documents through creation, activation, closing,
// resizing and shortcut keys. Both window procedures log each message; apart from one frame
// command they then pass it to the MDI default procedures, which do the work under test. The
// fixture builds a new frame for each test and then a client inside it, because documents can only
// be made in a client. The client handle is a global since frame_proc must give it to
// DefFrameProcA.
HWND g_client = nullptr;
// Set by document_proc during WM_CREATE, so it holds the parameter of the document created last.
LPARAM g_create_param = 0;

LRESULT CALLBACK frame_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  message_log().push_back({hwnd, msg, w, l});
  // Command 77 stops here; document ids start at 100 and still reach DefFrameProcA, which
  // activates by id.
  if (msg == WM_COMMAND && LOWORD(w) == 77) return 0;  // the frame's own menu command
  return DefFrameProcA(hwnd, g_client, msg, w, l);
}

LRESULT CALLBACK document_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  message_log().push_back({hwnd, msg, w, l});
  if (msg == WM_CREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
    // For an MDI child lpCreateParams points to an MDICREATESTRUCTA, so the caller's value lies
    // one step further in.
    g_create_param = static_cast<MDICREATESTRUCTA*>(cs->lpCreateParams)->lParam;
  }
  return DefMDIChildProcA(hwnd, msg, w, l);
}

class Mdi : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window classes outlive the windows of a test, so they are registered once for the process.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = frame_proc;
      wc.lpszClassName = "ZQTestFrame";
      RegisterClassA(&wc);
      wc.lpfnWndProc = document_proc;
      wc.lpszClassName = "ZQTestDocument";
      RegisterClassA(&wc);
      registered = true;
    }
    frame = CreateWindowExA(0, "ZQTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                            nullptr, nullptr, nullptr);
    // No window menu, and 100 as the first document id: documents get 100, 101 and so on.
    CLIENTCREATESTRUCT ccs{nullptr, 100};
    RECT r;
    GetClientRect(frame, &r);
    g_client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, r.right,
                               r.bottom, frame, nullptr, nullptr, &ccs);
    ASSERT_TRUE(g_client);
    pump();
    // Drops the creation messages, so a test's log starts empty.
    message_log().clear();
  }
  void TearDown() override {
    // Destroying the frame takes the client and its documents along.
    if (IsWindow(frame)) DestroyWindow(frame);
    pump();
  }
  HWND document(const char* title, LPARAM param = 0) {
    return CreateMDIWindowA("ZQTestDocument", title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, g_client, nullptr, param);
  }
  // Null when no document is active.
  HWND active() { return reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDIGETACTIVE, 0, 0)); }
  HWND frame = nullptr;
};

// Lists each logged WM_MDIACTIVATE with its receiver, in order of arrival. The first parameter is
// the document losing activation, the second the one gaining it.
std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>> mdi_activations() {
  std::vector<std::pair<HWND, std::pair<WPARAM, LPARAM>>> out;
  for (const Logged& l : message_log())
    if (l.msg == WM_MDIACTIVATE) out.push_back({l.hwnd, {l.wparam, l.lparam}});
  return out;
}

TEST_F(Mdi, DocumentsAreCreatedActivatedAndStyled) {
  HWND a = document("A", 1234);
  ASSERT_TRUE(a);
  EXPECT_EQ(g_create_param, 1234);
  EXPECT_EQ(GetParent(a), g_client);
  LONG style = GetWindowLongA(a, GWL_STYLE);
  // document() asks only for WS_VISIBLE, so these bits must come from MDI creation.
  for (LONG bit : {WS_CHILD, WS_CLIPSIBLINGS, WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
    EXPECT_EQ(style & bit, bit);
  EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_MDICHILD);
  EXPECT_EQ(GetDlgCtrlID(a), 100);
  EXPECT_EQ(active(), a);
  EXPECT_EQ(GetFocus(), a);

  message_log().clear();
  HWND b = document("B");
  EXPECT_EQ(GetDlgCtrlID(b), 101);
  EXPECT_EQ(active(), b);
  auto acts = mdi_activations();
  ASSERT_EQ(acts.size(), 2u);
  std::pair<WPARAM, LPARAM> change{reinterpret_cast<WPARAM>(a), reinterpret_cast<LPARAM>(b)};
  EXPECT_EQ(acts[0], std::make_pair(a, change));  // the child losing, then the child gaining
  EXPECT_EQ(acts[1], std::make_pair(b, change));
  // GW_CHILD gives the topmost child, so activation must also raise the document.
  EXPECT_EQ(GetWindow(g_client, GW_CHILD), b);

  // Activating by the window-menu id, through the frame.
  SendMessageA(frame, WM_COMMAND, 100, 0);
  EXPECT_EQ(active(), a);
}

TEST_F(Mdi, ClosingADocumentActivatesTheNext) {
  HWND a = document("A");
  HWND b = document("B");
  SendMessageA(b, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(active(), a);
  // The second way to close goes through the client; with no document left, nothing is active.
  SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(active(), nullptr);
}

TEST_F(Mdi, FrameCommandsStayWithTheFrameAndSizeMovesTheClient) {
  HWND a = document("A");
  message_log().clear();
  SendMessageA(frame, WM_COMMAND, 77, 0);
  for (const Logged& l : message_log()) EXPECT_NE(l.hwnd, a) << l.msg;
  // Only the frame is resized here; its WM_SIZE, passed on to DefFrameProcA, must refit the
  // client.
  MoveWindow(frame, 0, 0, 500, 300, TRUE);
  RECT frame_client, client;
  GetClientRect(frame, &frame_client);
  GetClientRect(g_client, &client);
  EXPECT_EQ(client.right, frame_client.right);
  EXPECT_EQ(client.bottom, frame_client.bottom);
}

TEST_F(Mdi, CtrlF4ClosesAndCtrlF6MovesOn) {
  HWND a = document("A");
  HWND b = document("B");
  // Ctrl stays down through both loops, because TranslateMDISysAccel looks at the key state as
  // well as the message.
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event(VK_F6, 0, 0, 0);
  MSG m;
  bool handled = false;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (TranslateMDISysAccel(g_client, &m)) {
      handled = true;
      // A translated key has been used up and must not be dispatched too.
      continue;
    }
    DispatchMessageA(&m);
  }
  EXPECT_TRUE(handled);
  EXPECT_EQ(active(), a);
  keybd_event(VK_F4, 0, 0, 0);
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    if (!TranslateMDISysAccel(g_client, &m)) DispatchMessageA(&m);
  // Releasing the keys keeps them from staying down for later tests, and sets up the last check.
  keybd_event(VK_F4, 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_F6, 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  pump();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(active(), b);
  MSG plain{b, WM_KEYDOWN, VK_F4, 0, 0, {}};
  EXPECT_FALSE(TranslateMDISysAccel(g_client, &plain));  // no Ctrl held now
}

}  // namespace
