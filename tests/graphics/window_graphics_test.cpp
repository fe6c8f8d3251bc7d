// Graphics objects on windows and panes: the offset of a pane cancels
// against its DC's viewport origin, paints draw through the BeginPaint DC
// and get it back as it was, the window's text settings start the port, and
// a Graphics outlives its window.
#include <gtest/gtest.h>

#include "entry_decls.h"
#include "graphics/drawing_port.h"
#include "graphics/window_graphics.h"
#include "tests/graphics/graphics_fixture.h"
#include "values/string_handle.h"

namespace {
using namespace graphics_test;
using namespace zq::entry;
using zq::ObjectHandle;

// The tests make Graphics objects on real windows, draw through the runtime entries and read the
// pixels back through the top window's own DC. The top window is 100 by 60 and white, and the pane
// is 30 by 20 at (20, 10), so pane pixel (x, y) is read at (20 + x, 10 + y). The current port may
// hold a window DC, so it is released before pixels are read and before the top window is
// destroyed.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

LRESULT CALLBACK plain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(hwnd, msg, wp, lp); }

HWND make(DWORD style, HWND parent, int x, int y, int w, int h) {
  // The lambda runs on the first call only, because registering the same class name again would
  // fail.
  static const char* name = [] {
    // Zeroing leaves the background brush null, so the default procedure erases nothing and drawn
    // pixels stay.
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GraphicsTestPlain";
    RegisterClassA(&wc);
    return "GraphicsTestPlain";
  }();
  return CreateWindowExA(0, name, "", style, x, y, w, h, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The result is a COLORREF with red in the low byte, while Graphics colours have red in the high
// byte: 0xFF0000 drawn there reads here as RGB(255, 0, 0), which is 0x0000FF.
COLORREF pixel(HWND hwnd, int x, int y) {
  zq::graphics::release_current_port();
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

class WindowGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top = make(WS_POPUP | WS_VISIBLE, nullptr, 50, 40, 100, 60);
    pane = make(WS_CHILD | WS_VISIBLE, top, 20, 10, 30, 20);
    // Checking the pane covers both windows, since a child window cannot be created without its
    // parent.
    ASSERT_NE(pane, nullptr);
    HDC dc = GetDC(top);
    RECT all{0, 0, 100, 60};
    // The parent does not clip its children, so this whitens the pane's area as well.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(top, dc);
  }
  void TearDown() override {
    zq::graphics::release_current_port();
    // Destroying the top window takes the pane with it if a test has not destroyed it already.
    DestroyWindow(top);
  }
  HWND top = nullptr, pane = nullptr;
};

TEST_F(WindowGraphicsTest, APaneDrawsAtItsOwnOrigin) {
  // The offset is the pane's position within the top window.
  ObjectHandle g = ObjectHandle::take(zq::graphics::new_window_graphics(pane, {20, 10}, {}));
  EXPECT_EQ(graphicsWidthGetter(g.get(), 0), 30);
  EXPECT_EQ(graphicsHeightGetter(g.get(), 0), 20);
  graphicsForeColorSetter(g.get(), 0, 0xFF0000);
  // The fill covers 0 to 4 both ways, so it ends at (24, 14) of the top window and column 25 stays
  // white.
  RuntimeGraphicsFillRect(g.get(), 0, 0, 5, 5);
  // This is the pane's last pixel, which lands on (49, 29) of the top window.
  graphicsPixelSetter(g.get(), 29, 19, 0x0000FF);
  EXPECT_EQ(graphicsPixelGetter(g.get(), 4, 4), 0xFF0000);
  EXPECT_EQ(pixel(top, 20, 10), RGB(255, 0, 0));
  EXPECT_EQ(pixel(top, 24, 14), RGB(255, 0, 0));
  EXPECT_EQ(pixel(top, 25, 10), RGB(255, 255, 255));
  EXPECT_EQ(pixel(top, 49, 29), RGB(0, 0, 255));

  ObjectHandle whole = ObjectHandle::take(zq::graphics::new_window_graphics(top, {0, 0}, {}));
  // The end point is left out: columns 0 to 9 are drawn and column 10 stays white.
  RuntimeGraphicsDrawLine(whole.get(), 0, 50, 10, 50);
  EXPECT_EQ(pixel(top, 9, 50), RGB(0, 0, 0));
  EXPECT_EQ(pixel(top, 10, 50), RGB(255, 255, 255));
}

TEST_F(WindowGraphicsTest, PaintsDrawThroughTheirDcAndGiveItBackAsItWas) {
  ObjectHandle g = ObjectHandle::take(zq::graphics::new_window_graphics(pane, {20, 10}, {}));
  RuntimeGraphicsFillRect(g.get(), 0, 0, 1, 1);  // holds a GetDC DC now
  // BeginPaint clips to the invalid area, so without this the green square might not appear.
  InvalidateRect(pane, nullptr, FALSE);
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(pane, &ps);
  ASSERT_NE(dc, nullptr);
  zq::graphics::window_graphics_begin_paint(g.get(), dc);
  graphicsForeColorSetter(g.get(), 0, 0x00FF00);
  RuntimeGraphicsFillRect(g.get(), 2, 2, 2, 2);
  // This must come before EndPaint, as the paint DC is valid only until then.
  zq::graphics::window_graphics_end_paint(g.get());
  // A start value other than zero keeps a failed query from passing as a restored origin.
  POINT viewport{1, 1};
  GetViewportOrgEx(dc, &viewport);
  EXPECT_EQ(viewport.x, 0);
  EXPECT_EQ(viewport.y, 0);
  EXPECT_EQ(GetTextAlign(dc), 0u);
  EndPaint(pane, &ps);
  EXPECT_EQ(pixel(top, 22, 12), RGB(0, 255, 0));
  // The black pixel from before the paint survives, as nothing erased the pane.
  EXPECT_EQ(pixel(top, 20, 10), RGB(0, 0, 0));
}

TEST_F(WindowGraphicsTest, TextSettingsStartThePortAndTheGraphicsOutlivesTheWindow) {
  zq::graphics::PortTextSettings text;
  text.font = "Courier";
  text.size = 10;
  // The style value is 5, which must read back as bold and underline but not italic.
  text.style = 1 | 4;
  ObjectHandle g = ObjectHandle::take(zq::graphics::new_window_graphics(pane, {20, 10}, text));
  EXPECT_EQ(zq::StringHandle::take(graphicsTextFontGetter(g.get(), 0)).view(), "Courier");
  EXPECT_EQ(graphicsTextSizeGetter(g.get(), 0), 10);
  EXPECT_TRUE(graphicsBoldGetter(g.get(), 0));
  EXPECT_TRUE(graphicsUnderlineGetter(g.get(), 0));
  EXPECT_FALSE(graphicsItalicGetter(g.get(), 0));

  // Drawing first means the port has already been used on the window when the pane is destroyed.
  RuntimeGraphicsDrawString(g.get(), zq::StringHandle::from("Hi").get(), 2, 15, 0);
  DestroyWindow(pane);  // without a word to the Graphics
  RuntimeGraphicsFillRect(g.get(), 0, 0, 5, 5);
  EXPECT_EQ(graphicsWidthGetter(g.get(), 0), 0);
  // Detaching is also allowed after the window has gone, and later drawing and reading still do no
  // harm: the pixel reads as 0.
  zq::graphics::window_graphics_detach(g.get());
  RuntimeGraphicsFillRect(g.get(), 0, 0, 5, 5);
  EXPECT_EQ(graphicsPixelGetter(g.get(), 0, 0), 0);
}

}  // namespace
