// Window device contexts: a child's DC draws into its top-level window's
// surface at the child's place and nowhere else; DCs outliving their
// window fail quietly; the screen DC. Written on the Win32 API alone.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

// Painting and erasing are left to DefWindowProcA: its WM_PAINT handling begins and ends a paint,
// which erases with the class brush, if there is one, and validates the window.
LRESULT CALLBACK plain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(hwnd, msg, wp, lp); }

const char* plain_class() {
  // The lambda initialises a function-local static, so it runs on the first call only; registering
  // the same class name twice in one process would fail.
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

const char* black_class() {
  static const char* name = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    // A stock brush needs no DeleteObject. The plain class leaves this field null, so painting its
    // windows erases nothing and keeps the pixels a test has drawn.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "GdiTestBlack";
    RegisterClassA(&wc);
    return "GdiTestBlack";
  }();
  return name;
}

// Leaving out cls calls plain_class(), so the class is registered before CreateWindowExA needs it.
// The tests pass borderless styles, which makes w and h the client size as well.
HWND make(DWORD style, HWND parent, int x, int y, int w, int h, const char* cls = plain_class()) {
  return CreateWindowExA(0, cls, "", style, x, y, w, h, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void fill(HWND hwnd, int stock_brush) {
  HDC dc = GetDC(hwnd);
  // Larger than the windows filled here; the window's DC cuts it down to the client area.
  RECT all{0, 0, 1000, 1000};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(stock_brush)));
  ReleaseDC(hwnd, dc);
}

COLORREF pixel(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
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
  // With the child at (20, 10) this would reach from (-30, -40) to (520, 510) in the parent,
  // covering all of it, if the child's DC did not clip.
  RECT huge{-50, -50, 500, 500};
  FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 30, 0), CLR_INVALID) << "outside the child";
  EXPECT_EQ(ReleaseDC(child, dc), 1);

  // The child covers x 20 to 49 and y 10 to 29 of the parent. The first two probes are opposite
  // corners inside it; the other four step one pixel out past the left, top, right and bottom
  // edges.
  struct {
    int x, y;
    COLORREF expected;
  } probes[] = {{20, 10, RGB(0, 0, 0)},      {49, 29, RGB(0, 0, 0)},      {19, 10, RGB(255, 255, 255)},
                {20, 9, RGB(255, 255, 255)}, {50, 29, RGB(255, 255, 255)}, {49, 30, RGB(255, 255, 255)}};
  // The parent has no WS_CLIPCHILDREN, so its DC can also read the pixels the child occupies.
  for (const auto& p : probes) EXPECT_EQ(GetPixel(top_dc, p.x, p.y), p.expected) << p.x << "," << p.y;
  ReleaseDC(top, top_dc);

  // A DC whose window has gone draws nothing and fails nothing.
  HDC late = GetDC(child);
  DestroyWindow(child);
  HRGN r = CreateRectRgn(0, 0, 5, 5);
  SelectClipRgn(late, r);
  // A null region removes the clip just set. Even then the DC must not regain an area to draw in.
  SelectClipRgn(late, nullptr);
  FillRect(late, &huge, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetPixel(late, 0, 0), CLR_INVALID);
  ReleaseDC(child, late);
  // SelectClipRgn works with a copy, so the region still belongs to the test.
  DeleteObject(r);
  DestroyWindow(top);
}

TEST(WindowDc, PaintingErasesOnlyTheUpdateRegionWithTheClassBrush) {
  HWND hwnd = make(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 20, 20, black_class());
  UpdateWindow(hwnd);
  EXPECT_EQ(pixel(hwnd, 10, 10), RGB(0, 0, 0));
  fill(hwnd, WHITE_BRUSH);
  // Right and bottom are exclusive: pixels 2 and 3 turn black, and (4, 4) is the first to stay
  // white.
  RECT part{2, 2, 4, 4};
  InvalidateRect(hwnd, &part, TRUE);
  UpdateWindow(hwnd);
  EXPECT_EQ(pixel(hwnd, 2, 2), RGB(0, 0, 0));
  EXPECT_EQ(pixel(hwnd, 3, 3), RGB(0, 0, 0));
  EXPECT_EQ(pixel(hwnd, 4, 4), RGB(255, 255, 255));
  DestroyWindow(hwnd);
}

