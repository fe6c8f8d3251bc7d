// Realising fonts: LOGFONT semantics over FreeType faces.
#include "platform/gdi32/font_realized.h"

#include "platform/window_surface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>

#include "platform/gdi32/font_catalogue.h"
#include "platform/gdi32/font_charset.h"
#include "platform/gdi32/font_names.h"

namespace zq::platform::text {
namespace {

constexpr int kDefaultCellHeight = 16;

// a * b / c rounded to nearest, halves away from zero (GDI's MulDiv).
int mul_div(long long a, long long b, long long c) {
  // A zero divisor gives 0. Rounding is done on magnitudes and the sign is put back last: for -7 *
  // 1 / 2, half is 1, (7 + 1) / 2 is 4, and the result is -4.
  if (c == 0) return 0;
  long long n = a * b;
  long long half = (c < 0 ? -c : c) / 2;
  bool negative = (n < 0) != (c < 0);
  long long q = ((n < 0 ? -n : n) + half) / (c < 0 ? -c : c);
  return static_cast<int>(negative ? -q : q);
}

// The weighted average of lowercase widths that tmAveCharWidth reports
// (the OS/2 table's original definition), in font units; 0 when the face
// lacks one of the letters.
int weighted_average_units(FT_Face face) {
  // Weights for a to z, then the space. They add up to 1000, hence the division at the end.
  static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20, 56,
                                   56, 17, 4,  49, 56,  71, 31, 10, 18, 3,  18, 2,  166};
  long long sum = 0;
  for (int i = 0; i < 27; ++i) {
    FT_ULong ch = i < 26 ? 'a' + i : ' ';
    FT_UInt gi = FT_Get_Char_Index(face, ch);
    FT_Fixed adv = 0;
    if (gi == 0 || FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &adv) != 0) return 0;
    sum += static_cast<long long>(adv) * kWeights[i];
  }
  return static_cast<int>(sum / 1000);
}

// tmPitchAndFamily: family from the PANOSE classification; the low bits
// are TMPF_FIXED_PITCH (set for variable pitch), TMPF_VECTOR, TMPF_TRUETYPE.
uint8_t pitch_and_family(FT_Face face, const TT_OS2* os2) {
  // Fixed width wins over PANOSE, and a variable-pitch face without an OS/2 table stays Swiss. A
  // fixed face gives 0x30 | 0x02 | 0x04 = 0x36, a plain variable one 0x27.
  constexpr uint8_t kVariable = 0x01, kVector = 0x02, kTrueType = 0x04;
  constexpr uint8_t kRoman = 0x10, kSwiss = 0x20, kModern = 0x30, kScript = 0x40, kDecorative = 0x50;
  bool fixed = FT_IS_FIXED_WIDTH(face);
  uint8_t family = kSwiss;
  if (fixed) {
    family = kModern;
  } else if (os2) {
    const FT_Byte* panose = os2->panose;
    if (panose[0] == 3) family = kScript;
    else if (panose[0] == 4 || panose[0] == 5) family = kDecorative;
    else if (panose[0] == 2 && panose[1] >= 2 && panose[1] <= 10) family = kRoman;
  }
  return static_cast<uint8_t>(family | kVector | kTrueType | (fixed ? 0 : kVariable));
}

// Everything that tells one realised font from another. The face name counts although the file may
// be the same: Arial and MS Sans Serif can share a file but must answer to different names. A
// field left out of the comparison would make different requests share one font.
struct Key {
  std::string path;
  int index, height, width, weight;
  bool italic, underline, strikeout;
  uint8_t charset;
  std::string face_name;
  bool operator<(const Key& o) const {
    return std::tie(path, index, height, width, weight, italic, underline, strikeout, charset, face_name) <
           std::tie(o.path, o.index, o.height, o.width, o.weight, o.italic, o.underline, o.strikeout,
                    o.charset, o.face_name);
  }
};

}  // namespace

bool text_antialias() {
  // Smooth glyphs are for people looking at a screen; headless surfaces
  // (tests, snapshots) keep exact text pixels.
  static const bool on = zq::platform::windows_reach_a_screen();
  return on;
}

