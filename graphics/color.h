// Colours of the language: a Color is 0x00RRGGBB. Drawing keeps three
// 16-bit components (the 8-bit value times 257); GDI takes a COLORREF
// (red in the low byte).
//
// Invariants:
// - Every conversion to a Color clamps each component to 0..255; a
//   component built from a fraction is fraction × 255 truncated toward zero,
//   and a NaN fraction counts as 0.
// - All arithmetic is IEEE double (SSE2): the results do not depend on the
//   x87 precision a compiled caller left behind.
// - Color ↔ components ↔ COLORREF round-trips exactly.
#pragma once
#include <cstdint>

#include "platform/win32.h"

namespace zq::graphics {

struct Rgb16 {
  uint16_t red = 0, green = 0, blue = 0;
};

Rgb16 components_of(int32_t color);
int32_t color_of(Rgb16 c);
COLORREF colorref_of(Rgb16 c);
COLORREF colorref_of_color(int32_t color);
int32_t color_of_colorref(COLORREF ref);

int32_t rgb_color(int32_t red, int32_t green, int32_t blue);
// From three fractions 0..1 each.
int32_t color_from_fractions(double red, double green, double blue);
int32_t hsv_color(double hue, double saturation, double value);
int32_t cmy_color(double cyan, double magenta, double yellow);

double color_hue(int32_t color);
double color_saturation(int32_t color);
double color_value(int32_t color);

}  // namespace zq::graphics
