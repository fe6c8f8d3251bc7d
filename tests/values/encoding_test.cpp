// Text encodings: the code-page table, converters, the Japanese byte loops
// (checked against iconv on valid JIS X 0208 text), the guesser, and the
// platform's code-page conversions against iconv.
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/object_lifecycle.h"
#include "platform/win32.h"
#include "tests/memory/alloc_guard.h"
#include "tests/values/values_fixture.h"
#include "values/japanese_text.h"
#include "values/text_encoding.h"

namespace zq {
namespace {

using namespace entry;
using testing::AllocGuard;
using testing::new_string;
using testing::take_text;

// iconv as the oracle: one descriptor, reused for many texts.
class Oracle {
 public:
  // iconv_open reports an unknown encoding with -1. The object still exists then, and every
  // conversion through it returns false.
  Oracle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Oracle() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The converted text, or false when iconv refuses it.
  bool operator()(const std::string& in, std::string& out) {
    if (!ok()) return false;
    // Four output bytes for each input byte, plus 16 to spare. There is no retry with a larger
    // buffer, so running out of room would count as a refusal.
    buf_.resize(in.size() * 4 + 16);
    char* ip = const_cast<char*>(in.data());
    char* op = buf_.data();
    size_t il = in.size(), ol = buf_.size();
    // Puts the descriptor back in its initial state, since an earlier text may have failed halfway
    // or left a shift state behind.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // The second call, without input, writes any closing shift sequence, such as the return to
    // ASCII that ends ISO-2022-JP text.
    const bool done = iconv(cd_, &ip, &il, &op, &ol) != static_cast<size_t>(-1) &&
                      iconv(cd_, nullptr, nullptr, &op, &ol) != static_cast<size_t>(-1);
    // Set on failure too, with whatever was converted before the refusal.
    out.assign(buf_.data(), static_cast<size_t>(op - buf_.data()));
    return done;
  }