std::shared_ptr<const RealizedFont> realize_font(const FontRequest& request) {
  // The character set is settled first because its realised value, not the requested one, steers
  // the choice of face and is what the metrics report.
  CharsetInfo cs = charset_info(request.charset);
  ResolvedFace resolved = resolve_face(request.face_name, request.pitch_and_family, cs.charset);
  int weight = request.weight <= 0 ? 400 : std::min(request.weight, 1000);
  const FaceFile* file = FontCatalogue::get().find(resolved.family, weight, request.italic);
  if (!file) return nullptr;

  // Held to the end, since it guards the map below as well as FreeType. The mutex is not
  // recursive, so advance() and glyph(), which lock it themselves, must not be called from here.
  std::lock_guard<std::mutex> lock(freetype_lock());
  // Weak references let a font die with its last holder; an expired entry is simply realised
  // again.
  static std::map<Key, std::weak_ptr<const RealizedFont>> realised;
  Key key{file->path, file->index, request.height, std::max(request.width, 0), weight, request.italic,
          request.underline, request.strikeout, cs.charset, resolved.face_name};
  auto found = realised.find(key);
  if (found != realised.end())
    if (auto existing = found->second.lock()) return existing;

  FT_Face face = open_face(file->path, file->index);
  if (!face) return nullptr;
  std::shared_ptr<RealizedFont> font(new RealizedFont());
  font->face_ = face;
  font->face_name_ = resolved.face_name;
  font->family_ = file->family;
  font->code_page_ = cs.code_page;
  // Synthetic bold applies only when the chosen file is lighter than 600: asking for 700 emboldens
  // a 400 file but leaves a 700 file alone.
  font->embolden_ = weight >= 600 && file->weight < 600;
  font->oblique_ = request.italic && !file->italic;
  font->antialias_ = text_antialias();

  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  int upem = face->units_per_EM ? face->units_per_EM : 2048;
  int win_ascent = os2 ? os2->usWinAscent : face->ascender;
  // FreeType's descender is negative below the baseline, while the win descent is a positive
  // distance, so the sign is flipped.
  int win_descent = os2 ? os2->usWinDescent : -face->descender;
  if (win_ascent + win_descent <= 0) {
    win_ascent = face->ascender;
    win_descent = -face->descender;
  }
  int cell_units = std::max(win_ascent + win_descent, 1);

  FontMetrics& m = font->metrics_;
  int height = request.height == 0 ? kDefaultCellHeight : request.height;
  // With 2048 units per em, ascent 1854 and descent 434, a height of -16 gives em 16, ascent 14,
  // descent 3 and so a cell of 17. A height of 16 gives em 14, ascent 13 and descent 3.
  if (height < 0) {
    m.em = -height;
    m.ascent = mul_div(win_ascent, m.em, upem);
    m.descent = mul_div(win_descent, m.em, upem);
  } else {
    m.em = std::max(mul_div(height, upem, cell_units), 1);
    m.ascent = mul_div(win_ascent, height, cell_units);
    // Taken as the remainder, not scaled by itself, so that rounding cannot make the cell differ
    // from the requested height.
    m.descent = height - m.ascent;
  }
  m.height = m.ascent + m.descent;
  m.internal_leading = m.height - m.em;
  if (hhea) {
    // The hhea descender is negative, so the inner subtraction is the full hhea height. Whatever
    // the win cell already adds over that height is taken off the line gap, and a negative rest
    // becomes 0.
    int gap = hhea->Line_Gap - (cell_units - (hhea->Ascender - hhea->Descender));
    m.external_leading = std::max(0, mul_div(gap, m.em, upem));
  }

  // The letter average comes first, then the OS/2 average, then half an em, so the divisor below
  // is always positive.
  int average_units = weighted_average_units(face);
  if (average_units == 0 && os2) average_units = os2->xAvgCharWidth;
  if (average_units <= 0) average_units = upem / 2;
  font->y_ppem_ = m.em;
  // A requested width stretches the glyphs sideways only. For width 8 and an average of 904 units
  // in 2048, x_ppem_ is 8 * 2048 / 904, rounded to 18, while y_ppem_ stays at the em.
  font->x_ppem_ = request.width > 0 ? std::max(mul_div(request.width, upem, average_units), 1) : m.em;
  m.ave_char_width = request.width > 0 ? request.width : mul_div(average_units, font->x_ppem_, upem);
  m.max_char_width = mul_div(face->bbox.xMax - face->bbox.xMin, font->x_ppem_, upem);

  m.weight = font->embolden_ ? 700 : (os2 && os2->usWeightClass ? os2->usWeightClass : file->weight);
  m.italic = request.italic || file->italic ? 255 : 0;
  m.underlined = request.underline ? 255 : 0;
  m.struck_out = request.strikeout ? 255 : 0;
  m.pitch_and_family = pitch_and_family(face, os2);
  m.charset = cs.charset;

  if (post) {
    m.underline_thickness = std::max(1, mul_div(post->underlineThickness, m.em, upem));
    // The table's position is negative below the baseline and is negated to count rows downwards;
    // half the thickness is taken off to get from the middle of the line to its top. A line that
    // would run past the descent is then moved up, at most to the baseline row.
    m.underline_offset = std::max(0, mul_div(-post->underlinePosition, m.em, upem) - m.underline_thickness / 2);
    if (m.underline_offset + m.underline_thickness > m.descent)
      m.underline_offset = std::max(0, m.descent - m.underline_thickness);
  }
  if (os2) {
    m.strikeout_thickness = std::max(1, mul_div(os2->yStrikeoutSize, m.em, upem));
    m.strikeout_offset = mul_div(os2->yStrikeoutPosition, m.em, upem);
  } else {
    m.strikeout_offset = m.ascent / 3;
  }

  // Fonts still in use are kept, so the map can grow beyond 64 entries.
  if (realised.size() >= 64)  // forget fonts nobody holds any more
    for (auto it = realised.begin(); it != realised.end();)
      it = it->second.expired() ? realised.erase(it) : std::next(it);
  // Assignment is needed here, because an expired entry may still sit under this key and emplace
  // would leave it in place.
  realised[key] = font;
  return font;
}

