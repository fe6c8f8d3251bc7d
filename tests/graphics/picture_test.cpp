// Drawing through Graphics entries on pictures, checked pixel by pixel
// through RGBSurface (the bitmap's own memory): the rectangle and line
// rules, pixels, polygons, pictures drawn into pictures with and without
// transparency, and the images behind pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "entry_decls.h"
#include "graphics/drawing_port.h"
#include "graphics/picture_object.h"
#include "tests/graphics/graphics_fixture.h"
#include "values/array.h"

namespace {
using namespace graphics_test;
using namespace zq::entry;
using zq::ObjectHandle;

// Draws through a picture's Graphics and compares the result either with single pixels or with a
// whole picture turned into text. Canvas bundles a picture with its Graphics and RGBSurface, so a
// test can write by one route and read by the other. Canvas::mask and expected produce the same
// row format, which makes a failed comparison readable as a drawing. Only one port is current at a
// time, so drawing on a second canvas takes over from the first, and the fixture releases the last
// one after each test.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

// Marks an optional DrawPicture argument as left out; passing it for all six sizes and source
// values draws the whole picture at its own size.
constexpr int32_t kOut = -10000;

// The handles are initialised in declaration order, and the other two are obtained from picture,
// so picture must stay first. The depth is fixed at 32 because at() needs an RGBSurface, which an
// 8-bit picture, for one, does not give.
struct Canvas {
  ObjectHandle picture, graphics, surface;
  Canvas(int32_t w, int32_t h)
      : picture(ObjectHandle::take(newPicture(w, h, 32))),
        graphics(ObjectHandle::take(pictureGraphicsGetter(picture.get(), 0))),
        surface(ObjectHandle::take(pictureRGBSurfaceGetter(picture.get(), 0))) {}
  // The pointer is borrowed; the handle in the canvas keeps the reference.
  zq::Object* g() const { return graphics.get(); }
  // Coordinates outside the picture give 0, which cannot be told from a black pixel.
  int32_t at(int32_t x, int32_t y) const { return rgbSurfaceGetPixel(surface.get(), x, y); }
  // Leaves the canvas's ForeColor set to this colour for later drawing.
  void fill(int32_t color) {
    graphicsForeColorSetter(g(), 0, color);
    RuntimeGraphicsFillRect(g(), 0, 0, pictureWidthGetter(picture.get(), 0), pictureHeightGetter(picture.get(), 0));
  }
  // The picture as rows of '#' (the colour) and '.' (white); '?' for others.
  std::string mask(int32_t color) const {
    std::string s;
    for (int32_t y = 0; y < pictureHeightGetter(picture.get(), 0); ++y) {
      for (int32_t x = 0; x < pictureWidthGetter(picture.get(), 0); ++x) {
        // Drops the fourth byte of the 32-bit pixel, which is no part of the colour.
        int32_t p = at(x, y) & 0xFFFFFF;
        // The wanted colour is tested before white, so mask(0xFFFFFF) would show white pixels as
        // '#'.
        s += p == color ? '#' : p == 0xFFFFFF ? '.' : '?';
      }
      s += '\n';
    }
    return s;
  }
};

// Each row ends in a newline, the last one too, to match mask(). It never yields '?', so a pixel
// of a third colour anywhere fails the comparison.
std::string expected(int32_t w, int32_t h, const std::function<bool(int32_t, int32_t)>& set) {
  std::string s;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) s += set(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

class PictureTest : public ::testing::Test {
 protected:
  // Runs after the test body's local handles are gone, also when an ASSERT ended the body early,
  // so no current port carries over into the next test.
  void TearDown() override { zq::graphics::release_current_port(); }
};

TEST_F(PictureTest, NewPicturesAreWhiteAndSizedByDepth) {
  Canvas c(10, 10);
  EXPECT_EQ(pictureWidthGetter(c.picture.get(), 0), 10);
  EXPECT_EQ(graphicsWidthGetter(c.g(), 0), 10);
  EXPECT_EQ(graphicsHeightGetter(c.g(), 0), 10);
  EXPECT_EQ(c.mask(0), expected(10, 10, [](int32_t, int32_t) { return false; }));
  EXPECT_EQ(c.at(-1, 0), 0);
  EXPECT_EQ(c.at(10, 0), 0);
  EXPECT_EQ(c.at(0, 10), 0);

  ObjectHandle eight = ObjectHandle::take(newPicture(10, 10, 8));
  EXPECT_EQ(pictureWidthGetter(eight.get(), 0), 10);
  EXPECT_EQ(pictureRGBSurfaceGetter(eight.get(), 0), nullptr);
  ObjectHandle g8 = ObjectHandle::take(pictureGraphicsGetter(eight.get(), 0));
  ASSERT_TRUE(g8);
  EXPECT_EQ(graphicsPixelGetter(g8.get(), 3, 3), 0xFFFFFF);
  // The getter hands out a new reference even when it returns the same object. No handle takes
  // this one, so the next line gives it back.
  EXPECT_EQ(pictureGraphicsGetter(eight.get(), 0), g8.get()) << "one Graphics per picture";
  unlock_object(g8.get());

  for (int32_t depth : {1, 4, 16}) {
    ObjectHandle p = ObjectHandle::take(newPicture(5, 3, depth));
    ObjectHandle g = ObjectHandle::take(pictureGraphicsGetter(p.get(), 0));
    // 5-5-5 white widens as GDI widens it: each component shifted left by 3.
    EXPECT_EQ(graphicsPixelGetter(g.get(), 4, 2), depth == 16 ? 0xF8F8F8 : 0xFFFFFF) << depth;
  }
  // An unsupported depth still yields an object, but an empty one: width 0 and no Graphics.
  for (int32_t bad : {0, 3, 64}) {
    ObjectHandle p = ObjectHandle::take(newPicture(5, 5, bad));
    EXPECT_EQ(pictureWidthGetter(p.get(), 0), 0) << bad;
    EXPECT_EQ(pictureGraphicsGetter(p.get(), 0), nullptr) << bad;
  }
  // One bad dimension empties the whole picture, so the height reads 0 although 5 was asked for.
  ObjectHandle empty = ObjectHandle::take(newPicture(-5, 5, 32));
  EXPECT_EQ(pictureHeightGetter(empty.get(), 0), 0);
}

TEST_F(PictureTest, RectanglesAndLinesCoverExactlyTheirPixels) {
  Canvas c(14, 14);
  graphicsForeColorSetter(c.g(), 0, 0x0000FF);
  // Width and height count pixels: 10 covers 0 to 9. The canvas is larger, so an overshoot would
  // show.
  RuntimeGraphicsFillRect(c.g(), 0, 0, 10, 10);
  EXPECT_EQ(c.at(0, 0), 0x0000FF) << "the Color's blue is the pixel's blue";
  EXPECT_EQ(c.mask(0x0000FF), expected(14, 14, [](int32_t x, int32_t y) { return x < 10 && y < 10; }));

  Canvas r(14, 14);
  graphicsForeColorSetter(r.g(), 0, 0xFF0000);
  // Unlike FillRect, the outline reaches x = 10 and y = 10, so a size of 10 draws 11 pixels a
  // side.
  RuntimeGraphicsDrawRect(r.g(), 0, 0, 10, 10);
  EXPECT_EQ(r.mask(0xFF0000), expected(14, 14, [](int32_t x, int32_t y) {
              return x <= 10 && y <= 10 && (x == 0 || x == 10 || y == 0 || y == 10);
            }));

  Canvas l(8, 3);
  graphicsForeColorSetter(l.g(), 0, 0x00FF00);
  RuntimeGraphicsDrawLine(l.g(), 1, 1, 6, 1);
  EXPECT_EQ(l.mask(0x00FF00), expected(8, 3, [](int32_t x, int32_t y) { return y == 1 && x >= 1 && x < 6; }))
      << "the end point is not drawn";
}

TEST_F(PictureTest, PixelsRoundTripInColorOrder) {
  Canvas c(4, 4);
  graphicsPixelSetter(c.g(), 2, 1, 0xFF0000);
  EXPECT_EQ(graphicsPixelGetter(c.g(), 2, 1), 0xFF0000);
  EXPECT_EQ(c.at(2, 1), 0xFF0000) << "memory holds B, G, R: red is 0x00FF0000 as a word";
  // The reverse direction: a write straight into the bitmap's memory must be visible to a read
  // through the port.
  rgbSurfaceSetPixel(c.surface.get(), 0, 3, 0x123456);
  EXPECT_EQ(graphicsPixelGetter(c.g(), 0, 3), 0x123456);
  rgbSurfaceSetPixel(c.surface.get(), 9, 9, 0x123456);  // outside: ignored
}

TEST_F(PictureTest, PolygonsReadPairsFromIndexOne) {
  zq::ArrayRecord* a = zq::array_create();
  zq::array_add_dimension(a, 0, 6);
  // Index 0 holds a decoy. Pairs read from there would be (99,1), (1,6), (1,6), making (1,6) a
  // corner, which the check for white at that point would catch.
  int32_t values[] = {99, 1, 1, 6, 1, 6, 6};
  for (int32_t i = 0; i <= 6; ++i) *reinterpret_cast<int32_t*>(zq::array_direct_write(a, i, 4, true)) = values[i];
  Canvas c(8, 8);
  graphicsForeColorSetter(c.g(), 0, 0xFF0000);
  graphicsDrawPolygon(c.g(), a);
  // (1,1) → (6,1) → (6,6) and back to (1,1).
  EXPECT_EQ(c.at(1, 1), 0xFF0000);
  EXPECT_EQ(c.at(5, 1), 0xFF0000);
  // This point lies on the right edge, while (3,3) lies on the closing diagonal that no pair in
  // the array spells out.
  EXPECT_EQ(c.at(6, 3), 0xFF0000);
  EXPECT_EQ(c.at(3, 3), 0xFF0000);
  EXPECT_EQ(c.at(1, 6), 0xFFFFFF);
  // The array was created directly and no handle owns it, so the test must dispose of it.
  zq::array_dispose(a, nullptr);

  EXPECT_THROW(graphicsDrawPolygon(c.g(), nullptr), Raised);
  EXPECT_THROW(graphicsFillPolygon(c.g(), nullptr), Raised);
}

TEST_F(PictureTest, DrawPictureLeftOutArgumentsUseTheOwnSize) {
  Canvas source(3, 2), target(8, 8);
  source.fill(0x00FF00);
  RuntimeGraphicsDrawPicture(target.g(), source.picture.get(), 2, 4, kOut, kOut, kOut, kOut, kOut, kOut);
  EXPECT_EQ(target.mask(0x00FF00),
            expected(8, 8, [](int32_t x, int32_t y) { return x >= 2 && x < 5 && y >= 4 && y < 6; }));

  // Scaled: the whole 3 x 2 source into 6 x 4.
  Canvas scaled(8, 8);
  // Destination size comes before the source rectangle in the argument list: 6 x 4 on the target,
  // then origin (0,0) and size 3 x 2 in the source.
  RuntimeGraphicsDrawPicture(scaled.g(), source.picture.get(), 0, 0, 6, 4, 0, 0, 3, 2);
  EXPECT_EQ(scaled.mask(0x00FF00), expected(8, 8, [](int32_t x, int32_t y) { return x < 6 && y < 4; }));

  // A nil picture is passed over without a raise, unlike a nil array for a polygon.
  RuntimeGraphicsDrawPicture(target.g(), nullptr, 0, 0, kOut, kOut, kOut, kOut, kOut, kOut);  // nothing
}

TEST_F(PictureTest, TransparentPicturesLetTheirWhiteShowThrough) {
  for (int32_t depth : {1, 8, 16, 32}) {
    SCOPED_TRACE(depth);
    ObjectHandle pic = ObjectHandle::take(newPicture(4, 4, depth));
    ObjectHandle g = ObjectHandle::take(pictureGraphicsGetter(pic.get(), 0));
    // No colour was set, so this relies on a new Graphics drawing in black. It fills x and y from
    // 1 to 2.
    RuntimeGraphicsFillRect(g.get(), 1, 1, 2, 2);  // black square, white border
    pictureTransparentSetter(pic.get(), 0, 1);
    EXPECT_EQ(pictureTransparentGetter(pic.get(), 0), 1);

    Canvas target(4, 4);
    target.fill(0xFF0000);
    RuntimeGraphicsDrawPicture(target.g(), pic.get(), 0, 0, kOut, kOut, kOut, kOut, kOut, kOut);
    // At 16 bits the border reads back as 0xF8F8F8 rather than 0xFFFFFF, yet it must still count
    // as white and let the red through.
    EXPECT_EQ(target.at(0, 0), 0xFF0000);
    EXPECT_EQ(target.at(3, 3), 0xFF0000);
    EXPECT_EQ(target.at(1, 1), 0x000000);
    EXPECT_EQ(target.at(2, 2), 0x000000);

    // Drawn into again (the stamp moves): the next transparent draw shows it.
    graphicsPixelSetter(g.get(), 0, 0, 0);
    RuntimeGraphicsDrawPicture(target.g(), pic.get(), 0, 0, kOut, kOut, kOut, kOut, kOut, kOut);
    // Pixel (0,0) was white in the earlier draw. Anything kept from that draw and reused now would
    // leave the target red here.
    EXPECT_EQ(target.at(0, 0), 0x000000);

    // Opaque again: white is white, the picture's own pixels untouched.
    pictureTransparentSetter(pic.get(), 0, 0);
    RuntimeGraphicsDrawPicture(target.g(), pic.get(), 0, 0, kOut, kOut, kOut, kOut, kOut, kOut);
    EXPECT_EQ(target.at(3, 3), depth == 16 ? 0xF8F8F8 : 0xFFFFFF);
  }
}

TEST_F(PictureTest, RgbSurfaceWritesReachTheNextTransparentDraw) {
  Canvas pic(2, 1);
  pictureTransparentSetter(pic.picture.get(), 0, 1);
  Canvas target(2, 1);
  target.fill(0xFF0000);
  // This first draw matters: it gives the picture a chance to keep transparency data that the
  // write below must then make stale.
  RuntimeGraphicsDrawPicture(target.g(), pic.picture.get(), 0, 0, kOut, kOut, kOut, kOut, kOut, kOut);
  EXPECT_EQ(target.at(1, 0), 0xFF0000);
  // This write bypasses the Graphics, so the picture has to notice the change by another way than
  // its port's drawing.
  rgbSurfaceSetPixel(pic.surface.get(), 1, 0, 0x0000FF);
  RuntimeGraphicsDrawPicture(target.g(), pic.picture.get(), 0, 0, kOut, kOut, kOut, kOut, kOut, kOut);
  EXPECT_EQ(target.at(1, 0), 0x0000FF);
  EXPECT_EQ(target.at(0, 0), 0xFF0000);
}

TEST_F(PictureTest, ProjectImagesStayWhiteAfterATransparentDraw) {
  // A 2 x 1 image at 16 bits (5-5-5): white, then black; rows padded to 4.
  const uint8_t record[] = {16, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0x7F, 0x00, 0x00};
  ObjectHandle pic = ObjectHandle::take(zq::graphics::new_picture(nullptr));
  zq::graphics::attach_project_picture(pic.get(), record, sizeof record);
  ASSERT_EQ(pictureWidthGetter(pic.get(), 0), 2);
  EXPECT_EQ(pictureGraphicsGetter(pic.get(), 0), nullptr) << "project images are not drawn into";
  EXPECT_EQ(pictureRGBSurfaceGetter(pic.get(), 0), nullptr);

  Canvas target(2, 1);
  target.fill(0x00FF00);
  pictureTransparentSetter(pic.get(), 0, 1);
  RuntimeGraphicsDrawPicture(target.g(), pic.get(), 0, 0, kOut, kOut, kOut, kOut, kOut, kOut);
  EXPECT_EQ(target.at(0, 0), 0x00FF00);
  EXPECT_EQ(target.at(1, 0), 0x000000);
  pictureTransparentSetter(pic.get(), 0, 0);
  RuntimeGraphicsDrawPicture(target.g(), pic.get(), 0, 0, kOut, kOut, kOut, kOut, kOut, kOut);
  // Had the transparent draw altered the image itself to let the white show through, this opaque
  // draw would reveal it.
  EXPECT_EQ(target.at(0, 0), 0xF8F8F8) << "the shared image kept its (5-5-5) white";

  // Records that do not hold what they claim give no image.
  const uint8_t short_rows[] = {32, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  // The size suits one pixel, but the count claims 0x7FFFFFFF bytes where only 4 follow.
  const uint8_t long_count[] = {32, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4};
  // The arrays decay to pointers inside the pairs, so their sizes, 24 and 20, travel alongside.
  for (auto [bytes, size] : {std::pair{short_rows, sizeof short_rows}, std::pair{long_count, sizeof long_count}}) {
    ObjectHandle p = ObjectHandle::take(zq::graphics::new_picture(nullptr));
    zq::graphics::attach_project_picture(p.get(), bytes, static_cast<uint32_t>(size));
    EXPECT_EQ(pictureWidthGetter(p.get(), 0), 0);
  }
}

TEST_F(PictureTest, PortsOnTwoPicturesTakeTurnsWithTheirOwnState) {
  Canvas a(6, 6), b(6, 6);
  graphicsForeColorSetter(a.g(), 0, 0xFF0000);
  graphicsForeColorSetter(b.g(), 0, 0x0000FF);
  graphicsPenWidthSetter(b.g(), 0, 1);
  // Alternating makes each call take the DC from the other port, so each colour must be selected
  // again every time. Canvas a gets a diagonal and b a run along its top row, which shows any
  // drawing that lands on the wrong picture.
  for (int32_t i = 0; i < 3; ++i) {
    graphicsPixelSetter(a.g(), i, i, graphicsForeColorGetter(a.g(), 0));
    RuntimeGraphicsFillRect(b.g(), i, 0, 1, 1);
  }
  EXPECT_EQ(a.at(2, 2), 0xFF0000);
  EXPECT_EQ(b.at(2, 0), 0x0000FF);
  EXPECT_EQ(a.at(2, 0), 0xFFFFFF);
  EXPECT_EQ(b.at(2, 2), 0xFFFFFF);
  // The picture outlives neither its Graphics nor its surface's image.
  ObjectHandle keep = a.graphics;
  a.surface.reset();
  a.picture.reset();
  // With the picture and surface handles dropped, only the Graphics is still held; it must keep
  // the image alive for drawing and still report its width of 6.
  RuntimeGraphicsFillRect(keep.get(), 0, 0, 2, 2);
  EXPECT_EQ(graphicsWidthGetter(keep.get(), 0), 6);
}

}  // namespace
