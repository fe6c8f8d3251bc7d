// Font enumeration: EnumFontsA and EnumFontFamiliesA.
//
// The faces offered are the installed families and the Windows face names
// the substitution table serves (Arial, Times New Roman, ...), sorted
// without regard to case, each once. Without a face name, every face is
// reported once, in its regular style; with one, each style of that face.
// Each report carries the LOGFONTA that selects it and its TEXTMETRICA at
// the default cell height. The result is the last value the procedure
// returned (it stops the enumeration by returning 0), or 1 when it was
// never called.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi32/font_catalogue.h"
#include "platform/gdi32/font_names.h"
#include "platform/gdi32/text_internal.h"

using namespace zq::gdi;
namespace text = zq::platform::text;

namespace {

constexpr int kEnumCellHeight = 16;

std::vector<std::string> face_names() {
  std::vector<std::string> names = text::FontCatalogue::get().families();
  for (const std::string& n : text::windows_face_names()) names.push_back(n);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  names.erase(std::unique(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
                return strcasecmp(a.c_str(), b.c_str()) == 0;
              }), names.end());
  return names;
}

struct Style {
  int weight;
  bool italic;
};

// The styles installed for a face (of the family it resolves to), regular
// first; none when the face is not offered.
std::vector<Style> styles_of(const std::string& face, std::string* canonical) {
  std::vector<std::string> names = face_names();
  auto it = std::find_if(names.begin(), names.end(),
                         [&](const std::string& n) { return strcasecmp(n.c_str(), face.c_str()) == 0; });
  if (it == names.end()) return {};
  *canonical = *it;
  text::ResolvedFace r = text::resolve_face(*it, 0, 0);
  std::vector<Style> styles;
  for (const text::FaceFile& f : text::FontCatalogue::get().faces()) {
    if (f.condensed || !text::same_name(f.family, r.family)) continue;
    if (f.weight < 400 && f.weight != 0) continue;  // light cuts are families of their own on Windows
    styles.push_back({f.weight, f.italic});
  }
  if (styles.empty()) styles.push_back({400, false});
  return styles;
}

int report(const DcState& s, const std::string& face, Style style, FONTENUMPROCA proc, LPARAM data) {
  LOGFONTA lf{};
  lf.lfHeight = kEnumCellHeight;
  lf.lfWeight = style.weight;
  lf.lfItalic = style.italic ? 255 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  std::shared_ptr<const text::RealizedFont> font = text::realize_font(font_request(lf));
  if (!font) return 1;
  TEXTMETRICA tm;
  fill_text_metrics(s, font->metrics(), &tm);
  lf.lfHeight = tm.tmHeight;
  lf.lfWidth = tm.tmAveCharWidth;
  lf.lfWeight = tm.tmWeight;
  lf.lfCharSet = tm.tmCharSet;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = static_cast<BYTE>((tm.tmPitchAndFamily & 0xF0) |
                                          ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH));
  return proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
}

int enumerate(HDC dc, LPCSTR face, FONTENUMPROCA proc, LPARAM data) {
  if (!proc) return 0;
  std::lock_guard<std::recursive_mutex> guard(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  DcState identity;
  const DcState& s = d ? d->state : identity;
  int result = 1;
  if (!face || !*face) {
    for (const std::string& name : face_names()) {
      result = report(s, name, Style{400, false}, proc, data);
      if (result == 0) break;
    }
    return result;
  }
  std::string canonical;
  for (Style style : styles_of(face, &canonical)) {
    result = report(s, canonical, style, proc, data);
    if (result == 0) break;
  }
  return result;
}

}  // namespace

extern "C" {

int WINAPI EnumFontsA(HDC dc, LPCSTR face, FONTENUMPROCA proc, LPARAM data) {
  return enumerate(dc, face, proc, data);
}

int WINAPI EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM data) {
  return enumerate(dc, family, proc, data);
}

}  // extern "C"