 private:
  iconv_t cd_;
  std::string buf_;
};

bool iconv_text(const char* to, const char* from, const std::string& in, std::string& out) {
  Oracle o(to, from);
  return o(in, out);
}

// Takes ints so that values from 0x80 up can be listed without narrowing errors, and keeps zero
// bytes, which a string built from a C literal would stop at.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

TEST(TextEncodings, CodePageTable) {
  // Base 0x100 picks its code page by format: 2 gives 65001 and 3 gives none. A result of 0 means
  // no code page, as for the unknown base 0x999.
  struct { int32_t base, format, want; } cases[] = {
      {0, 0, 10000},  {0x100, 2, 65001}, {0x100, 3, 0},   {0x103, 0, 1200}, {0x101, 1, 65000},
      {0x820, 0, 900001}, {0x920, 0, 900000}, {0xC02, 0, 37}, {0xA01, 0, 932}, {0x600, 9, 1252},
      {0x510, 0, 1361}, {0x999, 0, 0},
  };
  for (auto c : cases) EXPECT_EQ(encoding::code_page_for(c.base, c.format), c.want) << std::hex << c.base;
}

TEST(TextEncodings, ConvertersAndTheirAcceptance) {
  register_builtin_classes();
  AllocGuard guard;
  Object* roman = getTextEncoding(0, 0, 0);
  Object* latin1 = getTextEncoding(0x500, 0, 0);
  EXPECT_EQ(textEncodingBaseGetter(latin1), 0x500);
  EXPECT_EQ(getTextConverter(nullptr, latin1), nullptr);
  EXPECT_EQ(getTextConverter(roman, nullptr), nullptr);

  Object* c = getTextConverter(roman, latin1);
  ASSERT_NE(c, nullptr);
  StringRecord* text = new_string(bytes({'a', 0x8A, 0xA5}));
  // 0x95 is the bullet in code page 1252, while ISO 8859-1 has none, so base 0x500 is served as
  // 1252.
  EXPECT_EQ(take_text(textConverterConvert(c, text)), bytes({'a', 0xE4, 0x95})) << "a, a-umlaut, bullet";
  EXPECT_EQ(textConverterConvert(c, nullptr), nullptr);
  string_unlock(text);
  unlock_object(c);

  // Two unknown bases are accepted because both map to code page 0 and nothing needs converting.
  // With only one side unknown, as in the last row, there is no converter.
  struct { int32_t from, to; bool accepted; } pairs[] = {
      {0x999, 0x998, true},   // both unknown: a copying converter
      {0x420, 0x920, true},   {0x820, 0x920, true},  // the Japanese family
      {0x1, 0x500, false},    // Mac Japanese is not served here
      {0x100, 0x500, true},   {0x100 + 0, 0x999, false},
  };
  for (auto p : pairs) {
    Object* a = getTextEncoding(p.from, 0, 0);
    Object* b = getTextEncoding(p.to, 0, 0);
    Object* conv = getTextConverter(a, b);
    EXPECT_EQ(conv != nullptr, p.accepted) << std::hex << p.from << " " << p.to;
    // conv is null for the refused pairs, so unlock_object has to accept null.
    unlock_object(conv);
    unlock_object(a);
    unlock_object(b);
  }
  Object* unknown = getTextEncoding(0x999, 0, 0);
  Object* copy = getTextConverter(unknown, unknown);
  StringRecord* t = new_string("same");
  StringRecord* r = textConverterConvert(copy, t);
  // This compares pointers, not text: no copy is made. The result still carries its own reference,
  // so r and t are each unlocked.
  EXPECT_EQ(r, t) << "the same code page gives the text itself";
  string_unlock(r);
  string_unlock(t);
  for (Object* o : {copy, unknown, roman, latin1}) unlock_object(o);
  EXPECT_EQ(take_text(textEncodingInternetName(nullptr)), "");
  EXPECT_EQ(getInternetTextEncoding(nullptr), nullptr);
}

// A UTF-16 source is read as UTF-16LE instead of converting to nothing.
TEST(TextEncodings, Utf16SourceIsConverted) {
  // The input is U+0068, U+00E9 and U+20AC with the low byte first; they take one, two and three
  // bytes in UTF-8.
  EXPECT_EQ(encoding::convert(1200, 65001, bytes({'h', 0, 0xE9, 0, 0xAC, 0x20})), "h\xC3\xA9\xE2\x82\xAC");
  // Code page 1252 has no U+FFFD, so the replacement comes out as a question mark.
  EXPECT_EQ(encoding::convert(1200, 1252, bytes({'h', 0, 'i'})), "h?") << "a final odd byte is U+FFFD";
  // No byte order mark is put in front.
  EXPECT_EQ(encoding::convert(65001, 1200, "h\xC3\xA9"), bytes({'h', 0, 0xE9, 0}));
  EXPECT_EQ(encoding::convert(1200, 900000, bytes({0x42, 0x30})), bytes({0xA4, 0xA2})) << "U+3042 to EUC-JP";
}

TEST(JapaneseText, TheLoopsOnTheirOwnBytes) {
  // In EUC-JP, 0x8E introduces a half-width kana that Shift-JIS writes as one byte. Towards
  // ISO-2022-JP, half-width kana become full-width and a following voicing mark is merged: 0xB6
  // 0xDE gives the single pair 0x25 0x2C. 0xB1 has no voiced form, so its mark follows as a pair
  // of its own, 0x21 0x2B. A lead byte with nothing valid after it is copied unchanged.
  struct { std::string (*fn)(std::string_view); std::string in, want; } cases[] = {
      {japanese::euc_to_sjis, bytes({0xA4, 0xA2}), bytes({0x82, 0xA0})},
      {japanese::euc_to_sjis, bytes({0x8E, 0xB1, 'a'}), bytes({0xB1, 'a'})},
      {japanese::euc_to_sjis, bytes({'a', 0xA4}), bytes({'a', 0xA4})},  // a lead byte at the end
      {japanese::euc_to_sjis, bytes({0xA4, 0x41}), bytes({0xA4, 0x41})},
      {japanese::sjis_to_iso2022, bytes({0x82, 0xA0}), bytes({0x1B, '$', 'B', 0x24, 0x22, 0x1B, '(', 'J'})},
      {japanese::sjis_to_iso2022, bytes({0xB6, 0xDE}), bytes({0x1B, '$', 'B', 0x25, 0x2C, 0x1B, '(', 'J'})},
      {japanese::sjis_to_iso2022, bytes({0xB3, 0xDE}), bytes({0x1B, '$', 'B', 0x25, 0x74, 0x1B, '(', 'J'})},
      {japanese::sjis_to_iso2022, bytes({0xCA, 0xDF, '\n'}), bytes({0x1B, '$', 'B', 0x25, 0x51, 0x1B, '(', 'J', '\n'})},
      {japanese::sjis_to_iso2022, bytes({0xB1, 0xDE}), bytes({0x1B, '$', 'B', 0x25, 0x22, 0x21, 0x2B, 0x1B, '(', 'J'})},
      {japanese::sjis_to_iso2022, bytes({'a', 0x82}), bytes({'a', 0x82})},
      {japanese::iso2022_to_sjis, bytes({0x1B, '$', 'B', 0x24, 0x22, '\r', 0x24, 0x22}), bytes({0x82, 0xA0, '\r', 0x24, 0x22})},
      {japanese::iso2022_to_sjis, bytes({0x1B, 'K', 0x24, 0x22, 0x1B, '(', 'J', 'x'}), bytes({0x82, 0xA0, 'x'})},
      {japanese::iso2022_to_sjis, bytes({'a', 0x1B}), bytes({'a', 0x1B})},
      {japanese::iso2022_to_sjis, bytes({0x1B, '$'}), bytes({})},
      {japanese::iso2022_to_sjis, bytes({0x1B, '$', 'B', 0x24}), bytes({0x24})},
      {japanese::sjis_to_euc, bytes({0x82, 0xA0, 0xB1, 0x82}), bytes({0xA4, 0xA2, 0x8E, 0xB1, 0x82})},
  };
  // In the ISO-2022-JP rows a line end also ends two-byte mode, so the 0x24 0x22 after '\r' is
  // copied as it stands. A lone escape at the end is kept, but an escape cut off after '$' is
  // dropped.
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.want);
  struct { uint8_t half; uint16_t full; } kana[] = {
      {0xA1, 0x8142}, {0xA6, 0x8392}, {0xB1, 0x8341}, {0xDD, 0x8393}, {0xDE, 0x814A}, {0xDF, 0x814B}};
  // The full-width codes do not follow half-width order: 0xA6 gives 0x8392, next to the 0x8393 of
  // 0xDD, while 0xB1 gives 0x8341. A fixed offset would not work.
  for (auto k : kana) EXPECT_EQ(japanese::full_width_kana(k.half), k.full) << std::hex << int{k.half};
}

// Every JIS X 0208 pair goes to Shift-JIS and back, and wherever iconv knows
// the character, the loops agree with it in both families.
TEST(JapaneseText, AgreesWithIconvOnJisX0208) {
  std::string euc, iso = "\x1B$B";
  int known = 0;
  Oracle euc_to_sjis("SHIFT_JIS", "EUC-JP");
  // Both bytes run over 94 values, which makes 8836 pairs.
  for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      uint8_t s1, s2, r1, r2;
      japanese::jis_to_sjis(static_cast<uint8_t>(j1), static_cast<uint8_t>(j2), s1, s2);
      japanese::sjis_to_jis(s1, s2, r1, r2);
      ASSERT_EQ(r1 * 256 + r2, j1 * 256 + j2);
      // EUC-JP is the JIS pair with 0x80 added to each byte: 0x24 0x22 becomes 0xA4 0xA2.
      const std::string e = bytes({j1 + 0x80, j2 + 0x80});
      std::string oracle;
      // Pairs without a character stay out of the comparison texts, but their round trip has
      // already been checked.
      if (!euc_to_sjis(e, oracle)) continue;
      ++known;
      euc += e;
      iso += bytes({j1, j2});
    }
  }
  iso += "\x1B(B";
  // Keeps the test from passing on almost nothing, for instance when iconv refuses every pair.
  EXPECT_GT(known, 6800);
  std::string want;
  ASSERT_TRUE(iconv_text("SHIFT_JIS", "EUC-JP", euc, want));
  EXPECT_EQ(japanese::euc_to_sjis(euc), want);
  EXPECT_EQ(japanese::iso2022_to_sjis(iso), want);
  EXPECT_EQ(japanese::sjis_to_euc(want), euc);
  std::string iso_back;
  // The output is not compared with iso, because the loop closes with ESC ( J where iso ends in
  // ESC ( B. Having iconv read it back to EUC-JP compares the characters alone.
  ASSERT_TRUE(iconv_text("EUC-JP", "ISO-2022-JP", japanese::sjis_to_iso2022(want), iso_back));
  EXPECT_EQ(iso_back, euc);
}

