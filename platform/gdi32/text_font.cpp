// Logical fonts: CreateFontA and CreateFontIndirectA make font objects
// that hold a LOGFONTA; dc_font realises the one a DC has selected.
#include <cstdlib>
#include <cstring>

#include "platform/gdi32/text_internal.h"

namespace zq::gdi {
namespace {

// Creates font objects and turns the one selected into a DC into a font that can be measured and
// drawn. Creation only stores the LOGFONTA; the font engine is first asked for a font when dc_font
// runs. That function scales the stored size through the DC's mapping and keeps the result in the
// font object, where a later call giving the same device size finds it. The other helpers take the
// engine's device figures back to logical units, and a caller's logical character widths to device
// units.
int scaled_size(int logical, int device_magnitude) { return logical < 0 ? -device_magnitude : device_magnitude; }

}  // namespace

// Height and width are copied unscaled. dc_font overwrites both with device sizes before
// realising, while font enumeration uses the request as it stands.
platform::text::FontRequest font_request(const LOGFONTA& lf) {
  platform::text::FontRequest r;
  r.height = lf.lfHeight;
  r.width = lf.lfWidth;
  r.weight = lf.lfWeight;
  r.italic = lf.lfItalic != 0;
  r.underline = lf.lfUnderline != 0;
  r.strikeout = lf.lfStrikeOut != 0;
  r.charset = lf.lfCharSet;
  r.pitch_and_family = lf.lfPitchAndFamily;
  // The length is bounded because a name may fill the whole array with no terminator.
  r.face_name.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  return r;
}

std::shared_ptr<const platform::text::RealizedFont> dc_font(DC& dc) {
  DcState& s = dc.state;
  Font* font = s.font ? s.font.get() : nullptr;
  // Holds a reference to the stock font until the function returns, since font is only a raw
  // pointer into it.
  std::shared_ptr<GdiObject> fallback;
  if (!font) {
    fallback = stock_object(SYSTEM_FONT);
    font = static_cast<Font*>(fallback.get());
    if (!font) return nullptr;
  }
  // The magnitude is scaled and the sign put back afterwards, so a mapping that flips the y axis
  // can't change its meaning: a height of -12 under a doubling mapping gives -24.
  int height = scaled_size(font->log.lfHeight, std::abs(to_device_dy(s, std::abs(font->log.lfHeight))));
  int width = std::abs(to_device_dx(s, std::abs(font->log.lfWidth)));
  // A small height can scale down to 0, which would ask for the default height instead of a tiny
  // font, so it becomes 1 or -1.
  if (font->log.lfHeight != 0 && height == 0) height = font->log.lfHeight < 0 ? -1 : 1;
  // A failed realisation leaves a null font in the cache, which doesn't count as a hit, so the
  // next call tries again.
  if (font->realized && font->realized->font && font->realized->device_height == height &&
      font->realized->device_width == width)
    return font->realized->font;
  platform::text::FontRequest r = font_request(font->log);
  r.height = height;
  r.width = width;
  auto realized = std::make_shared<RealizedFont>();
  realized->device_height = height;
  realized->device_width = width;
  realized->font = platform::text::realize_font(r);
  // There is one slot per font object, so DCs with different mappings replace each other's entry.
  // Fonts already returned stay alive through their own shared pointers.
  font->realized = realized;
  return realized->font;
}

int to_logical_width(const DcState& s, int device_dx) {
  if (s.map_mode == MM_TEXT) return device_dx;
  // Subtracting the mapped zero point cancels the origins, leaving a pure length.
  return std::abs(to_logical(s, device_dx, 0).x - to_logical(s, 0, 0).x);
}

int to_logical_height(const DcState& s, int device_dy) {
  if (s.map_mode == MM_TEXT) return device_dy;
  return std::abs(to_logical(s, 0, device_dy).y - to_logical(s, 0, 0).y);
}

void fill_text_metrics(const DcState& s, const platform::text::FontMetrics& m, TEXTMETRICA* tm) {
  *tm = TEXTMETRICA{};
  tm->tmAscent = to_logical_height(s, m.ascent);
  tm->tmDescent = to_logical_height(s, m.descent);
  // Added up after conversion, so the height equals ascent plus descent even when each was
  // rounded.
  tm->tmHeight = tm->tmAscent + tm->tmDescent;
  tm->tmInternalLeading = to_logical_height(s, m.internal_leading);
  tm->tmExternalLeading = to_logical_height(s, m.external_leading);
  tm->tmAveCharWidth = to_logical_width(s, m.ave_char_width);
  tm->tmMaxCharWidth = to_logical_width(s, m.max_char_width);
  tm->tmWeight = m.weight;
  tm->tmOverhang = m.overhang;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = m.first_char;
  tm->tmLastChar = m.last_char;
  tm->tmDefaultChar = m.default_char;
  tm->tmBreakChar = m.break_char;
  tm->tmItalic = m.italic;
  tm->tmUnderlined = m.underlined;
  tm->tmStruckOut = m.struck_out;
  tm->tmPitchAndFamily = m.pitch_and_family;
  tm->tmCharSet = m.charset;
}

std::vector<int> char_advances(const DcState& s, const platform::text::RealizedFont& font,
                               const std::vector<platform::text::RealizedFont::Char>& chars, const INT* dx) {
  std::vector<int> out;
  out.reserve(chars.size());
  size_t byte = 0;
  for (const auto& c : chars) {
    if (dx) {
      // dx is indexed by byte, not by character: a double-byte character at byte 1 takes dx[1] +
      // dx[2], and the next one reads dx[3].
      int logical = dx[byte] + (c.bytes == 2 ? dx[byte + 1] : 0);
      out.push_back(to_device_dx(s, logical));
    } else {
      out.push_back(font.advance(c.ch));
    }
    byte += static_cast<size_t>(c.bytes);
  }
  return out;
}

}  // namespace zq::gdi

using namespace zq::gdi;

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(gdi_lock());
  auto font = std::make_shared<Font>();
  font->log = *lf;
  font->log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(add_object(font));
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                         DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strike_out);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  // The structure starts zeroed and the last byte is never written, so a long name is cut but
  // still terminated.
  if (face) strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

}  // extern "C"
