// The font engine below GDI's font objects: face substitution, character
// sets, and the metrics GDI derives from the face tables.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/gdi32/font_catalogue.h"
#include "platform/gdi32/font_charset.h"
#include "platform/gdi32/font_names.h"
#include "platform/gdi32/font_realized.h"

using namespace zq::platform::text;

namespace {

// A negative height asks for that em size, a positive one for a cell height, and 0 for the default
// cell. Requests made here keep FontRequest's default character set.
std::shared_ptr<const RealizedFont> font(const char* face, int height, int weight = 400, bool italic = false) {
  FontRequest r;
  r.face_name = face;
  r.height = height;
  r.weight = weight;
  r.italic = italic;
  auto f = realize_font(r);
  EXPECT_TRUE(f) << face;
  return f;
}

int extent(const RealizedFont& f, const char* text) {
  int sum = 0;
  // decode takes a byte count and yields characters, so a double-byte character adds one advance,
  // not two.
  for (const auto& c : f.decode(text, static_cast<int>(std::string(text).size()))) sum += f.advance(c.ch);
  return sum;
}

}  // namespace

TEST(FontNames, WindowsFacesResolveToTheirMetricTwins) {
  // face_name is the name reported back and family the installed font behind it. They vary
  // separately: "System" keeps its name while "helvetica" becomes "Arial", yet both use Liberation
  // Sans. With an empty name, the pitch and family bits choose the face.
  struct Case {
    const char* asked;
    uint8_t pitch_family;
    const char* face_name;
    const char* family;
  } cases[] = {
      {"Arial", 0, "Arial", "Liberation Sans"},
      {"helvetica", 0, "Arial", "Liberation Sans"},
      {"MS Sans Serif", 0, "MS Sans Serif", "Liberation Sans"},
      {"System", 0, "System", "Liberation Sans"},
      {"Times New Roman", 0, "Times New Roman", "Liberation Serif"},
      {"Times", 0, "Times New Roman", "Liberation Serif"},
      {"Courier New", 0, "Courier New", "Liberation Mono"},
      {"COURIER", 0, "Courier New", "Liberation Mono"},
      {"DejaVu Sans", 0, "DejaVu Sans", "DejaVu Sans"},
      {"No Such Face", 0, "Arial", "Liberation Sans"},
      {"", 0x10, "Times New Roman", "Liberation Serif"},  // FF_ROMAN
      {"", 0x31, "Courier New", "Liberation Mono"},       // FF_MODERN | FIXED_PITCH
  };
  for (const Case& c : cases) {
    ResolvedFace r = resolve_face(c.asked, c.pitch_family, 0);
    EXPECT_EQ(r.face_name, c.face_name) << c.asked;
    EXPECT_EQ(r.family, c.family) << c.asked;
  }
}

TEST(FontNames, EnumeratedWindowsNamesAreSortedAndExcludeSubstitutes) {
  auto names = windows_face_names();
  ASSERT_FALSE(names.empty());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }));
  EXPECT_NE(std::find(names.begin(), names.end(), "Arial"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Helvetica"), names.end());
  const auto& families = FontCatalogue::get().families();
  // The test for >= 0 catches a pair out of order and also two equal names, so finding no such
  // pair means the families ascend strictly, with no two differing only in case.
  EXPECT_TRUE(std::adjacent_find(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
                return strcasecmp(a.c_str(), b.c_str()) >= 0;
              }) == families.end());
}

TEST(FontCharset, CharsetsMapToTheirCodePages) {
  struct Case {
    // The realised set differs from the asked one in two rows: 1, the default character set,
    // follows the ANSI code page and so gives 0 under 1252, and the unknown 99 falls back to 0.
    uint8_t asked, realised;
    unsigned code_page;
  } cases[] = {
      {0, 0, 1252},     {1, 0, 1252},     {128, 128, 932},  {136, 136, 950}, {177, 177, 1255},
      {178, 178, 1256}, {161, 161, 1253}, {162, 162, 1254}, {222, 222, 874}, {204, 204, 1251},
      {238, 238, 1250}, {99, 0, 1252},  // unknown: ANSI
  };
  for (const Case& c : cases) {
    CharsetInfo info = charset_info(c.asked);
    // The cast makes a failure print a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(info.charset, c.realised) << int(c.asked);
    EXPECT_EQ(info.code_page, c.code_page) << int(c.asked);
  }
}

TEST(FontCharset, DefaultCharsetFollowsTheAnsiCodePage) {
  ASSERT_TRUE(platform::set_ansi_code_page(932));
  CharsetInfo info = charset_info(1);
  // The code page is shared by the whole process. Putting 1252 back straight after the query keeps
  // other tests that ask for the default character set from seeing 932.
  platform::set_ansi_code_page(1252);
  EXPECT_EQ(info.charset, 128);
  EXPECT_EQ(info.code_page, 932u);
}