// Fonts of different sizes share one FT_Face, so the size must be set again before each glyph
// load, under the same hold of the lock.
void RealizedFont::set_size() const { FT_Set_Pixel_Sizes(face_, x_ppem_, y_ppem_); }

unsigned RealizedFont::glyph_index(uint16_t ch) const { return FT_Get_Char_Index(face_, ch); }

// Three steps: the lock-free table for characters below 256, then the map by glyph index under the
// lock, then a load from FreeType. Characters with the same glyph share one map entry. A width of
// 0 is stored as 1 in the fast table, so it still reads as known.
int RealizedFont::advance(uint16_t ch) const {
  if (ch < 256)
    if (int known = fast_advances_[ch].load(std::memory_order_acquire)) return known - 1;
  std::lock_guard<std::mutex> lock(freetype_lock());
  unsigned gi = glyph_index(ch);
  auto it = advances_.find(gi);
  if (it != advances_.end()) {
    if (ch < 256) fast_advances_[ch].store(it->second + 1, std::memory_order_release);
    return it->second;
  }
  set_size();
  int adv = 0;
  if (FT_Load_Glyph(face_, gi, FT_LOAD_TARGET_MONO) == 0) {
    if (embolden_) FT_GlyphSlot_Embolden(face_->glyph);
    // Advances are in 64ths of a pixel, and adding 32 rounds to nearest: 608 (9.5 pixels) becomes
    // 640 >> 6 = 10. A glyph that fails to load keeps width 0, and that is cached too.
    adv = static_cast<int>((face_->glyph->advance.x + 32) >> 6);
  }
  advances_.emplace(gi, adv);
  if (ch < 256) fast_advances_[ch].store(adv + 1, std::memory_order_release);
  return adv;
}

const Glyph& RealizedFont::glyph(uint16_t ch) const {
  if (ch < 256)
    if (const Glyph* known = fast_glyphs_[ch].load(std::memory_order_acquire)) return *known;
  std::lock_guard<std::mutex> lock(freetype_lock());
  unsigned gi = glyph_index(ch);
  auto it = glyphs_.find(gi);
  if (it != glyphs_.end()) {
    if (ch < 256) fast_glyphs_[ch].store(&it->second, std::memory_order_release);
    return it->second;
  }
  Glyph g;
  set_size();
  // Loaded with the same target as in advance(), even when anti-aliasing, so image and width come
  // from the same hinting. If loading or rendering fails, an empty glyph is cached and nothing is
  // drawn for it.
  if (FT_Load_Glyph(face_, gi, FT_LOAD_TARGET_MONO) == 0) {
    FT_GlyphSlot slot = face_->glyph;
    if (oblique_) FT_GlyphSlot_Oblique(slot);
    if (embolden_) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, antialias_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
      const FT_Bitmap& bm = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int>(bm.width);
      g.height = static_cast<int>(bm.rows);
      g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
      for (int y = 0; y < g.height; ++y) {
        // FreeType's rows may be padded, so they are stepped by pitch; coverage is packed at
        // exactly width bytes a row.
        const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
          // Monochrome rows hold eight pixels a byte, leftmost in the high bit: x = 10 reads bit 5
          // of byte 1. Each bit widens to 0 or 255.
          uint8_t c = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                          : row[x];
          g.coverage[static_cast<size_t>(y) * g.width + x] = c;
        }
      }
      for (int y = 0; y < g.height; ++y) {
        const uint8_t* row = &g.coverage[static_cast<size_t>(y) * g.width];
        // A row of 0, 255, 255, 128, 255 yields the runs [1, 3) and [4, 5), and the 128 sets
        // partial.
        for (int x = 0; x < g.width;) {
          if (row[x] != 255) {
            g.partial = g.partial || row[x] != 0;
            ++x;
            continue;
          }
          int start = x;
          while (x < g.width && row[x] == 255) ++x;
          g.runs.push_back({y, start, x});
        }
      }
    }
  }
  const Glyph* made = &glyphs_.emplace(gi, std::move(g)).first->second;
  // Published only once the glyph is complete in the map; the release store pairs with the acquire
  // load above, so a reader without the lock sees finished contents.
  if (ch < 256) fast_glyphs_[ch].store(made, std::memory_order_release);
  return *made;
}

std::vector<RealizedFont::Char> RealizedFont::decode(const char* text, int count) const {
  std::vector<Char> out;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  // Each step moves on by 1 or 2 bytes. A lead byte at the very end has no partner and is decoded
  // alone, so the text is never read past count; a count of 0 or less gives an empty result.
  for (int i = 0; i < count;) {
    int len = char_length(code_page_, p + i, count - i);
    out.push_back({decode_char(code_page_, p + i, len), len});
    i += len;
  }
  return out;
}

}  // namespace zq::platform::text
