// The drawing port's protocol with its surface and the process's current
// port: who holds a DC, what a released DC gets back, clipping, ports that
// outlive their surfaces, and the Graphics object's properties.
#include <gtest/gtest.h>

#include "entry_decls.h"
#include "graphics/drawing_port.h"
#include "graphics/font_cache.h"
#include "tests/graphics/graphics_fixture.h"
#include "values/string_handle.h"

namespace {
using namespace graphics_test;
using namespace zq::entry;
using zq::graphics::port_of;

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

class PortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a.dc = CreateCompatibleDC(nullptr);
    b.dc = CreateCompatibleDC(nullptr);
  }
  void TearDown() override {
    zq::graphics::release_current_port();
    DeleteDC(a.dc);
    DeleteDC(b.dc);
  }
  SurfaceLog a, b;
};

TEST_F(PortTest, OnlyTheCurrentPortHoldsADcAndGivesItBackReset) {
  zq::ObjectHandle ga = fake_graphics(&a), gb = fake_graphics(&b);
  SetBkMode(a.dc, OPAQUE);
  graphicsPixelSetter(ga.get(), 1, 1, 0xFF0000);
  graphicsPixelSetter(ga.get(), 2, 2, 0xFF0000);  // keeps the DC it holds
  EXPECT_EQ(a.acquires, 1);
  EXPECT_EQ(GetBkMode(a.dc), TRANSPARENT);
  EXPECT_TRUE(port_of(ga.get())->is_current());

  graphicsPixelSetter(gb.get(), 1, 1, 0xFF0000);
  EXPECT_EQ(a.releases, 1) << "the previous port is released before the next acquires";
  EXPECT_EQ(b.acquires, 1);
  EXPECT_EQ(GetCurrentObject(a.dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(port_of(ga.get())->is_current());

  gb.reset();  // a current port that is destroyed gives its DC back
  EXPECT_EQ(b.releases, 1);
  EXPECT_TRUE(b.destroyed);
  EXPECT_EQ(zq::graphics::current_port(), nullptr);
}

TEST_F(PortTest, ClippingIsRestoredToWhatTheDcHad) {
  zq::ObjectHandle ga = fake_graphics(&a), gb = fake_graphics(&b);
  RECT clip{2, 2, 8, 8};
  port_of(ga.get())->set_clip_rect(&clip);
  port_of(gb.get())->set_clip_rect(&clip);

  // a's DC has no clip region: after the port it has none again.
  HDC dc = port_of(ga.get())->begin();
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetClipRgn(dc, probe), 1) << "the port's clip is selected while it draws";
  RECT box{};
  GetRgnBox(probe, &box);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 8);
  zq::graphics::release_current_port();
  EXPECT_EQ(GetClipRgn(a.dc, probe), 0);

  // b's DC clips to 0..4 of its own: the port draws in the intersection and
  // hands the DC back with its own clip.
  HRGN own = CreateRectRgn(0, 0, 4, 4);
  SelectClipRgn(b.dc, own);
  DeleteObject(own);
  dc = port_of(gb.get())->begin();
  ASSERT_EQ(GetClipRgn(dc, probe), 1);
  GetRgnBox(probe, &box);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 4);
  port_of(ga.get())->begin();
  ASSERT_EQ(GetClipRgn(b.dc, probe), 1);
  GetRgnBox(probe, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 4);
  DeleteObject(probe);
}

TEST_F(PortTest, APortWithoutASurfaceDrawsNothing) {
  a.gone = true;
  zq::ObjectHandle ga = fake_graphics(&a, {0, 0});
  RuntimeGraphicsFillRect(ga.get(), 0, 0, 10, 10);
  RuntimeGraphicsDrawLine(ga.get(), 0, 0, 10, 10);
  RuntimeGraphicsDrawString(ga.get(), zq::StringHandle::from("x").get(), 0, 10, 0);
  EXPECT_EQ(graphicsPixelGetter(ga.get(), 0, 0), 0);
  EXPECT_EQ(RuntimeGraphicsTextHeight(ga.get()), 0);
  EXPECT_EQ(a.releases, 0);
  EXPECT_EQ(zq::graphics::current_port(), nullptr);

  // The surface dropped while the port is current: released, then inert.
  zq::ObjectHandle gb = fake_graphics(&b);
  port_of(gb.get())->begin();
  port_of(gb.get())->drop_surface();
  EXPECT_EQ(b.releases, 1);
  EXPECT_TRUE(b.destroyed);
  RuntimeGraphicsFillRect(gb.get(), 0, 0, 10, 10);
  EXPECT_EQ(graphicsWidthGetter(gb.get(), 0), 0);

  // A nil Graphics is nothing to draw on either.
  RuntimeGraphicsFillRect(nullptr, 0, 0, 1, 1);
  EXPECT_EQ(graphicsForeColorGetter(nullptr, 0), 0);
}

TEST_F(PortTest, PropertiesKeepTheirValues) {
  zq::ObjectHandle g = fake_graphics(&a, {30, 20});
  zq::Object* o = g.get();
  EXPECT_EQ(zq::StringHandle::take(graphicsTextFontGetter(o, 0)).view(), "System");
  EXPECT_EQ(graphicsTextSizeGetter(o, 0), 12);
  EXPECT_EQ(graphicsPenWidthGetter(o, 0), 1);
  EXPECT_EQ(graphicsPenHeightGetter(o, 0), 1);
  EXPECT_EQ(graphicsForeColorGetter(o, 0), 0);
  EXPECT_EQ(graphicsWidthGetter(o, 0), 30);
  EXPECT_EQ(graphicsHeightGetter(o, 0), 20);
  EXPECT_EQ(graphicsCopiesGetter(o, 0), 0);

  graphicsForeColorSetter(o, 0, 0x123456);
  graphicsTextFontSetter(o, 0, zq::StringHandle::from("Helvetica").get());
  graphicsTextSizeSetter(o, 0, 18);
  graphicsBoldSetter(o, 0, 1);
  graphicsUnderlineSetter(o, 0, 0x100);  // only the low byte counts
  graphicsPenWidthSetter(o, 0, 3);
  EXPECT_EQ(graphicsForeColorGetter(o, 0), 0x123456);
  EXPECT_EQ(zq::StringHandle::take(graphicsTextFontGetter(o, 0)).view(), "Helvetica");
  EXPECT_EQ(graphicsTextSizeGetter(o, 0), 18);
  EXPECT_TRUE(graphicsBoldGetter(o, 0));
  EXPECT_FALSE(graphicsItalicGetter(o, 0));
  EXPECT_FALSE(graphicsUnderlineGetter(o, 0));
  EXPECT_EQ(graphicsPenWidthGetter(o, 0), 3);
  EXPECT_EQ(port_of(o)->style(), zq::graphics::kStyleBold);
}

TEST(FontNames, MapToFaceNamesByNameComparison) {
  using zq::graphics::face_name_for;
  EXPECT_EQ(face_name_for("system"), "MS Sans Serif");
  EXPECT_EQ(face_name_for("Application"), "MS Sans Serif");
  EXPECT_EQ(face_name_for("GENEVA"), "MS Sans Serif");
  EXPECT_EQ(face_name_for("Courier"), "Courier New");
  EXPECT_EQ(face_name_for("Times"), "Times New Roman");
  EXPECT_EQ(face_name_for("helvetica"), "Arial");
  EXPECT_EQ(face_name_for("Osaka"), "MS UI Gothic");
  EXPECT_EQ(face_name_for("Courier New"), "Courier New");
  EXPECT_EQ(face_name_for("Liberation Serif"), "Liberation Serif");
}

}  // namespace