TEST(JapaneseText, Guesses) {
  // 0x820 follows from an escape sequence, 0x920 means EUC-JP, 0xA01 Shift-JIS, and 0x600 that
  // nothing decided. One byte can settle it: 0xE0 0xFE is EUC-JP because 0xFE cannot be a
  // Shift-JIS trail byte, and 0xE0 0x41 is Shift-JIS because 0x41 cannot follow in EUC-JP. In the
  // two rows starting 0xB1 0xE0 0x41, only the last byte differs.
  struct { std::string text; int32_t base; } cases[] = {
      {"plain ascii", 0x600},
      {bytes({'a', 0x1B, '$', 'B', 0x24, 0x22}), 0x820},
      {bytes({0x1B, 'K'}), 0x820},
      {bytes({0xF0, 0xA1}), 0x920},
      {bytes({0x81, 0x40}), 0xA01},
      {bytes({0xA4, 0xA2}), 0xA01},  // left open between EUC-JP and Shift-JIS
      {bytes({0xB1, 'a'}), 0xA01},
      {bytes({0xB1}), 0xA01},
      {bytes({0xB1, 0xE0, 0x41, 0xFD}), 0x920},
      {bytes({0xB1, 0xE0, 0x41, 0x88}), 0xA01},
      {bytes({0xE0, 0xFE}), 0x920},
      {bytes({0xE0, 0x41}), 0xA01},
      {bytes({0x8E, 0xB1, 0xF1}), 0x920},
      {bytes({0x8E}), 0x600},
  };
  for (const auto& c : cases) EXPECT_EQ(japanese::guess_base(c.text), c.base) << c.text;
  register_builtin_classes();
  AllocGuard guard;
  StringRecord* s = new_string(bytes({0x1B, '$', '@'}));
  Object* e = guessJapaneseEncoding(s);
  EXPECT_EQ(textEncodingBaseGetter(e), 0x820);
  EXPECT_EQ(textEncodingFormatGetter(e), 0);
  unlock_object(e);
  string_unlock(s);
}

