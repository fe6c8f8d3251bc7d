// A font made real: a face at a pixel size, with GDI's metrics, integer
// advance widths and glyph images.
//
// GDI's rules, kept here:
// - A negative height asks for the em height in pixels; a positive one for
//   the cell height (tmHeight), the face's winAscent + winDescent scaled
//   to it; 0 for the default cell height of 16.
// - tmHeight = tmAscent + tmDescent; tmInternalLeading = tmHeight - em;
//   tmExternalLeading is the hhea line gap beyond the win metrics.
// - Advance widths are whole pixels from the hinted glyphs; a string's
//   extent is the sum of its advances (no kerning).
// - Glyphs are monochrome (coverage 0 or 255, so text pixels are exactly
//   the text colour) unless windows are shown on a real screen, where
//   glyphs are anti-aliased for the people reading them.
// - A weight of 600 or more on a face without a bold cut is emboldened, and
//   italic on a face without an italic cut is slanted, by FreeType.
//
// Invariants: a RealizedFont never changes after realise_font returns it,
// except for its caches, which are filled under the FreeType lock; it may
// be shared by any number of GDI font objects and threads.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi32/font_face_cache.h"

namespace zq::platform::text {

// What a LOGFONTA asks for (escapement and orientation are not supported).
struct FontRequest {
  int height = 0;
  int width = 0;
  int weight = 0;  // 0: FW_DONTCARE, drawn as 400
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  uint8_t charset = 1;
  uint8_t pitch_and_family = 0;
  std::string face_name;
};

// TEXTMETRIC's fields, plus the decoration lines.
struct FontMetrics {
  int height = 0, ascent = 0, descent = 0;
  int internal_leading = 0, external_leading = 0;
  int ave_char_width = 0, max_char_width = 0;
  int weight = 400, overhang = 0;
  uint8_t first_char = 0x1E, last_char = 0xFF, default_char = 0x1F, break_char = 0x20;
  uint8_t italic = 0, underlined = 0, struck_out = 0;
  uint8_t pitch_and_family = 0, charset = 0;
  // Decorations, in rows relative to the baseline row (the first row below
  // the glyphs' bodies): underline from baseline + underline_offset,
  // strikeout from baseline - strikeout_offset; thickness at least 1.
  int underline_offset = 0, underline_thickness = 1;
  int strikeout_offset = 0, strikeout_thickness = 1;
  int em = 0;  // pixels per em
};

struct Glyph {
  int left = 0;     // from the pen position to the image's first column
  int top = 0;      // from the baseline up to the image's first row
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width * height, 0..255
  // The fully covered pixels as runs [x0, x1) of row y (image coordinates),
  // row by row; a monochrome glyph is these runs and nothing else.
  struct Run {
    int y, x0, x1;
  };
  std::vector<Run> runs;
  bool partial = false;  // some pixel has coverage between 0 and 255
};

class RealizedFont {
 public:
  const FontMetrics& metrics() const { return metrics_; }
  const std::string& face_name() const { return face_name_; }
  const std::string& family() const { return family_; }
  unsigned code_page() const { return code_page_; }

  // Advance width of a UTF-16 character in pixels.
  int advance(uint16_t ch) const;
  // Image of a UTF-16 character; the reference stays valid for the life of
  // the font.
  const Glyph& glyph(uint16_t ch) const;

  // Text in the font's code page: the characters and their byte lengths.
  struct Char {
    uint16_t ch;
    int bytes;
  };
  std::vector<Char> decode(const char* text, int count) const;

 private:
  friend std::shared_ptr<const RealizedFont> realize_font(const FontRequest& request);
  RealizedFont() = default;
  unsigned glyph_index(uint16_t ch) const;
  void set_size() const;

  FT_Face face_ = nullptr;
  int x_ppem_ = 0, y_ppem_ = 0;
  bool embolden_ = false, oblique_ = false, antialias_ = false;
  FontMetrics metrics_;
  std::string face_name_, family_;
  unsigned code_page_ = 1252;
  mutable std::unordered_map<unsigned, int> advances_;
  mutable std::unordered_map<unsigned, Glyph> glyphs_;
  // The first 256 characters once looked up, read without the lock (an
  // entry is written once, after its glyph or advance is in the maps above,
  // whose elements never move). An advance is stored plus one, 0 = not yet.
  mutable std::atomic<const Glyph*> fast_glyphs_[256] = {};
  mutable std::atomic<int> fast_advances_[256] = {};
};

// The realised font for a request: shared between equal requests. Never
// null while any outline font is installed.
std::shared_ptr<const RealizedFont> realize_font(const FontRequest& request);

// True when glyphs are anti-aliased (decided once: windows reach a screen).
bool text_antialias();

}  // namespace zq::platform::text