TEST(FontCharset, ShiftJisTextSplitsIntoDoubleByteCharacters) {
  FontRequest r;
  r.face_name = "Arial";
  r.height = -12;
  r.charset = 128;
  auto f = realize_font(r);
  ASSERT_TRUE(f);
  // The literal is split before B because B is a hex digit and would otherwise be read as part of
  // the \xa0 escape.
  const char text[] = "A\x82\xa0" "B";  // A, HIRAGANA LETTER A, B
  // Four bytes, without the terminator: 41, then the pair 82 A0, then 42, which make three
  // characters.
  auto chars = f->decode(text, 4);
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].ch, 'A');
  EXPECT_EQ(chars[1].ch, 0x3042);
  EXPECT_EQ(chars[1].bytes, 2);
  EXPECT_EQ(chars[2].ch, 'B');
  // A lead byte at the end stands alone.
  EXPECT_EQ(f->decode("\x82", 1).size(), 1u);
}

// Liberation Sans shares Arial's tables (2048 units an em, winAscent 1854,
// winDescent 434, hhea line gap 67) and advance widths, so GDI's rules give
// Arial's figures: ascent = round(1854 * em / 2048) and so on.
TEST(FontMetrics, ArialFiguresFromGdiRules) {
  // Worked for an em of 12: ascent 1854 * 12 / 2048 = 10.9, so 11; descent 434 * 12 / 2048 = 2.5,
  // so 3; internal leading 11 + 3 - 12 = 2; external leading 67 * 12 / 2048 = 0.4, so 0. For a
  // cell of 19 an em of 17 gives 15 + 4 = 19, while 18 would give 16 + 4 = 20, too tall.
  struct Case {
    int height;
    int em, ascent, descent, internal, external, ave;
  } cases[] = {
      {-12, 12, 11, 3, 2, 0, 5},
      {-16, 16, 14, 3, 1, 1, 7},
      {-32, 32, 29, 7, 4, 1, 14},
      {19, 17, 15, 4, 2, 1, 8},  // a cell height: exactly tmHeight
      {0, 14, 13, 3, 2, 0, 6},   // the default cell height, 16
  };
  for (const Case& c : cases) {
    auto f = font("Arial", c.height);
    const FontMetrics& m = f->metrics();
    SCOPED_TRACE(c.height);
    EXPECT_EQ(m.em, c.em);
    EXPECT_EQ(m.ascent, c.ascent);
    EXPECT_EQ(m.descent, c.descent);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_EQ(m.internal_leading, c.internal);
    EXPECT_EQ(m.external_leading, c.external);
    EXPECT_EQ(m.ave_char_width, c.ave);
    EXPECT_EQ(m.weight, 400);
    EXPECT_EQ(m.pitch_and_family, 0x27);  // FF_SWISS | TRUETYPE | VECTOR | variable
    EXPECT_EQ(m.first_char, 0x1E);
    EXPECT_EQ(m.last_char, 0xFF);
  }
  EXPECT_EQ(font("Arial", 19)->metrics().height, 19);
  // The low bit is set for variable pitch, despite its Windows name TMPF_FIXED_PITCH: 0x36 has it
  // clear, while 0x27 and 0x17 have it set.
  EXPECT_EQ(font("Courier New", -13)->metrics().pitch_and_family, 0x36);  // FF_MODERN, fixed
  EXPECT_EQ(font("Times New Roman", -13)->metrics().pitch_and_family, 0x17);
}

TEST(FontMetrics, ExtentIsTheSumOfWholePixelAdvances) {
  auto f = font("Arial", -12);
  int h = f->advance('H'), e = f->advance('e'), l = f->advance('l'), o = f->advance('o');
  EXPECT_EQ(extent(*f, "Hello"), h + e + 2 * l + o);
  EXPECT_EQ(extent(*f, "AV"), f->advance('A') + f->advance('V'));  // no kerning
  // Courier New: every character has the same advance, the average width.
  auto mono = font("Courier New", -12);
  EXPECT_EQ(mono->advance('i'), mono->advance('W'));
  EXPECT_EQ(mono->advance('i'), mono->metrics().ave_char_width);
}

TEST(FontMetrics, BoldAndItalicUseTheirCuts) {
  auto bold = font("Arial", -16, 700);
  EXPECT_EQ(bold->metrics().weight, 700);
  // Advances are whole pixels, so rounding may hide the difference at this size; bold must only
  // not be narrower.
  EXPECT_GE(extent(*bold, "Hello"), extent(*font("Arial", -16), "Hello"));
  auto italic = font("Times New Roman", -16, 400, true);
  // The flag is 255 when set, not 1, so test it against zero.
  EXPECT_EQ(italic->metrics().italic, 255);
  EXPECT_EQ(italic->family(), "Liberation Serif");
  // Same request, same font.
  EXPECT_EQ(font("Arial", -16, 700).get(), bold.get());
}

TEST(FontGlyphs, MonochromeGlyphsSitOnTheBaseline) {
  auto f = font("Arial", -16);
  const Glyph& h = f->glyph('H');
  // Stops here on an empty glyph, for which the next two checks would pass without proving
  // anything.
  ASSERT_GT(h.height, 0);
  // top counts rows from the baseline up to the glyph's first row, so height less top is the
  // number of rows below the baseline: none for 'H', at least one for 'p'.
  EXPECT_EQ(h.top, h.height);  // bottom of H on the baseline
  for (uint8_t c : h.coverage) EXPECT_TRUE(c == 0 || c == 255);
  const Glyph& p = f->glyph('p');
  EXPECT_GT(p.height, p.top);  // descender below it
}
