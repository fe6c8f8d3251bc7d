// Measuring text: metrics, face names, extents and character widths of the
// font selected into a DC. An extent is the sum of whole-pixel advances
// (no kerning) by the font's cell height, so measuring a string piece by
// piece adds up to measuring it whole.
#include <algorithm>
#include <cstring>

#include "platform/gdi32/font_charset.h"
#include "platform/gdi32/text_internal.h"
#include "platform/wingdi_text_widths.h"

using namespace zq::gdi;
namespace text = zq::platform::text;

// Answers questions about the font selected into a DC, with lengths measured in device pixels and
// returned in logical units. Each query checks its arguments, then uses this macro to take the
// lock, find the DC and realise its font, returning the given failure value if either is missing.
// The macro declares guard, d, font and s in the calling function, so it must stand at function
// scope, and the lock lasts until that function returns.
#define WITH_FONT(dc, fail)                                                 \
  std::lock_guard<std::recursive_mutex> guard(gdi_lock());                  \
  std::shared_ptr<DC> d = find_dc(dc);                                      \
  if (!d) return fail;                                                      \
  std::shared_ptr<const text::RealizedFont> font = dc_font(*d);             \
  if (!font) return fail;                                                   \
  const DcState& s = d->state; \
  (void)s

namespace {

BOOL extent(HDC dc, LPCSTR str, int count, LPSIZE size) {
  // A null string is accepted with a count of 0, giving width 0 and the full cell height.
  if (!size || count < 0 || (!str && count > 0)) return FALSE;
  WITH_FONT(dc, FALSE);
  int width = 0;
  for (const auto& c : font->decode(str, count)) width += font->advance(c.ch);
  // Converted once after summing, so rounding doesn't build up with each character.
  size->cx = to_logical_width(s, width);
  size->cy = to_logical_height(s, font->metrics().height);
  return TRUE;
}

BOOL char_widths(HDC dc, UINT first, UINT last, INT* widths) {
  // widths needs last - first + 1 entries, at most 65536.
  if (!widths || first > last || last - first > 0xFFFF) return FALSE;
  WITH_FONT(dc, FALSE);
  for (UINT code = first; code <= last; ++code) {
    // Codes above 0xFF are split lead byte first: 0x8140 becomes 0x81, 0x40. Smaller codes decode
    // the second byte alone.
    uint8_t bytes[2] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
    uint16_t ch = code > 0xFF ? text::decode_char(font->code_page(), bytes, 2)
                              : text::decode_char(font->code_page(), bytes + 1, 1);
    widths[code - first] = to_logical_width(s, font->advance(ch));
  }
  return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA tm) {
  if (!tm) return FALSE;
  WITH_FONT(dc, FALSE);
  fill_text_metrics(s, font->metrics(), tm);
  return TRUE;
}

int WINAPI GetTextFaceA(HDC dc, int size, LPSTR face) {
  WITH_FONT(dc, 0);
  const std::string& name = font->face_name();
  // Tested before size, so a null buffer gets the needed length whatever size says. That length
  // counts the terminator, but the copied length below doesn't: a five-letter name gives 6 here,
  // and 3 when copied with size 4.
  if (!face) return static_cast<int>(name.size()) + 1;
  if (size <= 0) return 0;
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, name.data(), n);
  face[n] = '\0';
  return static_cast<int>(n);
}

BOOL WINAPI GetTextExtentPointA(HDC dc, LPCSTR str, int count, LPSIZE size) {
  return extent(dc, str, count, size);
}

BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR str, int count, LPSIZE size) {
  return extent(dc, str, count, size);
}

BOOL WINAPI GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths) {
  return char_widths(dc, first, last, widths);
}

BOOL WINAPI GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths) {
  return char_widths(dc, first, last, widths);
}

}  // extern "C"