TEST(WindowDc, UpdateRegionsAreExact) {
  HWND hwnd = make(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 20, 20, black_class());
  UpdateWindow(hwnd);
  fill(hwnd, WHITE_BRUSH);
  // Validating part removes the left half of b, leaving x 12 to 13. With a that makes two separate
  // rectangles, whose bounding box of (0, 0) to (14, 14) also contains (6, 6), which neither
  // covers.
  RECT a{0, 0, 4, 4}, b{10, 10, 14, 14}, part{10, 10, 12, 14};
  InvalidateRect(hwnd, &a, TRUE);
  InvalidateRect(hwnd, &b, TRUE);
  ValidateRect(hwnd, &part);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  // FALSE asks for no erasing, so the queries leave the white pixels alone until UpdateWindow
  // paints.
  EXPECT_EQ(GetUpdateRgn(hwnd, update, FALSE), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(update, 1, 1));
  EXPECT_TRUE(PtInRegion(update, 12, 12));
  EXPECT_FALSE(PtInRegion(update, 11, 12)) << "validated";
  EXPECT_FALSE(PtInRegion(update, 6, 6)) << "between the two";
  RECT box{};
  GetUpdateRect(hwnd, &box, FALSE);
  EXPECT_EQ(box.right, 14);
  UpdateWindow(hwnd);
  EXPECT_EQ(pixel(hwnd, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(pixel(hwnd, 12, 12), RGB(0, 0, 0));
  EXPECT_EQ(pixel(hwnd, 11, 12), RGB(255, 255, 255));
  EXPECT_EQ(pixel(hwnd, 6, 6), RGB(255, 255, 255)) << "the paint DC is clipped to the region, not its box";
  EXPECT_FALSE(GetUpdateRect(hwnd, &box, FALSE));
  // Regions in and out.
  HRGN ring = CreateRectRgn(2, 2, 8, 8), hole = CreateRectRgn(4, 4, 6, 6);
  // A 6 by 6 square less its 2 by 2 centre; the destination may be one of the sources.
  CombineRgn(ring, ring, hole, RGN_DIFF);
  InvalidateRgn(hwnd, ring, FALSE);
  EXPECT_EQ(GetUpdateRgn(hwnd, update, FALSE), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(update, 5, 5));
  ValidateRgn(hwnd, ring);
  EXPECT_EQ(GetUpdateRgn(hwnd, update, FALSE), NULLREGION);
  DeleteObject(ring), DeleteObject(hole), DeleteObject(update);
  DestroyWindow(hwnd);
}

TEST(WindowDc, ScrollingMovesPixelsAndReportsWhatItUncovers) {
  HWND hwnd = make(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 40, 30);
  UpdateWindow(hwnd);
  fill(hwnd, WHITE_BRUSH);
  HDC dc = GetDC(hwnd);
  SetPixel(dc, 5, 5, RGB(0, 0, 0));
  RECT area{0, 0, 10, 10}, uncovered{};
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  // Columns 0 to 6 move to 3 to 9, taking the black pixel from x 5 to 8 and uncovering columns 0
  // to 2.
  EXPECT_TRUE(ScrollDC(dc, 3, 0, &area, &area, update, &uncovered));
  EXPECT_EQ(GetPixel(dc, 8, 5), RGB(0, 0, 0));
  EXPECT_EQ(uncovered.left, 0);
  EXPECT_EQ(uncovered.right, 3);
  EXPECT_EQ(uncovered.bottom, 10);
  EXPECT_TRUE(PtInRegion(update, 2, 9));
  EXPECT_FALSE(PtInRegion(update, 3, 0));
  // Moving right within 10 pixels drops what crosses the edge.
  SetPixel(dc, 9, 0, RGB(0, 0, 0));
  // The pixels at x 8 and 9 would land at 11 and 12, both past the clip edge at 10, so they
  // vanish.
  ScrollDC(dc, 3, 0, &area, &area, nullptr, nullptr);
  EXPECT_EQ(GetPixel(dc, 11, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 12, 0), RGB(255, 255, 255));
  ReleaseDC(hwnd, dc);
  DeleteObject(update);

  fill(hwnd, WHITE_BRUSH);
  dc = GetDC(hwnd);
  SetPixel(dc, 20, 20, RGB(0, 0, 0));
  ReleaseDC(hwnd, dc);
  // Empties the update region first, so that what GetUpdateRect reports below comes from the
  // scroll.
  ValidateRect(hwnd, nullptr);
  // Unlike ScrollDC, ScrollWindow invalidates what it uncovers: columns 36 to 39 and rows 28 to
  // 29, whose box reaches the corner (40, 30). The black pixel moves from (20, 20) to (16, 18).
  EXPECT_TRUE(ScrollWindow(hwnd, -4, -2, nullptr, nullptr));
  EXPECT_EQ(pixel(hwnd, 16, 18), RGB(0, 0, 0));
  RECT invalid{};
  EXPECT_TRUE(GetUpdateRect(hwnd, &invalid, FALSE));
  EXPECT_EQ(invalid.right, 40);
  EXPECT_EQ(invalid.bottom, 30);
  DestroyWindow(hwnd);
}

TEST(WindowDc, TheScreenIsASurfaceOfTheScreenSize) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(SetPixel(screen, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(screen, 3, 4), RGB(1, 2, 3));
  // Columns run from 0 to the width less one, so the width itself is the first one outside.
  EXPECT_EQ(GetPixel(screen, GetSystemMetrics(SM_CXSCREEN), 0), CLR_INVALID);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

}  // namespace
