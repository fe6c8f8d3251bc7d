// The colour functions as tables of cases, through the entry routines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "entry_decls.h"
#include "graphics/color.h"

namespace {
using namespace zq::entry;

// Runs each colour entry on fixed inputs, with components, hue, saturation and value given as
// fractions from 0 to 1. The tables call the entries while they are being initialised, and the
// loops afterwards only compare, so one wrong case does not hide the others. NaN gets its own
// cases because every ordered comparison with it is false, which lets it slip through a carelessly
// ordered clamp.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fractions scale by 255 and truncate: 0.5 gives 127.5, hence 0x7F. The huge-value case pins where
// clamping happens: hue 0.25 at value 1 would have red at half, 0x7F, but 1e300 pushes red and
// green both past the top, giving 0xFFFF00.
TEST(Color, BuildsFromComponents) {
  struct Case {
    const char* what;
    int32_t got, want;
  } cases[] = {
      {"RGB clamps each component", RuntimeRGB(300, -5, 128), 0xFF0080},
      {"RGB of 255s", RuntimeRGB(255, 255, 255), 0xFFFFFF},
      {"HSV grey truncates 127.5", RuntimeHSV(0, 0, 0.5), 0x7F7F7F},
      {"HSV red", RuntimeHSV(0, 1, 1), 0xFF0000},
      {"HSV yellow at exactly 1/6 (double arithmetic)", RuntimeHSV(1.0 / 6.0, 1, 1), 0xFFFF00},
      {"HSV cyan", RuntimeHSV(0.5, 1, 1), 0x00FFFF},
      {"HSV hue 1 counts as 0", RuntimeHSV(1, 1, 1), 0xFF0000},
      {"HSV negative hue counts as 0", RuntimeHSV(-0.5, 1, 1), 0xFF0000},
      {"HSV value above 1 clamps", RuntimeHSV(0, 0, 2), 0xFFFFFF},
      {"HSV negative value clamps", RuntimeHSV(0, 0, -1), 0x000000},
      {"HSV half saturation", RuntimeHSV(0, 0.5, 1), 0xFF7F7F},
      {"HSV NaN hue is 0", RuntimeHSV(kNaN, 1, 1), 0xFF0000},
      {"HSV NaN saturation is grey", RuntimeHSV(0.25, kNaN, 0.5), 0x7F7F7F},
      {"HSV NaN value is black", RuntimeHSV(0.25, 1, kNaN), 0x000000},
      {"HSV huge value clamps", RuntimeHSV(0.25, 1, 1e300), 0xFFFF00},
      {"CMY white", RuntimeCMY(0, 0, 0), 0xFFFFFF},
      {"CMY black", RuntimeCMY(1, 1, 1), 0x000000},
      {"CMY truncates", RuntimeCMY(0.5, 0, 1), 0x7FFF00},
      {"CMY out of range clamps", RuntimeCMY(-1, 2, 0), 0xFF00FF},
      {"CMY NaN is 0", RuntimeCMY(kNaN, 1, 1), 0xFF0000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Color, ReadsItsParts) {
  EXPECT_EQ(readColorRed(0x123456), 0x12);
  EXPECT_EQ(readColorGreen(0x123456), 0x34);
  EXPECT_EQ(readColorBlue(0x123456), 0x56);
  // Grey and black have no spread between components, or no maximum to divide by, so their hue or
  // saturation is defined as 0. For 0xFF8080 the saturation is (255 - 128) / 255.
  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"hue of green", readColorHue(0x00FF00), 1.0 / 3.0},
      {"hue of blue", readColorHue(0x0000FF), 2.0 / 3.0},
      {"hue of magenta wraps to 5/6", readColorHue(0xFF00FF), 5.0 / 6.0},
      {"hue of grey", readColorHue(0x808080), 0.0},
      {"saturation of black", readColorSaturation(0), 0.0},
      {"saturation of half red", readColorSaturation(0xFF8080), 127.0 / 255.0},
      {"value", readColorValue(0x3366CC), 204.0 / 255.0},
      {"cyan", readColorCyan(0x00FFFF), 1.0},
      {"magenta", readColorMagenta(0xFF00FF), 1.0},
      {"yellow", readColorYellow(0x000080), 127.0 / 255.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-15) << c.what;
}

TEST(Color, CrossesToGdiAndBack) {
  using namespace zq::graphics;
  EXPECT_EQ(colorref_of_color(0x123456), 0x563412u);
  EXPECT_EQ(color_of_colorref(0x563412), 0x123456);
  // Eight bits widen to sixteen by multiplying by 257, so 0xFF becomes exactly 0xFFFF and 0x01
  // becomes 0x0101.
  Rgb16 c = components_of(0xFF0180);
  EXPECT_EQ(c.red, 0xFFFF);
  EXPECT_EQ(c.green, 257);
  EXPECT_EQ(c.blue, 128 * 257);
  EXPECT_EQ(color_of(c), 0xFF0180);
}

TEST(Color, StandardColoursComeFromTheSystemInColorOrder) {
  EXPECT_EQ(getFrameColor(), 0x000000);
  EXPECT_EQ(getLightTingeColor(), 0xFFFFFF);
  EXPECT_EQ(getDarkTingeColor(), 0xAAAAAA);
  // The system gives COLORREFs (red low); the language wants red high.
  EXPECT_EQ(getFillColor(), 0xD4D0C8);
  // Greys read the same in either byte order; only unequal components, as here and in the fill
  // colour, reveal a missed swap. The expected values assume a system using this colour scheme.
  EXPECT_EQ(getHilightColor(), 0x0A246A);
  EXPECT_EQ(getTextColor(), 0x000000);
  EXPECT_EQ(getLightBevelColor(), 0xFFFFFF);
  EXPECT_EQ(getDarkBevelColor(), 0x808080);
}

}  // namespace
