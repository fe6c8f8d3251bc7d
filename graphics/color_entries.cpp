// The colour entry routines: building colours, reading their parts, and
// the standard colours of the interface (from the system colours).
#include "entry_decls.h"
#include "graphics/color.h"

namespace zq::entry {
using namespace zq::graphics;

// Exposes the colour arithmetic as entry routines. Building a colour and reading its hue,
// saturation or value pass straight to the graphics functions, while the RGB and CMY parts are
// computed here from the packed integer. Interface colours are either fixed values or fetched from
// Windows on each call, so a changed system colour shows up at the next call.
int32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue) { return rgb_color(red, green, blue); }
int32_t RuntimeHSV(double hue, double saturation, double value) { return hsv_color(hue, saturation, value); }
int32_t RuntimeCMY(double cyan, double magenta, double yellow) { return cmy_color(cyan, magenta, yellow); }

// There is no mask, so the result stays within 0..255 only while the top byte is zero.
int32_t readColorRed(int32_t color) { return static_cast<int32_t>(static_cast<uint32_t>(color) >> 16); }
int32_t readColorGreen(int32_t color) { return (color >> 8) & 0xFF; }
int32_t readColorBlue(int32_t color) { return color & 0xFF; }

double readColorHue(int32_t color) { return color_hue(color); }
double readColorSaturation(int32_t color) { return color_saturation(color); }
double readColorValue(int32_t color) { return color_value(color); }
// Each ink is the complement of one component: 0x336699 has red 51, so cyan is 204 / 255 = 0.8.
double readColorCyan(int32_t color) { return (255 - ((color >> 16) & 0xFF)) / 255.0; }
double readColorMagenta(int32_t color) { return (255 - ((color >> 8) & 0xFF)) / 255.0; }
double readColorYellow(int32_t color) { return (255 - (color & 0xFF)) / 255.0; }

int32_t getFrameColor() { return 0x000000; }
// GetSysColor returns a COLORREF, with red in the low byte, so it must be reordered into a Color.
int32_t getFillColor() { return color_of_colorref(GetSysColor(COLOR_BTNFACE)); }
int32_t getTextColor() { return color_of_colorref(GetSysColor(COLOR_BTNTEXT)); }
int32_t getLightTingeColor() { return 0xFFFFFF; }
int32_t getDarkTingeColor() { return 0xAAAAAA; }
int32_t getLightBevelColor() { return color_of_colorref(GetSysColor(COLOR_BTNHIGHLIGHT)); }
int32_t getDarkBevelColor() { return color_of_colorref(GetSysColor(COLOR_BTNSHADOW)); }
int32_t getHilightColor() { return color_of_colorref(GetSysColor(COLOR_HIGHLIGHT)); }

}  // namespace zq::entry
