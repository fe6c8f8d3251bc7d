// Colour arithmetic: see color.h.
#include "graphics/color.h"

#include <algorithm>
#include <cmath>

namespace zq::graphics {
namespace {

// Converts between packed colours, 16-bit components and COLORREF, and between packed colours and
// the HSV and CMY models. Fractions become bytes through byte_of_fraction, which clamps them, so
// the model code can pass its results on unchecked. The reverse direction unpacks a colour into a
// Unit and compares its largest and smallest parts.
int32_t clamp_byte(int32_t v) { return std::clamp(v, 0, 255); }

// fraction × 255, truncated toward zero and clamped; NaN gives 0. The range
// test comes before the conversion, which is undefined outside int32.
int32_t byte_of_fraction(double f) {
  if (std::isnan(f)) return 0;
  double scaled = f * 255.0;
  if (scaled <= 0.0) return 0;
  if (scaled >= 255.0) return 255;
  return static_cast<int32_t>(scaled);
}

double no_nan(double v) { return std::isnan(v) ? 0.0 : v; }

struct Unit {
  double red, green, blue;
};

Unit unit_of(int32_t color) {
  constexpr double kScale = 1.0 / 255.0;
  auto u = static_cast<uint32_t>(color);
  return {static_cast<double>((u >> 16) & 0xFF) * kScale, static_cast<double>((u >> 8) & 0xFF) * kScale,
          static_cast<double>(u & 0xFF) * kScale};
}

}  // namespace

// Multiplying by 257 repeats the byte, so 0xAB becomes 0xABAB and 255 becomes 65535, the full
// 16-bit range.
Rgb16 components_of(int32_t color) {
  auto u = static_cast<uint32_t>(color);
  return {static_cast<uint16_t>(((u >> 16) & 0xFF) * 257), static_cast<uint16_t>(((u >> 8) & 0xFF) * 257),
          static_cast<uint16_t>((u & 0xFF) * 257)};
}

// Dividing by 257 exactly undoes components_of; values in between round down, so 256 gives 0.
int32_t color_of(Rgb16 c) { return (c.red / 257) << 16 | (c.green / 257) << 8 | c.blue / 257; }

COLORREF colorref_of(Rgb16 c) {
  return static_cast<COLORREF>(c.red / 257) | static_cast<COLORREF>(c.green / 257) << 8 |
         static_cast<COLORREF>(c.blue / 257) << 16;
}

COLORREF colorref_of_color(int32_t color) { return colorref_of(components_of(color)); }

// Red and blue trade places, green stays and the top byte is dropped: 0x00112233 becomes
// 0x00332211.
int32_t color_of_colorref(COLORREF ref) {
  return static_cast<int32_t>((ref & 0xFF) << 16 | (ref & 0xFF00) | (ref >> 16 & 0xFF));
}

int32_t rgb_color(int32_t red, int32_t green, int32_t blue) {
  return clamp_byte(red) * 65536 + clamp_byte(green) * 256 + clamp_byte(blue);
}

int32_t color_from_fractions(double red, double green, double blue) {
  return byte_of_fraction(red) << 16 | byte_of_fraction(green) << 8 | byte_of_fraction(blue);
}

int32_t hsv_color(double hue, double saturation, double value) {
  double h = no_nan(hue), s = no_nan(saturation), v = no_nan(value);
  if (s == 0.0) {
    int32_t grey = byte_of_fraction(v);
    return grey << 16 | grey << 8 | grey;
  }
  // A hue outside 0..1 is not wrapped around but becomes 0, so 1.25 gives red, as 1.0 does.
  if (h >= 1.0 || h < 0.0) h = 0.0;
  double six = 6.0 * h;
  // The integer part picks one of six sectors and f is the position within it. Hue 0.25 with full
  // saturation and value gives i = 1, f = 0.5 and q = 0.5, hence 0x7FFF00.
  int i = std::min(static_cast<int>(std::floor(six)), 5);
  double f = six - i;
  double p = v * (1.0 - s);
  double q = v * (1.0 - s * f);
  double t = v * (1.0 - s * (1.0 - f));
  switch (i) {
    case 0: return color_from_fractions(v, t, p);
    case 1: return color_from_fractions(q, v, p);
    case 2: return color_from_fractions(p, v, t);
    case 3: return color_from_fractions(p, q, v);
    case 4: return color_from_fractions(t, p, v);
    default: return color_from_fractions(v, p, q);
  }
}

int32_t cmy_color(double cyan, double magenta, double yellow) {
  // NaN must be replaced before the subtraction: as an ink of 0 it leaves the component at 255,
  // whereas 1.0 - NaN would end up as 0.
  return color_from_fractions(1.0 - no_nan(cyan), 1.0 - no_nan(magenta), 1.0 - no_nan(yellow));
}

double color_value(int32_t color) {
  Unit u = unit_of(color);
  return std::max({u.red, u.green, u.blue});
}

double color_saturation(int32_t color) {
  Unit u = unit_of(color);
  double hi = std::max({u.red, u.green, u.blue});
  double lo = std::min({u.red, u.green, u.blue});
  // Black has hi = 0 and would otherwise divide zero by zero.
  return hi == 0.0 ? 0.0 : (hi - lo) / hi;
}

double color_hue(int32_t color) {
  // Greys leave here, so d below is never zero.
  if (color_saturation(color) == 0.0) return 0.0;
  Unit u = unit_of(color);
  double hi = std::max({u.red, u.green, u.blue});
  double d = hi - std::min({u.red, u.green, u.blue});
  double h;
  if (u.red == hi) h = (u.green - u.blue) / d;
  else if (u.green == hi) h = 2.0 + (u.blue - u.red) / d;
  else h = 4.0 + (u.red - u.green) / d;
  h /= 6.0;
  // Red as the maximum with more blue than green gives a negative sector: 0xFF00FF yields -1 / 6,
  // which becomes 5 / 6.
  return h < 0.0 ? h + 1.0 : h;
}

}  // namespace zq::graphics
