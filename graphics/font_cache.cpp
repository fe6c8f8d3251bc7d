// The font cache: see font_cache.h.
#include "graphics/font_cache.h"

#include <list>

#include "values/name_compare.h"

namespace zq::graphics {
namespace {

// Keeps a list of GDI fonts with use counts, so that ports asking for the same name, size and
// style share one font. take_font searches the list and creates a font only on a miss;
// give_back_font lowers the count and deletes the font at 0. Each successful take therefore needs
// exactly one give-back.
struct Entry {
  int32_t uses;
  std::string name;  // as asked for
  uint8_t style;     // bold, italic and underline bits only
  int32_t size;
  HFONT font;
};

std::list<Entry>& entries() {
  // The list is allocated once and never destroyed, so a port torn down during process exit can
  // still give its font back.
  static auto* list = new std::list<Entry>();
  return *list;
}

int32_t g_charset = 1;  // DEFAULT_CHARSET

constexpr uint8_t kFontStyles = kStyleBold | kStyleItalic | kStyleUnderline;

}  // namespace

std::string face_name_for(std::string_view name) {
  static const struct {
    const char* asked;
    const char* face;
  } kFaces[] = {
      {"System", "MS Sans Serif"}, {"Application", "MS Sans Serif"}, {"Geneva", "MS Sans Serif"},
      {"Courier", "Courier New"},  {"Times", "Times New Roman"},      {"Helvetica", "Arial"},
      {"Osaka", "MS UI Gothic"},
  };
  for (const auto& f : kFaces) {
    if (name_equal(name, f.asked)) return f.face;
  }
  return std::string(name);
}

void set_font_charset(int32_t charset) { g_charset = charset; }
int32_t font_charset() { return g_charset; }

HFONT take_font(std::string_view name, int32_t size, uint8_t style) {
  // Condensed is masked off first, so text differing only in that flag shares one font.
  style &= kFontStyles;
  for (Entry& e : entries()) {
    // The requested name is compared, not the face: "System" and "Geneva" get separate entries
    // although both map to "MS Sans Serif".
    if (e.size == size && e.style == style && name_equal(e.name, name)) {
      ++e.uses;
      return e.font;
    }
  }
  std::string face = face_name_for(name);
  // A negative height asks GDI for character height rather than cell height, so size 12 is passed
  // as -12.
  HFONT font = CreateFontA(-size, 0, 0, 0, (style & kStyleBold) ? FW_BOLD : FW_NORMAL, (style & kStyleItalic) != 0,
                           (style & kStyleUnderline) != 0, FALSE, static_cast<DWORD>(g_charset),
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
  // A failure adds no entry, so a later call tries again.
  if (!font) return nullptr;
  entries().push_front(Entry{1, std::string(name), style, size, font});
  return font;
}

void give_back_font(HFONT font) {
  if (!font) return;
  auto& list = entries();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->font != font) continue;
    if (--it->uses == 0) {
      DeleteObject(font);
      list.erase(it);
    }
    return;
  }
}

int32_t font_cache_size() { return static_cast<int32_t>(entries().size()); }

int32_t font_use_count(HFONT font) {
  for (const Entry& e : entries()) {
    if (e.font == font) return e.uses;
  }
  return 0;
}

}  // namespace zq::graphics
