// Text through Graphics entries on pictures: the baseline rule, word wrap,
// fonts kept across port switches, the shared font cache and the list of
// the system's fonts.
#include <gtest/gtest.h>

#include "entry_decls.h"
#include "graphics/drawing_port.h"
#include "graphics/font_cache.h"
#include "tests/graphics/graphics_fixture.h"
#include "values/string_handle.h"

namespace {
using namespace graphics_test;
using namespace zq::entry;
using zq::ObjectHandle;
using zq::StringHandle;

// The tests draw or measure text on small 32-bit pictures, then look for ink row by row, compare
// widths or ask the font cache for its counts. A Sheet owns a picture and the Graphics taken from
// it, and that Graphics is what the runtime entries receive. The current port is shared state that
// outlives a test, so the fixture releases it after each one.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

struct Sheet {
  // The order matters: the graphics initialiser reads picture, so picture comes first, and
  // destruction runs the other way, letting the Graphics handle go before the picture's.
  ObjectHandle picture, graphics;
  Sheet(int32_t w, int32_t h)
      : picture(ObjectHandle::take(newPicture(w, h, 32))),
        graphics(ObjectHandle::take(pictureGraphicsGetter(picture.get(), 0))) {}
  zq::Object* g() const { return graphics.get(); }
  // Rows that hold any non-white pixel: first and last, or -1.
  std::pair<int32_t, int32_t> inked_rows() const {
    int32_t first = -1, last = -1;
    for (int32_t y = 0; y < graphicsHeightGetter(g(), 0); ++y)
      for (int32_t x = 0; x < graphicsWidthGetter(g(), 0); ++x)
        if (graphicsPixelGetter(g(), x, y) != 0xFFFFFF) {
          // Rows are scanned from the top, so first is set once while last moves with each later
          // hit: ink on rows 5 and 9 only gives {5, 9}.
          if (first < 0) first = y;
          last = y;
        }
    return {first, last};
  }
};

class TextTest : public ::testing::Test {
 protected:
  // This runs after the test body's Sheets are gone, so the next test starts with no current port.
  void TearDown() override { zq::graphics::release_current_port(); }
};

TEST_F(TextTest, TheBaselineIsTheRowGiven) {
  Sheet s(80, 40);
  graphicsTextFontSetter(s.g(), 0, StringHandle::from("Helvetica").get());
  RuntimeGraphicsDrawString(s.g(), StringHandle::from("Hello").get(), 10, 20, 0);
  auto [first, last] = s.inked_rows();
  EXPECT_EQ(last, 19) << "'Hello' has no descender: its ink ends on the row above the baseline";
  // Ink may not rise above the ascent: were it 12, the bound would be 7 and the first inked row at
  // least 8. A blank sheet gives -1 and fails here too.
  EXPECT_GT(first, 20 - RuntimeGraphicsTextAscent(s.g()) - 1);
  EXPECT_LT(first, 19);

  // A second sheet keeps s with ink down to row 19 only, which the null text check at the end
  // relies on.
  Sheet down(80, 40);
  graphicsTextFontSetter(down.g(), 0, StringHandle::from("Helvetica").get());
  RuntimeGraphicsDrawString(down.g(), StringHandle::from("gyp").get(), 10, 20, 0);
  EXPECT_GT(down.inked_rows().second, 20) << "descenders go below the baseline";

  // Wrapped: the first line's baseline is at y as well; a narrow width
  // breaks the words onto further lines.
  Sheet wrapped(80, 60);
  graphicsTextFontSetter(wrapped.g(), 0, StringHandle::from("Helvetica").get());
  graphicsForeColorSetter(wrapped.g(), 0, 0xFF0000);
  // The last argument is the wrap width, where 0 above meant no wrapping. 70 leaves room for the
  // whole word, so the ink must end on row 19 just as in the unwrapped case.
  RuntimeGraphicsDrawString(wrapped.g(), StringHandle::from("Hello").get(), 10, 20, 70);
  EXPECT_EQ(wrapped.inked_rows().second, 19);
  RuntimeGraphicsDrawString(wrapped.g(), StringHandle::from("Hi Hi Hi").get(), 10, 20, 12);
  // One line of this text would end on row 19, so ink more than half a line height below the
  // baseline proves a second line. With a height of 14 the limit would be row 27.
  EXPECT_GT(wrapped.inked_rows().second, 20 + RuntimeGraphicsTextHeight(wrapped.g()) / 2);
  EXPECT_EQ(graphicsPixelGetter(wrapped.g(), 0, 0), 0xFFFFFF);

  // Null text is tried both without and with a wrap width. Its baseline of 30 lies below the
  // existing ink, so a stray mark would push the last inked row past 19.
  RuntimeGraphicsDrawString(s.g(), nullptr, 0, 30, 0);  // nothing
  RuntimeGraphicsDrawString(s.g(), nullptr, 0, 30, 50);
  EXPECT_EQ(s.inked_rows().second, 19);
}

TEST_F(TextTest, EachPortKeepsItsFontAcrossSwitches) {
  Sheet big(10, 10), small(10, 10);
  graphicsTextSizeSetter(big.g(), 0, 36);
  graphicsBoldSetter(big.g(), 0, 1);
  graphicsTextSizeSetter(small.g(), 0, 9);
  StringHandle text = StringHandle::from("Hello");
  // These first widths are the reference for the loop below. The sizes differ by four, so asking
  // for only twice the width leaves room for rounding and hinting.
  int32_t wide = RuntimeGraphicsStringWidth(big.g(), text.get());
  int32_t narrow = RuntimeGraphicsStringWidth(small.g(), text.get());
  EXPECT_GT(wide, 2 * narrow);
  // The second round measures each port again after it has already lost its turn twice, not just
  // after its first selection.
  for (int i = 0; i < 2; ++i) {
    // Each switch releases the other port (its DC gets SYSTEM_FONT back).
    EXPECT_EQ(RuntimeGraphicsStringWidth(big.g(), text.get()), wide);
    EXPECT_EQ(RuntimeGraphicsStringWidth(small.g(), text.get()), narrow);
  }
  EXPECT_GE(RuntimeGraphicsTextHeight(big.g()), 36);
  EXPECT_LT(RuntimeGraphicsTextHeight(small.g()), 20);
  EXPECT_GT(RuntimeGraphicsTextAscent(big.g()), RuntimeGraphicsTextAscent(small.g()));
  EXPECT_EQ(RuntimeGraphicsStringWidth(big.g(), nullptr), 0);

  // Changing the size takes effect at the next use.
  graphicsTextSizeSetter(big.g(), 0, 9);
  EXPECT_LT(RuntimeGraphicsStringWidth(big.g(), text.get()), wide);
}

TEST_F(TextTest, PortsAskingForTheSameFontShareOne) {
  // The cache is shared by the whole process, so the test compares against the count at its start
  // rather than against zero.
  int32_t before = zq::graphics::font_cache_size();
  // Declared outside the block so that the handle can still be queried once both ports are gone.
  HFONT shared = nullptr;
  {
    Sheet a(10, 10), b(10, 10);
    for (const Sheet* s : {&a, &b}) {
      graphicsTextFontSetter(s->g(), 0, StringHandle::from(s == &a ? "Helvetica" : "HELVETICA").get());
      // The height is thrown away: the call is there to make the port select its font, since
      // settings take effect at the next use.
      RuntimeGraphicsTextHeight(s->g());
    }
    HFONT fa = zq::graphics::port_of(a.g())->selected_font();
    ASSERT_NE(fa, nullptr);
    EXPECT_EQ(zq::graphics::port_of(b.g())->selected_font(), fa);
    // Each port counts as one user even while the other is current, and names that differ only in
    // case lead to one cache entry.
    EXPECT_EQ(zq::graphics::font_use_count(fa), 2);
    EXPECT_EQ(zq::graphics::font_cache_size(), before + 1);
    char face[64] = {};
    HDC dc = zq::graphics::port_of(a.g())->begin_text();
    // This asks the DC for the face really in use, which shows that Helvetica was mapped to Arial.
    GetTextFaceA(dc, sizeof face, face);
    EXPECT_STREQ(face, "Arial");
    shared = fa;

    // A style change takes another font and gives this one back.
    graphicsItalicSetter(b.g(), 0, 1);
    RuntimeGraphicsTextHeight(b.g());
    EXPECT_NE(zq::graphics::port_of(b.g())->selected_font(), fa);
    // Port a still holds the upright font, so its count falls from 2 to 1 and not to 0.
    EXPECT_EQ(zq::graphics::font_use_count(fa), 1);
  }
  EXPECT_EQ(zq::graphics::font_cache_size(), before) << "both ports gone: every font given back";
  EXPECT_EQ(zq::graphics::font_use_count(shared), 0);
  EXPECT_EQ(GetObjectType(shared), 0u) << "the font was deleted";
}

TEST_F(TextTest, SystemFontsAreListedOnce) {
  int32_t count = getFontCount();
  ASSERT_GT(count, 0);
  EXPECT_EQ(getFontCount(), count);
  StringHandle first = StringHandle::take(getFontName(0));
  EXPECT_FALSE(first.empty());
  StringHandle last = StringHandle::take(getFontName(count - 1));
  EXPECT_FALSE(last.empty());
  // Valid indexes run from 0 to count - 1, so these are the nearest values outside on either side.
  for (int32_t bad : {-1, count}) {
    try {
      getFontName(bad);
      ADD_FAILURE() << bad << " raised nothing";
    } catch (const Raised& r) {
      EXPECT_EQ(r.kind, zq::BuiltinException::OutOfBounds);
    }
  }
}

}  // namespace
