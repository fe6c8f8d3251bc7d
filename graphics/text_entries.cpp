// Text through a Graphics object (drawing with baseline alignment or word
// wrap, measuring) and the list of the system's fonts.
#include <string>
#include <vector>

#include "base/raise.h"
#include "entry_decls.h"
#include "graphics/graphics_object.h"

namespace zq::graphics {
namespace {

constexpr UINT kWrapFormat = DT_WORDBREAK | DT_NOPREFIX;
constexpr int32_t kWrapBottom = 0x7FFF;

// Returning 1 keeps the enumeration going; 0 would end it after this font.
int CALLBACK collect_font(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
  reinterpret_cast<std::vector<std::string>*>(data)->push_back(font->lfFaceName);
  return 1;
}

// The face names of the screen's fonts, enumerated once.
const std::vector<std::string>& system_fonts() {
  // The list is never deleted, so references to it stay valid through shutdown. If no screen DC
  // can be had, the empty list is kept and later calls do not try again.
  static const auto* fonts = [] {
    auto* list = new std::vector<std::string>();
    HDC screen = GetDC(nullptr);
    if (screen) {
      EnumFontsA(screen, nullptr, collect_font, reinterpret_cast<LPARAM>(list));
      ReleaseDC(nullptr, screen);
    }
    return list;
  }();
  return *fonts;
}

}  // namespace
}  // namespace zq::graphics

namespace zq::entry {
using namespace zq::graphics;

void RuntimeGraphicsDrawString(Object* g, StringRecord* text, int32_t x, int32_t y, int32_t wrap_width) {
  DrawingPort* p = port_of(g);
  if (!p || !text) return;
  HDC dc = p->begin_text();
  if (!dc) return;
  StringHandle s = StringHandle::adopt(text);
  POINT a = p->to_dc(x, y);
  COLORREF previous = SetTextColor(dc, colorref_of(p->color));
  if (wrap_width == 0) {
    TextOutA(dc, a.x, a.y, s.c_view(), s.length());
  } else {
    const TEXTMETRICA* tm = p->metrics();
    // DrawText wants the top of the first line while the caller gives its baseline, so the
    // rectangle starts one ascent higher: y 40 with an ascent of 12 gives a top of 28.
    RECT r{a.x, a.y - (tm ? tm->tmAscent : 0), a.x + wrap_width, kWrapBottom};
    // DrawText expects top-left alignment, but the port's DC is kept at TA_BASELINE. The mode is
    // put back afterwards so that the next TextOut sits on its baseline.
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    DrawTextA(dc, s.c_view(), s.length(), &r, kWrapFormat);
    SetTextAlign(dc, TA_BASELINE);
  }
  SetTextColor(dc, previous);
  p->note_drawn();
}

// Measures the text as a single line, without wrapping. The result is 0 when there is nothing to
// measure with.
int32_t RuntimeGraphicsStringWidth(Object* g, StringRecord* text) {
  DrawingPort* p = port_of(g);
  if (!p || !text) return 0;
  HDC dc = p->begin_text();
  if (!dc) return 0;
  StringHandle s = StringHandle::adopt(text);
  SIZE size{0, 0};
  GetTextExtentPointA(dc, s.c_view(), s.length(), &size);
  return size.cx;
}

int32_t RuntimeGraphicsTextHeight(Object* g) {
  DrawingPort* p = port_of(g);
  const TEXTMETRICA* tm = p ? p->metrics() : nullptr;
  return tm ? tm->tmHeight : 0;
}

int32_t RuntimeGraphicsTextAscent(Object* g) {
  DrawingPort* p = port_of(g);
  const TEXTMETRICA* tm = p ? p->metrics() : nullptr;
  return tm ? tm->tmAscent : 0;
}

int32_t getFontCount() { return static_cast<int32_t>(system_fonts().size()); }

StringRecord* getFontName(int32_t index) {
  const auto& fonts = system_fonts();
  // With five fonts the valid indexes are 0 to 4.
  if (index < 0 || index >= static_cast<int32_t>(fonts.size())) raise_builtin_exception(BuiltinException::OutOfBounds);
  return StringHandle::from(fonts[static_cast<size_t>(index)]).detach();
}

}  // namespace zq::entry