// The platform's conversions of every served code page of the table agree
// with iconv on valid text, both ways through UTF-8.
TEST(CodePageConversions, AgreeWithIconvOnValidText) {
  struct { UINT cp; const char* name; } pages[] = {
      {37, "IBM037"},     {437, "CP437"},     {708, "ASMO-708"}, {737, "CP737"},   {775, "CP775"},
      {850, "CP850"},     {851, "IBM851"},    {852, "CP852"},    {855, "CP855"},   {857, "CP857"},
      {860, "CP860"},     {861, "CP861"},     {862, "CP862"},    {863, "CP863"},   {864, "CP864"},
      {865, "CP865"},     {866, "CP866"},     {869, "CP869"},    {874, "CP874"},   {932, "CP932"},
      {936, "CP936"},     {949, "CP949"},     {950, "CP950"},    {1250, "CP1250"}, {1251, "CP1251"},
      {1253, "CP1253"},   {1254, "CP1254"},   {1256, "CP1256"},  {1257, "CP1257"}, {1361, "JOHAB"},
      {10000, "MACINTOSH"}, {10007, "MAC-CYRILLIC"}, {10079, "MAC-IS"},
  };
  for (auto p : pages) {
    ASSERT_TRUE(IsValidCodePage(p.cp)) << p.cp;
    // Every character iconv decodes: single bytes, then every lead/trail pair.
    Oracle to_utf8("UTF-8", p.name);
    std::string text, out;
    // A lead byte on its own is incomplete input, so iconv refuses it here and it enters the text
    // only as part of a pair below.
    for (int b = 0x01; b < 256; ++b)
      if (to_utf8(std::string(1, static_cast<char>(b)), out)) text.push_back(static_cast<char>(b));
    CPINFO info{};
    ASSERT_TRUE(GetCPInfo(p.cp, &info));
    if (info.MaxCharSize == 2) {
      for (int lead = 0x81; lead < 256; ++lead) {
        if (!IsDBCSLeadByteEx(p.cp, static_cast<BYTE>(lead))) continue;
        // Trail bytes are tried freely; pairs that iconv does not know are left out.
        for (int trail = 0x40; trail < 256; trail += 1) {
          const std::string pair = bytes({lead, trail});
          if (to_utf8(pair, out)) text += pair;
        }
      }
    }
    std::string want;
    // Each piece was accepted alone, so the joined text must convert as well.
    ASSERT_TRUE(to_utf8(text, want)) << p.cp;
    EXPECT_EQ(encoding::convert(static_cast<int32_t>(p.cp), 65001, text), want) << p.cp;
    std::string back;
    // The way back is compared with iconv's result, not with text: several codes of a page may
    // decode to one character, and then only one of them comes back.
    ASSERT_TRUE(iconv_text(p.name, "UTF-8", want, back)) << p.cp;
    EXPECT_EQ(encoding::convert(65001, static_cast<int32_t>(p.cp), want), back) << p.cp;
  }
}

