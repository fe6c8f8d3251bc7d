// The X11 display, checked from a second X client: a shown window appears
// with its client size and pixels, a click sent through the server arrives
// as WM_LBUTTONDOWN/WM_LBUTTONUP at the right client point, and the window
// manager's close request closes the window. Run under Xvfb (see
// CMakeLists.txt); without DISPLAY every test is skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "platform/window_surface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One mouse or close message as the window procedure received it. record_proc appends these to
// g_seen while run_loop dispatches, and the test reads them back by position, so arrival order
// matters. x and y are client coordinates and stay 0 for WM_CLOSE.
struct Seen {
  UINT msg;
  int x, y;
};
std::vector<Seen> g_seen;

LRESULT CALLBACK record_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // LOWORD and HIWORD are unsigned; the casts to short bring back the sign of a point left of or
  // above the client area.
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)
    g_seen.push_back({msg, static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))});
  if (msg == WM_CLOSE) g_seen.push_back({msg, 0, 0});
  // Recorded messages are passed on too: the default handling of WM_CLOSE destroys the window,
  // which the final IsWindow check depends on.
  return DefWindowProcA(hwnd, msg, w, l);
}

// Runs the window's message loop for a while, as a program would.
void run_loop(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // Sleeps until input arrives or 20 ms pass, so the loop does not spin and still looks at its
    // deadline when nothing comes.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

::Window find_by_name(Display* d, ::Window parent, const std::string& name) {
  ::Window root, up, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, parent, &root, &up, &kids, &n)) return 0;
  ::Window found = 0;
  // Depth first, stopping at the first match. It has to descend because a window manager may put
  // the client window inside a frame of its own.
  for (unsigned k = 0; k < n && !found; ++k) {
    char* title = nullptr;
    if (XFetchName(d, kids[k], &title) && title) {
      if (name == title) found = kids[k];
      // Xlib allocated the title, so it is freed whether or not it matched.
      XFree(title);
    }
    if (!found) found = find_by_name(d, kids[k], name);
  }
  if (kids) XFree(kids);
  return found;
}

class X11Display : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    observer_ = XOpenDisplay(nullptr);
    ASSERT_NE(observer_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a skip or a failed open, when observer_ is still null.
    if (observer_) XCloseDisplay(observer_);
  }
  Display* observer_ = nullptr;
};

TEST_F(X11Display, ShownWindowAppearsTakesClicksAndCloses) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = record_proc;
  wc.lpszClassName = "X11Probe";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND hwnd = CreateWindowExA(0, "X11Probe", "Probe window", WS_OVERLAPPEDWINDOW, 100, 80, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  RECT client;
  // 300 by 200 is the outer size including the frame, so the X window is compared with this
  // rectangle instead. Its left and top are 0, which makes right and bottom the width and height.
  GetClientRect(hwnd, &client);

  // Paint the client area red straight into the window's surface.
  zq::platform::SurfaceView view;
  ASSERT_TRUE(zq::platform::window_surface_view(hwnd, true, &view));
  // The clip's right and bottom are exclusive, and stride counts pixels, not bytes.
  for (int y = view.clip.top; y < view.clip.bottom; ++y)
    for (int x = view.clip.left; x < view.clip.right; ++x) view.pixels[y * view.stride + x] = 0xFF0000;
  run_loop(600);

  ::Window xw = find_by_name(observer_, DefaultRootWindow(observer_), "Probe window");
  ASSERT_NE(xw, 0u) << "no X window titled like the window";
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(observer_, xw, &a));
  EXPECT_EQ(a.width, client.right);
  EXPECT_EQ(a.height, client.bottom);
  EXPECT_EQ(a.map_state, IsViewable);
  XImage* img = XGetImage(observer_, xw, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(XGetPixel(img, 0, 0) & 0xFFFFFF, 0xFF0000u);
  XDestroyImage(img);

  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.window = xw;
    e.xbutton.button = Button1;
    e.xbutton.x = 10;
    e.xbutton.y = 20;
    e.xbutton.same_screen = True;
    // The server hands a sent event to the clients that selected a bit of this mask on xw, so the
    // mask must match the event type.
    XSendEvent(observer_, xw, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
  }
  XFlush(observer_);
  run_loop(400);
  // Fatal, because the next lines index elements 0 and 1.
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(g_seen[0].x, 10);
  EXPECT_EQ(g_seen[0].y, 20);
  EXPECT_EQ(g_seen[1].msg, static_cast<UINT>(WM_LBUTTONUP));

  XEvent c{};
  c.xclient.type = ClientMessage;
  c.xclient.window = xw;
  c.xclient.message_type = XInternAtom(observer_, "WM_PROTOCOLS", False);
  c.xclient.format = 32;
  c.xclient.data.l[0] = static_cast<long>(XInternAtom(observer_, "WM_DELETE_WINDOW", False));
  // With an empty mask the event goes to the client that created xw.
  XSendEvent(observer_, xw, False, NoEventMask, &c);
  XFlush(observer_);
  run_loop(400);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(g_seen.back().msg, static_cast<UINT>(WM_CLOSE));
  XSync(observer_, False);
  EXPECT_EQ(find_by_name(observer_, DefaultRootWindow(observer_), "Probe window"), 0u);
}

}  // namespace
