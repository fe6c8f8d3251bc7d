// The string function algorithms over byte views, on the Win32 layer's text
// services for code page 1252 and, for the double-byte forms, code page 932.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "values/string_functions.h"

namespace {

using namespace zq;
using namespace zq::strfn;

// The system text services with the layer switched to one code page for the
// duration of each call.
class CodePageServices final : public TextServices {
  static const TextServices& sys() { return system_text_services(); }
  template <typename F>
  auto with(F f) const {
    const UINT old = platform::ansi_code_page();
    platform::set_ansi_code_page(cp_);
    auto r = f();
    platform::set_ansi_code_page(old);
    return r;
  }
  UINT cp_;

 public:
  explicit CodePageServices(UINT cp) : cp_(cp) {}
  bool is_lead_byte(uint8_t b) const override { return with([&] { return sys().is_lead_byte(b); }); }
  uint16_t char_type(const char* p, int n) const override {
    return with([&] { return sys().char_type(p, n); });
  }
  void to_upper(char* p, int n) const override { with([&] { sys().to_upper(p, n); return 0; }); }
  void to_lower(char* p, int n) const override { with([&] { sys().to_lower(p, n); return 0; }); }
  int compare(uint32_t flags, std::string_view a, std::string_view b) const override {
    return with([&] { return sys().compare(flags, a, b); });
  }

};

const CodePageServices kSingle(1252), kDouble(932);
const CharTables& single() {
  static const CharTables t(kSingle);
  return t;
}
const CharTables& dbcs() {
  static const CharTables t(kDouble);
  return t;
}

std::string cut(std::string_view s, Span sp) { return std::string(s.substr(sp.offset, sp.length)); }

TEST(StringParts, LeftRightMidFollowTheirWindows) {
  struct Case { const char* s; Span got; Span want; };
  const std::string_view abc = "abc", abcdef = "abcdef";
  const Case cases[] = {
      {"left 5 covers", left(abc, 5), {0, 3}},
      {"left 0", left(abc, 0), {}},
      {"left -1", left(abc, -1), {}},
      {"left 2", left(abc, 2), {0, 2}},
      {"right 2", right(abc, 2), {1, 2}},
      {"right huge", right(abc, INT32_MAX), {0, 3}},
      {"right -3", right(abc, -3), {}},
      {"mid 3 for 2", mid(abcdef, 3, 2), {2, 2}},
      {"mid 3 for 100", mid(abcdef, 3, 100), {2, 4}},
      {"mid 7 for 1", mid(abcdef, 7, 1), {}},
      {"mid 1 for len", mid(abcdef, 1, 6), {0, 6}},
      {"mid count 0", mid(abcdef, 2, 0), {}},
      {"mid start 0 reaches one byte less", mid(abcdef, 0, 3), {0, 2}},
      {"mid start very negative", mid(abcdef, INT32_MIN, INT32_MAX), {}},
      {"mid huge start and count", mid(abcdef, INT32_MAX, INT32_MAX), {}},
      {"mid2 1", mid_to_end(abcdef, 1), {0, 6}},
      {"mid2 4", mid_to_end(abcdef, 4), {3, 3}},
      {"mid2 beyond", mid_to_end(abcdef, 7), {}},
      {"mid2 below 1", mid_to_end(abcdef, -5), {0, 6}},
      {"empty", left("", 3), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.s;
}

TEST(StringCodes, AscAndChr) {
  EXPECT_EQ(asc(""), 0);
  EXPECT_EQ(asc("\xE9x"), 0xE9);
  EXPECT_EQ(chr(300), std::string("\x2C"));
  EXPECT_EQ(chr(0), std::string(1, '\0'));
  EXPECT_EQ(dbcs_chr(300), std::string("\x01\x2C"));
  EXPECT_EQ(dbcs_chr(-1), std::string("\xFF"));
  EXPECT_EQ(dbcs_chr(0x8140), std::string("\x81\x40"));
  EXPECT_EQ(dbcs_asc(single(), "\x82\xA0"), 0x82);
  EXPECT_EQ(dbcs_asc(dbcs(), "\x82\xA0"), 0x82A0);
  EXPECT_EQ(dbcs_asc(dbcs(), "\x82"), 0x82);  // a lone lead byte
}

TEST(StringCase, TitleCaseWalksWordsByCharacterTypes) {
  struct Case { const char* in; const char* want; };
  const Case cases[] = {
      {"hello  wORLD", "Hello  World"},
      {"(hello", "(hello"},
      {"mcDONALD", "Mcdonald"},
      {"a\tb", "A\tB"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(title_case(single(), c.in), c.want) << c.in;
  // A lead byte in the last position ends the walk; the trail byte 'a' of a
  // double-byte character is not a letter.
  EXPECT_EQ(title_case(dbcs(), "ab\x82" "a cd\x82"), "Ab\x82" "a Cd\x82");
  EXPECT_EQ(upper_case(dbcs(), "a\x82" "a"), "A\x82" "a");
  EXPECT_EQ(lower_case(single(), "AbC\xC9"), "abc\xE9");
  EXPECT_EQ(title_case(single(), "\xE9T\xC9"), "\xC9t\xE9");
}

TEST(StringSearch, InStrFollowsItsPositionRules) {
  struct Case { int32_t start; const char* s; const char* find; int32_t want; };
  const Case cases[] = {
      {1, "Hello", "LL", 3}, {4, "Hello", "l", 4},  {1, "Hello", "", 0},  {3, "Hello", "", 2},
      {0, "Hello", "H", 1},  {-7, "Hello", "o", 5}, {6, "Hello", "o", 0}, {5, "Hello", "o", 5},
      {1, "", "a", 0},       {1, "abc", "abcd", 0}, {1, "aXbXc", "x", 2}, {INT32_MAX, "abc", "c", 0},
      // an empty find never gives a negative position
      {0, "Hello", "", 0},   {INT32_MIN, "Hello", "", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(in_str(single(), c.start, c.s, c.find), c.want) << c.start << " " << c.s << " " << c.find;
}

TEST(StringSearch, LongCaseInsensitiveSearchesAgreeWithTheShortPath) {
  std::string hay(5000, 'a');
  hay += "xyZZyq";
  hay += std::string(100, 'b');
  EXPECT_EQ(fold_search(single(), hay, "XYZZYQ", 0), 5000);
  EXPECT_EQ(fold_search(single(), hay, "xyzzyq", 5001), -1);
  EXPECT_EQ(fold_search(single(), hay, "AAAX", 0), 4997);
  EXPECT_EQ(fold_search(single(), hay, "bbbb", 0), 5006);
  EXPECT_EQ(fold_search(single(), hay, "!!", 0), -1);  // exact path
}

// A code page where three bytes fold together ('@' upper-cases to 'A') takes
// the search path that compares every byte through the map.
TEST(StringSearch, WideFoldClassesAreStillMatched) {
  struct AtIsA final : TextServices {
    bool is_lead_byte(uint8_t b) const override { return kSingle.is_lead_byte(b); }
    uint16_t char_type(const char* p, int n) const override { return kSingle.char_type(p, n); }
    void to_upper(char* p, int n) const override {
      kSingle.to_upper(p, n);
      for (int i = 0; i < n; ++i) p[i] = p[i] == '@' ? 'A' : p[i];
    }
    void to_lower(char* p, int n) const override { kSingle.to_lower(p, n); }
    int compare(uint32_t f, std::string_view a, std::string_view b) const override { return kSingle.compare(f, a, b); }
  } services;
  const CharTables t(services);
  ASSERT_EQ(t.fold_partner('a'), CharTables::kNoPartner);
  const std::string hay = std::string(100, 'x') + "@B" + std::string(100, 'x') + "ab";
  EXPECT_EQ(fold_search(t, hay, "Ab", 0), 100);
  EXPECT_EQ(fold_search(t, hay, "ab", 101), 202);
  EXPECT_EQ(fold_search(t, hay, "ab", 203), -1);
}

TEST(StringSearch, DbcsSearchMatchesOnlyOnCharacterBoundaries) {
  const std::string s = "\x83" "A";
  EXPECT_EQ(in_str(dbcs(), 1, s, "A"), 2);  // plain form: bytes
  EXPECT_EQ(dbcs_in_str(dbcs(), 1, s, "A"), 0);
  EXPECT_EQ(dbcs_in_str(dbcs(), 1, "\x82\xA0xyz", "Y"), 3);
  EXPECT_EQ(dbcs_in_str(dbcs(), 3, "\x82\xA0xyx", "x"), 4);
  EXPECT_EQ(dbcs_in_str(dbcs(), 9, "\x82\xA0xyx", "x"), 0);
  EXPECT_EQ(dbcs_in_str(dbcs(), 3, "\x82\xA0xyx", ""), 2);
  EXPECT_EQ(dbcs_in_str(single(), 1, s, "A"), 2);  // no lead bytes: the plain form
}

TEST(StringDbcs, PositionsCountCharacters) {
  const std::string s = "a\x82\xA0" "b";
  EXPECT_EQ(dbcs_length(dbcs(), s), 3);
  EXPECT_EQ(dbcs_length(single(), s), 4);
  EXPECT_EQ(dbcs_length(dbcs(), "ab\x82"), 3);  // a lead byte at the end counts alone
  EXPECT_EQ(cut(s, dbcs_mid(dbcs(), s, 2, 1)), "\x82\xA0");
  EXPECT_EQ(cut(s, dbcs_left(dbcs(), s, 2)), "a\x82\xA0");
  EXPECT_EQ(cut(s, dbcs_right(dbcs(), s, 2)), "\x82\xA0" "b");
  EXPECT_EQ(cut(s, dbcs_right(dbcs(), s, 3)), s);
  EXPECT_EQ(cut(s, dbcs_right(dbcs(), s, 0)), "");
  EXPECT_EQ(cut(s, dbcs_mid_to_end(dbcs(), s, 3)), "b");
  EXPECT_EQ(cut(s, dbcs_mid_to_end(dbcs(), s, 4)), "");
  EXPECT_EQ(cut(s, dbcs_mid(dbcs(), s, 0, 2)), "a");  // start below 1 shortens the window
  EXPECT_EQ(cut(s, dbcs_mid(dbcs(), s, 2, INT32_MAX)), "\x82\xA0" "b");
  EXPECT_EQ(cut(s, dbcs_mid(dbcs(), s, 5, 1)), "");
  EXPECT_EQ(cut(s, dbcs_mid(single(), s, 2, 1)), "\x82");
  EXPECT_EQ(dbcs_byte_position(dbcs(), s, 5), 6);  // behind the end
  EXPECT_EQ(dbcs_byte_count(dbcs(), s, 5), 6);
}

TEST(StringEdit, ReplaceAndFields) {
  std::string out;
  EXPECT_TRUE(replace_all(single(), "aXbXc", "x", "--", out));
  EXPECT_EQ(out, "a--b--c");
  EXPECT_TRUE(replace_all(single(), "aaa", "a", "aa", out));
  EXPECT_EQ(out, "aaaaaa");
  EXPECT_TRUE(replace_all(single(), "abab", "AB", "", out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(replace_all(single(), "abc", "", "z", out));
  EXPECT_FALSE(replace_all(single(), "abc", "q", "z", out));
  EXPECT_TRUE(replace_first(single(), "aXbXc", "x", "--", out));
  EXPECT_EQ(out, "a--bXc");
  EXPECT_FALSE(replace_first(single(), "", "x", "--", out));
  // The double-byte search does not match the trail byte 'A' of 0x83 0x41.
  EXPECT_TRUE(replace_all(dbcs(), "\x83" "Aa", "a", "b", out));
  EXPECT_EQ(out, "\x83" "Ab");
  // A find that ends with a lead byte is removed once: the 'a' behind it is
  // the trail byte of 82 61 and does not pair up with what remains.
  EXPECT_TRUE(replace_all(dbcs(), "aA\x82" "a\x82\xA0", "A\x82", "", out));
  EXPECT_EQ(out, "aa\x82\xA0");

  EXPECT_EQ(count_fields(single(), "a,b,,c,", ","), 5);
  EXPECT_EQ(count_fields(single(), "", ","), 0);
  EXPECT_EQ(count_fields(single(), "abc", ""), 1);
  EXPECT_EQ(count_fields(single(), "aXXXa", "xx"), 2);  // non-overlapping
  EXPECT_EQ(count_fields(dbcs(), "\x83" ",x,", ","), 2);  // 0x83 0x2C is one character

  const std::string_view s = "a,b,,c";
  struct Case { int32_t n; const char* want; };
  for (const Case& c : {Case{1, "a"}, Case{2, "b"}, Case{3, ""}, Case{4, "c"}, Case{5, ""}, Case{0, ""},
                        Case{-1, ""}, Case{INT32_MAX, ""}})
    EXPECT_EQ(cut(s, nth_field(single(), s, ",", c.n)), c.want) << c.n;
  EXPECT_EQ(cut("aSEPbsepc", nth_field(single(), "aSEPbsepc", "sep", 3)), "c");
  EXPECT_EQ(nth_field(single(), "abc", "", 1), Span{});
  EXPECT_EQ(cut("aXbxc", nth_field(single(), "aXbxc", "x", 3)), "c");
}

// Long texts take the block-wise paths; they must agree with the field rules.
TEST(StringEdit, FieldsOfLongTexts) {
  std::string s;
  for (int i = 0; i < 300; ++i) s += "f" + std::to_string(i) + ";";
  EXPECT_EQ(count_fields(single(), s, ";"), 301);
  for (int n : {1, 2, 16, 17, 100, 299, 300})
    EXPECT_EQ(cut(s, nth_field(single(), s, ";", n)), "f" + std::to_string(n - 1)) << n;
  EXPECT_EQ(cut(s, nth_field(single(), s, ";", 301)), "");
  EXPECT_EQ(cut(s, nth_field(single(), s, ";", 302)), "");
  EXPECT_EQ(cut(s, nth_field(dbcs(), s, ";", 17)), "f16");
  std::string out;
  ASSERT_TRUE(replace_all(single(), s, "F1", "g", out));
  EXPECT_EQ(out.substr(0, 24), "f0;g;f2;f3;f4;f5;f6;f7;f");
  EXPECT_EQ(count_fields(single(), out, "G"), 1 + 1 + 10 + 100);
  // Occurrences found in one scan never overlap.
  ASSERT_TRUE(replace_all(single(), std::string(101, 'x'), "XX", "y", out));
  EXPECT_EQ(out, std::string(50, 'y') + "x");
  EXPECT_EQ(count_fields(single(), std::string(100, 'x'), "xxx"), 34);
}

TEST(StringCompare, BytesOrLocale) {
  EXPECT_EQ(str_compare(single(), "a", "B", 0), 1);
  EXPECT_EQ(str_compare(single(), "", "", 0), 0);
  EXPECT_EQ(str_compare(single(), "", "a", 0), -1);
  EXPECT_EQ(str_compare(single(), "ab", "a", 0), 1);
  EXPECT_EQ(str_compare(single(), "\xE9", "z", 0), 1);  // unsigned bytes
  EXPECT_EQ(str_compare(single(), "a", "b", 1), -1);
  EXPECT_EQ(str_compare(single(), "a", "B", 1), -1);  // the locale puts letters together
}

TEST(StringTrim, DropsWhiteSpace) {
  struct Case { const char* in; const char* l; const char* r; const char* both; };
  const Case cases[] = {
      {" a ", "a ", " a", "a"},
      {"   ", "", "", ""},
      {"\t\r\nx y\n", "x y\n", "\t\r\nx y", "x y"},
      {"", "", "", ""},
      {"ab", "ab", "ab", "ab"},
  };
  for (const auto& c : cases) {
    for (const CharTables* t : {&single(), &dbcs()}) {
      EXPECT_EQ(cut(c.in, trim_left(*t, c.in)), c.l) << c.in;
      EXPECT_EQ(cut(c.in, trim_right(*t, c.in)), c.r) << c.in;
      EXPECT_EQ(cut(c.in, trim(*t, c.in)), c.both) << c.in;
    }
  }
  // The double-byte space is a character of its own; a trail byte 0x20 is not a space.
  const std::string wide = "\x81\x40" "a\x81\x20";
  EXPECT_EQ(cut(wide, trim(dbcs(), wide)), "a\x81\x20");
  EXPECT_EQ(cut(wide, trim(single(), wide)), "\x81\x40" "a\x81");
  EXPECT_EQ(cut("\xA0x\xA0", trim(single(), "\xA0x\xA0")), "x");  // no-break space is a blank
}

}  // namespace
