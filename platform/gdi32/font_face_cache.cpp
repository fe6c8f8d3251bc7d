// The FreeType library and its face cache.
#include "platform/gdi32/font_face_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <utility>

namespace zq::platform::text {
namespace {

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

}  // namespace

std::mutex& freetype_lock() {
  static std::mutex m;
  return m;
}

// Failures are cached as well: a file that cannot be opened leaves a null entry under its path and
// index, so later calls return null without trying the file again.
FT_Face open_face(const std::string& path, int index) {
  static std::map<std::pair<std::string, int>, FT_Face> faces;
  auto key = std::make_pair(path, index);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (!library() || FT_New_Face(library(), path.c_str(), index, &face) != 0) face = nullptr;
  // Fonts are realised at arbitrary pixel sizes, which needs outlines, so a bitmap-only face is
  // closed at once and counts as unopenable.
  if (face && !FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  if (face) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  faces.emplace(key, face);
  return face;
}

}  // namespace zq::platform::text
