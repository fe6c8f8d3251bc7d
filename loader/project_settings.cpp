// The application's settings.
//
// Invariants: see project_settings.h.
#include "loader/project_settings.h"

#include <utility>

#include "files/file_types.h"
#include "graphics/font_cache.h"
#include "values/packed.h"

namespace zq {
namespace {
AppSettings& settings() {
  // Built on first use, so the defaults are in place even for a caller that runs before any
  // settings stream is read.
  static AppSettings s;
  return s;
}
DefaultFont& font() {
  static DefaultFont f;
  return f;
}

// Puts the most significant byte first: 00 00 01 02 gives 258. When the stream ends early, out
// keeps its old value.
bool read_be32(PackedReader& r, int32_t& out) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    auto b = r.read_byte();
    if (!b) return false;
    v = (v << 8) | *b;
  }
  out = static_cast<int32_t>(v);
  return true;
}

Error damaged(const char* what) { return Error{std::string("the settings stream ends in its ") + what}; }
}  // namespace

Result<AppSettings> read_settings_stream(const uint8_t* bytes, uint32_t size) {
  PackedReader r(bytes, size);
  AppSettings s;
  auto appearance = r.read_byte();
  if (!appearance) return damaged("appearance flag");
  s.appearance = *appearance;
  int32_t unused = 0;
  // The first of the two values is read only to move past it; the second is the script code.
  if (!read_be32(r, unused) || !read_be32(r, s.script_code)) return damaged("script code");
  auto f = r.read_int();
  if (!f) return damaged("file type list");
  for (int32_t i = 0; i < *f; ++i) {
    auto a = r.read_text(), b = r.read_text(), c = r.read_text(), d = r.read_text();
    if (!d) return damaged("file type list");
    s.file_types.push_back({std::string(*a), std::string(*b), std::string(*c), std::string(*d)});
  }
  // The texts of this list are not kept, but each must be read, because the MDI fields come after
  // them and have no position of their own.
  auto t = r.read_int();
  if (!t) return damaged("text list");
  for (int32_t i = 0; i < *t; ++i) {
    if (!r.read_text()) return damaged("text list");
  }
  auto mdi = r.read_byte();
  if (!mdi) return damaged("MDI flag");
  s.mdi = *mdi != 0;
  auto caption = r.read_text();
  if (!caption) return damaged("MDI caption");
  s.mdi_caption = std::string(*caption);
  return s;
}

// Script 13, for example, gives 128, while the initial script code 0 falls through to 1.
int32_t charset_for_script(int32_t script_code) {
  switch (script_code) {
    case 12: return 177;  // Hebrew
    case 13: return 128;  // Shift JIS
    case 14: return 178;  // Arabic
    case 16: return 161;  // Greek
    case 19: return 162;  // Turkish
    case 21: return 136;  // Chinese Big5
    case 24: return 222;  // Thai
    case 34: return 204;  // Cyrillic
    default: return 1;    // default
  }
}

const AppSettings& app_settings() { return settings(); }
void set_app_settings(AppSettings s) {
  // Folder items and the file dialogs read the file types from their own
  // list; fonts take the character set of the script.
  std::vector<files::FileType> types;
  for (const FileTypeEntry& t : s.file_types) types.push_back({t.name, t.mac_type, t.mac_creator, t.extensions});
  files::set_file_types(std::move(types));
  graphics::set_font_charset(charset_for_script(s.script_code));
  // Moved last, because the lines above still read the file types and the script code from s.
  settings() = std::move(s);
}
// Worked out from the script code on each call instead of being stored, so it cannot disagree with
// the current settings.
int32_t app_charset() { return charset_for_script(settings().script_code); }

const DefaultFont& default_font() { return font(); }
void set_default_font(DefaultFont f) { font() = std::move(f); }

}  // namespace zq
