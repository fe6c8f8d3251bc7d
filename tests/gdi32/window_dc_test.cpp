// Window device contexts: a child's DC draws into its top-level window's
// surface at the child's place and nowhere else; DCs outliving their
// window fail quietly; the screen DC. Written on the Win32 API alone.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

LRESULT CALLBACK plain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(hwnd, msg, wp, lp); }

const char* plain_class() {
  static const char* name = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GdiTestPlain";
    RegisterClassA(&wc);
    return "GdiTestPlain";
  }();
  return name;
}

HWND make(DWORD style, HWND parent, int x, int y, int w, int h) {
  return CreateWindowExA(0, plain_class(), "", style, x, y, w, h, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

TEST(WindowDc, ChildDrawingLandsAtItsOffsetClippedToIt) {
  HWND top = make(WS_POPUP | WS_VISIBLE, nullptr, 50, 40, 100, 60);
  HWND child = make(WS_CHILD | WS_VISIBLE, top, 20, 10, 30, 20);
  ASSERT_NE(child, nullptr);
  HDC top_dc = GetDC(top);
  ASSERT_NE(top_dc, nullptr);
  RECT all{0, 0, 100, 60};
  FillRect(top_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  HDC dc = GetDC(child);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(dc), child);
  RECT huge{-50, -50, 500, 500};
  FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 30, 0), CLR_INVALID) << "outside the child";
  EXPECT_EQ(ReleaseDC(child, dc), 1);

  struct {
    int x, y;
    COLORREF expected;
  } probes[] = {{20, 10, RGB(0, 0, 0)},      {49, 29, RGB(0, 0, 0)},      {19, 10, RGB(255, 255, 255)},
                {20, 9, RGB(255, 255, 255)}, {50, 29, RGB(255, 255, 255)}, {49, 30, RGB(255, 255, 255)}};
  for (const auto& p : probes) EXPECT_EQ(GetPixel(top_dc, p.x, p.y), p.expected) << p.x << "," << p.y;
  ReleaseDC(top, top_dc);

  // A DC whose window has gone draws nothing and fails nothing.
  HDC late = GetDC(child);
  DestroyWindow(child);
  HRGN r = CreateRectRgn(0, 0, 5, 5);
  SelectClipRgn(late, r);
  SelectClipRgn(late, nullptr);
  FillRect(late, &huge, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetPixel(late, 0, 0), CLR_INVALID);
  ReleaseDC(child, late);
  DeleteObject(r);
  DestroyWindow(top);
}

TEST(WindowDc, TheScreenIsASurfaceOfTheScreenSize) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(SetPixel(screen, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(screen, 3, 4), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(screen, GetSystemMetrics(SM_CXSCREEN), 0), CLR_INVALID);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

}  // namespace
