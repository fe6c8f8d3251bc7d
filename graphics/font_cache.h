// The process-wide font cache: GDI fonts shared by every port that asks for
// the same name, size and style.
//
// Invariants:
// - One entry per (name by name comparison, size, bold, italic, underline),
//   newest first, holding the GDI font and its use count (≥ 1). An entry
//   whose count reaches 0 is removed and its font deleted at once.
// - Fonts are created with height -size, weight 700 for bold else 400, the
//   face name the language's names map to (face_name_for) and the
//   character set of the application's script (set_font_charset; 1,
//   DEFAULT_CHARSET, until start-up sets it).
// - Unguarded: fonts are taken and given back on the event-loop thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32.h"

namespace zq::graphics {

// Style flags of a port: condensed has no effect on fonts.
constexpr uint8_t kStyleBold = 1;
constexpr uint8_t kStyleItalic = 2;
constexpr uint8_t kStyleUnderline = 4;
constexpr uint8_t kStyleCondensed = 8;

// "System", "Application", "Geneva" → "MS Sans Serif"; "Courier" →
// "Courier New"; "Times" → "Times New Roman"; "Helvetica" → "Arial";
// "Osaka" → "MS UI Gothic"; any other name as given.
std::string face_name_for(std::string_view name);

void set_font_charset(int32_t charset);
int32_t font_charset();

// A font with one more use; null when GDI could not make it.
HFONT take_font(std::string_view name, int32_t size, uint8_t style);
// One use fewer; null is ignored.
void give_back_font(HFONT font);

// For tests: entries in the cache and the use count of a font (0 if absent).
int32_t font_cache_size();
int32_t font_use_count(HFONT font);

}  // namespace zq::graphics