TEST(CodePageConversions, MalformedInputIsReplaced) {
  // 0xC3 starts a two-byte sequence that never ends; it becomes one replacement character, which
  // 1252 writes as a question mark.
  EXPECT_EQ(encoding::convert(65001, 1252, "a\xC3"), "a?");
  // U+FFFD with its low byte first.
  EXPECT_EQ(encoding::convert(65001, 1200, "\xFF"), bytes({0xFD, 0xFF}));
  // The expected bytes after the a are U+30FB, the katakana middle dot.
  EXPECT_EQ(encoding::convert(932, 65001, "a\x82"), "a\xE3\x83\xBB") << "a lone lead byte: 932's default";
  EXPECT_EQ(encoding::convert(936, 65001, "a\x81"), "a?");
  EXPECT_EQ(encoding::convert(1252, 932, "\xE9"), "?") << "no character in 932";
  // AGE is the base64 form of the UTF-16 unit 0x0061, the letter a, and the minus sign only closes
  // the run. The next line does the reverse with U+00E9.
  EXPECT_EQ(encoding::convert(65000, 65001, "+AGE-x"), "ax");
  EXPECT_EQ(encoding::convert(65001, 65000, "\xC3\xA9"), "+AOk-");
  EXPECT_FALSE(IsValidCodePage(10006));
}

}  // namespace
}  // namespace zq
