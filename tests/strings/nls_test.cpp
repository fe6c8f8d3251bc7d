// The national-language services of the platform layer: code page 1252 by
// default and Shift-JIS lead bytes when a test selects 932.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/win32.h"

namespace {

// Drives the national-language calls with fixed byte strings and checks results, buffers and
// last-error codes against expected values. The active code page is state shared by the whole
// process: tests run under 1252, and the one that needs 932 holds a scope object for it, while
// most conversions name their page in the call. The compare helper passes explicit lengths, so
// embedded NULs take part in the comparison, and it ignores case unless given other flags.
int compare(const std::string& a, const std::string& b, DWORD flags = NORM_IGNORECASE) {
  return CompareStringA(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size()));
}

// Selects page 932 for one scope. The destructor puts 1252 back even when a failed ASSERT leaves
// the test early, so later tests still find the default page. It restores 1252 rather than the
// page found on entry, so these objects must not be nested.
class CodePage932 {
 public:
  CodePage932() { platform::set_ansi_code_page(932); }
  ~CodePage932() { platform::set_ansi_code_page(1252); }
};

TEST(CompareString, CaseAccentsAndLengthsAt1252) {
  struct Case { std::string a, b; DWORD flags; int want; };
  // The rows pin down an order by levels: letters decide first, then accents, then case. So resume
  // comes before résumé by its accents, yet résumé comes before resumes because the extra letter
  // outranks them. NORM_IGNORENONSPACE removes the accent level, and NORM_IGNORECASE the case
  // level.
  const Case cases[] = {
      {"abc", "ABC", NORM_IGNORECASE, CSTR_EQUAL},
      {"abc", "ABC", 0, CSTR_LESS_THAN},                 // lower case first when case counts
      {"", "a", NORM_IGNORECASE, CSTR_LESS_THAN},
      {"", "", 0, CSTR_EQUAL},
      {"b", "a", NORM_IGNORECASE, CSTR_GREATER_THAN},
      {"a", "B", 0, CSTR_LESS_THAN},                     // linguistic, not byte order
      {"ab", "abc", NORM_IGNORECASE, CSTR_LESS_THAN},
      {"e", "\xE9", NORM_IGNORECASE, CSTR_LESS_THAN},    // e before é
      {"\xE9", "f", NORM_IGNORECASE, CSTR_LESS_THAN},    // é before f
      {"\xC9", "\xE9", NORM_IGNORECASE, CSTR_EQUAL},     // É = é ignoring case
      {"\xE9", "e", NORM_IGNORECASE | NORM_IGNORENONSPACE, CSTR_EQUAL},
      {"resume", "r\xE9sum\xE9", NORM_IGNORECASE, CSTR_LESS_THAN},
      {"r\xE9sum\xE9", "resumes", NORM_IGNORECASE, CSTR_LESS_THAN},  // letters decide before accents
      {"\xDF", "ss", NORM_IGNORECASE | NORM_IGNORENONSPACE, CSTR_EQUAL},
      {"\xE6", "ae", NORM_IGNORECASE, CSTR_GREATER_THAN},
      {"\xE6", "af", NORM_IGNORECASE, CSTR_LESS_THAN},
      {"\x9A", "t", NORM_IGNORECASE, CSTR_LESS_THAN},    // š with s
      {"\xFF", "\x9F", NORM_IGNORECASE, CSTR_EQUAL},     // ÿ = Ÿ
      {"z", "\xFE", NORM_IGNORECASE, CSTR_LESS_THAN},    // þ after z
      {"-", "0", NORM_IGNORECASE, CSTR_LESS_THAN},       // symbols, digits, letters
      {"9", "a", NORM_IGNORECASE, CSTR_LESS_THAN},
      {"\xB2", "3", NORM_IGNORECASE, CSTR_LESS_THAN},    // ² with 2
      {"a-b", "ab", NORM_IGNORECASE | NORM_IGNORESYMBOLS, CSTR_EQUAL},
      {"cooo", "co-op", NORM_IGNORECASE, CSTR_LESS_THAN},  // word sort passes over the hyphen
      {"cooo", "co-op", NORM_IGNORECASE | SORT_STRINGSORT, CSTR_GREATER_THAN},
      {"it's", "its", NORM_IGNORECASE, CSTR_LESS_THAN},  // together, yet not equal
      {"it's", "itt", NORM_IGNORECASE, CSTR_LESS_THAN},
      {std::string("a\0b", 3), std::string("a\0c", 3), NORM_IGNORECASE, CSTR_LESS_THAN},
      {std::string("a\0", 2), "a", NORM_IGNORECASE, CSTR_GREATER_THAN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare(c.a, c.b, c.flags), c.want) << c.a << " vs " << c.b << " flags " << c.flags;
    // CSTR_LESS_THAN is 1 and CSTR_GREATER_THAN is 3, so 4 minus the result swaps them: 4 - 1 = 3.
    // Running each pair both ways catches a comparison that treats its two sides differently.
    const int mirrored = c.want == CSTR_EQUAL ? CSTR_EQUAL : 4 - c.want;
    EXPECT_EQ(compare(c.b, c.a, c.flags), mirrored) << c.b << " vs " << c.a;
  }
}

TEST(CompareString, SortsWordsWithAccentsNextToTheirLetters) {
  std::vector<std::string> words = {"zebra", "\xC4pfel", "apple", "Bar", "b\xE4r", "baz", "\xE9t\xE9", "ete", "Eve"};
  // std::sort needs a strict order, so equality must answer false here. No two of these words
  // compare equal, which leaves one possible result although std::sort is not stable.
  std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return compare(a, b) == CSTR_LESS_THAN;
  });
  const std::vector<std::string> want = {"\xC4pfel", "apple", "Bar", "b\xE4r", "baz", "ete", "\xE9t\xE9", "Eve", "zebra"};
  EXPECT_EQ(words, want);
}

TEST(CompareString, LengthsAndErrors) {
  // A length of -1 means up to the NUL, so both sides are the three letters abc. The next line
  // uses -1 on the other side.
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "abc", -1, "abcdef", 3), CSTR_EQUAL);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "abc", 2, "ab", -1), CSTR_EQUAL);
  // A null pointer is accepted when its length is 0 and equals the empty string; with length 2,
  // below, it is an invalid parameter.
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, nullptr, 0, "", 0), CSTR_EQUAL);
  // Cleared first, so that the code read below must come from the failing call. CompareStringA
  // reports failure as 0, which is none of its three ordering results.
  SetLastError(0);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0x40000000, "a", 1, "b", 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, nullptr, 2, "b", 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Unlike CompareStringA, the lstrcmp family answers with a sign around 0, so equality is 0 here
  // and not CSTR_EQUAL.
  EXPECT_LT(lstrcmpiA("abc", "ABD"), 0);
  EXPECT_EQ(lstrcmpiA("\xE0", "\xC0"), 0);
  EXPECT_LT(lstrcmpA("a", "B"), 0);
  EXPECT_GT(lstrcmpA("b", nullptr), 0);
}

TEST(CaseMapping, Table1252) {
  char text[] = "abc\xE4\xF6\xFC\xFF\x9A\x9C\x9E\xE0\xFE xyz\xDF\xB5\xF7\x83";
  // The last four bytes have no capital in 1252 and must stay. Plain arithmetic would not do:
  // subtracting 0x20 would turn the division sign F7 into the multiplication sign D7, and FF into
  // DF instead of 9F.
  const char upper[] = "ABC\xC4\xD6\xDC\x9F\x8A\x8C\x8E\xC0\xDE XYZ\xDF\xB5\xF7\x83";
  const DWORD n = static_cast<DWORD>(std::strlen(text));
  EXPECT_EQ(CharUpperBuffA(text, n), n);
  EXPECT_STREQ(text, upper);
  char back[] = "ABC\xC4\xD6\xDC\x9F\x8A\x8C\x8E\xC0\xDE XYZ\xDF\xB5\xD7";
  CharLowerBuffA(back, static_cast<DWORD>(std::strlen(back)));
  EXPECT_STREQ(back, "abc\xE4\xF6\xFC\xFF\x9A\x9C\x9E\xE0\xFE xyz\xDF\xB5\xD7");
  char part[] = "abcd";
  // The count bounds the change: with 2, the c and d after it keep their case.
  CharUpperBuffA(part, 2);
  EXPECT_STREQ(part, "ABcd");
  // CharUpperA and CharLowerA also take a single character in place of a pointer, when the upper
  // part of the argument is zero, and return the converted character the same way. Given a real
  // string they convert it in place and return the same pointer, as checked below.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t{'q'}))), uintptr_t{'Q'});
  EXPECT_EQ(reinterpret_cast<uintptr_t>(CharLowerA(reinterpret_cast<LPSTR>(uintptr_t{0xC9}))), uintptr_t{0xE9});
  char s[] = "Mixed";
  EXPECT_EQ(CharLowerA(s), s);
  EXPECT_STREQ(s, "mixed");
}

TEST(CharacterTypes, Classes1252) {
  struct Case { uint8_t c; WORD want; };
  const Case cases[] = {
      {'A', C1_UPPER | C1_ALPHA | C1_XDIGIT}, {'g', C1_LOWER | C1_ALPHA}, {'5', C1_DIGIT | C1_XDIGIT},
      {' ', C1_SPACE | C1_BLANK}, {'\t', C1_SPACE | C1_BLANK | C1_CNTRL}, {'\n', C1_SPACE | C1_CNTRL},
      {'!', C1_PUNCT}, {0x01, C1_CNTRL}, {0xA0, C1_SPACE | C1_BLANK}, {0xC9, C1_UPPER | C1_ALPHA},
      {0xE9, C1_LOWER | C1_ALPHA}, {0xDF, C1_LOWER | C1_ALPHA}, {0xD7, C1_PUNCT}, {0x8A, C1_UPPER | C1_ALPHA},
      {0x80, C1_PUNCT},
  };
  for (const Case& c : cases) {
    // Starts with all bits set, so a call that succeeds without writing a type cannot match a row.
    WORD type = 0xFFFF;
    const char ch = static_cast<char>(c.c);
    ASSERT_TRUE(GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, &ch, 1, &type));
    // C1_DEFINED is masked out, so rows list just the classes that matter.
    EXPECT_EQ(type & ~C1_DEFINED, c.want) << std::hex << int(c.c);
  }
  WORD types[4];
  // Three characters and the NUL fill the four entries exactly; a longer text would need a larger
  // array.
  ASSERT_TRUE(GetStringTypeA(LOCALE_USER_DEFAULT, CT_CTYPE1, "a1 ", -1, types));  // -1 counts the NUL
  EXPECT_EQ(types[3] & C1_CNTRL, C1_CNTRL);
  EXPECT_FALSE(GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE2, "a", 1, types));
}

TEST(CodePages, Default1252HasNoLeadBytes) {
  EXPECT_EQ(GetACP(), 1252u);
  for (int b = 0; b < 256; ++b) {
    EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(b))) << b;
    // The Ex form takes its page as an argument, so it knows the 932 lead ranges 81-9F and E0-FC
    // while 1252 is active.
    EXPECT_EQ(IsDBCSLeadByteEx(932, static_cast<BYTE>(b)) != 0, (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) << b;
  }
  // A refused page must leave the active one in place.
  EXPECT_FALSE(platform::set_ansi_code_page(437));
  EXPECT_EQ(GetACP(), 1252u);
}

TEST(CodePages, ShiftJisSwitchMakesCaseServicesSkipTrailBytes) {
  CodePage932 cp;
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_TRUE(IsDBCSLeadByte(0x82));
  EXPECT_TRUE(IsDBCSLeadByteEx(CP_ACP, 0xE0));
  EXPECT_FALSE(IsDBCSLeadByte(0xA0));
  // 0x82 0x61 is one character (full-width A): its trail 'a' stays.
  char text[] = "a\x82\x61z\xE9\x82";
  // The six bytes are four characters: a, 82 61, z and E9 82. E9 is a lead byte here; read as 1252
  // it would be é and become C9.
  CharUpperBuffA(text, 6);
  EXPECT_EQ(std::string(text), std::string("A\x82\x61Z\xE9\x82"));
  char lower[] = "Q\x88\x41";
  // The trail byte 41 looks like a capital A but belongs to 88, so just the Q changes.
  CharLowerBuffA(lower, 3);
  EXPECT_EQ(std::string(lower), "q\x88\x41");
  // Double-byte characters keep their bytes; their types follow their
  // ranges: full-width a (82 81), Greek Alpha (83 9F), Cyrillic o (84 80).
  WORD t[2];
  ASSERT_TRUE(GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, "\x82\x81", 2, t));
  EXPECT_TRUE(t[0] & C1_LOWER);
  ASSERT_TRUE(GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, "\x83\x9F", 2, t));
  EXPECT_TRUE(t[0] & C1_UPPER);
  ASSERT_TRUE(GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, "\x84\x80", 2, t));
  EXPECT_TRUE(t[0] & C1_LOWER);
  ASSERT_TRUE(GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, "\x83\xB8", 2, t));
  EXPECT_FALSE(t[0] & (C1_UPPER | C1_LOWER)) << "a gap between the Greek cases";
  char kana[] = "\x82\xA0\x83\x41";  // hiragana and katakana have no case
  CharUpperBuffA(kana, 4);
  EXPECT_STREQ(kana, "\x82\xA0\x83\x41");

  WORD types[5];
  // Types are indexed by byte, not by character: the two double-byte characters start at 0 and 2,
  // and z is at 4.
  ASSERT_TRUE(GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, "\x82\x60\x81\x40z", 5, types));
  EXPECT_TRUE(types[0] & C1_UPPER);
  EXPECT_TRUE(types[2] & C1_SPACE) << "ideographic space";
  EXPECT_TRUE(types[4] & C1_LOWER);
  EXPECT_STREQ(CharNextA("\x82\x60x"), "x");
  const char* s = "a\x82\x60";
  // Stepping back from the end must land on the lead byte at s + 1, not on the trail byte at s +
  // 2.
  EXPECT_EQ(CharPrevA(s, s + 3), s + 1);

  EXPECT_EQ(compare("abc", "ABC"), CSTR_EQUAL);
  EXPECT_EQ(compare("\x82\x60", "\x82\x61"), CSTR_LESS_THAN);
  EXPECT_EQ(compare("z", "\x82\x60"), CSTR_LESS_THAN);
}

TEST(Conversions, CodePage1252AndUtf8) {
  WCHAR w[8];
  // With no output buffer and size 0, the call returns the number of units needed.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "\x80\xE9", 2, nullptr, 0), 2);
  ASSERT_EQ(MultiByteToWideChar(1252, 0, "\x80\xE9", 2, w, 8), 2);
  EXPECT_EQ(w[0], 0x20AC);
  EXPECT_EQ(w[1], 0x00E9);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, w, 8), 3) << "the NUL counts with -1";
  SetLastError(0);
  // A buffer that is too small gives 0 and an error, not a shortened count.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, w, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  const WCHAR wide[] = {0x20AC, 'a', 0x4E00};
  char out[8];
  BOOL used = FALSE;
  // 4E00 has no place in 1252, so it becomes the default character '?' and sets the used flag.
  ASSERT_EQ(WideCharToMultiByte(1252, 0, wide, 3, out, 8, nullptr, &used), 3);
  // The literal is split because \x80a would be read as one hex escape.
  EXPECT_EQ(std::string(out, 3), "\x80" "a?");
  EXPECT_TRUE(used);

  // Seven bytes give four units: C3 A9 is one, the four-byte sequence is a surrogate pair, and the
  // stray FF becomes FFFD. With MB_ERR_INVALID_CHARS, below, FF fails the call instead.
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9\xF0\x9F\x98\x80\xFF", 7, w, 8), 4);
  EXPECT_EQ(w[0], 0xE9);
  EXPECT_EQ(w[1], 0xD83D);
  EXPECT_EQ(w[2], 0xDE00);
  EXPECT_EQ(w[3], 0xFFFD);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, w, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // Relies on the failed call above leaving w as it was. Its first three units take 2 + 4 = 6
  // bytes, since the surrogate pair is joined into one sequence.
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, w, 3, out, 8, nullptr, nullptr), 6);
  EXPECT_EQ(std::string(out, 6), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(Conversions, CodePage932RoundTrip) {
  const char sjis[] = "A\x82\xA0\x88\x9F\xB1";  // A, hiragana a, a kanji, half-width katakana a
  WCHAR w[8];
  // One, two, two and one bytes make four units. The kanji's unit is checked just by the trip back
  // to the same six bytes.
  ASSERT_EQ(MultiByteToWideChar(932, 0, sjis, 6, w, 8), 4);
  EXPECT_EQ(w[0], 'A');
  EXPECT_EQ(w[1], 0x3042);
  EXPECT_EQ(w[3], 0xFF71);
  char back[8];
  ASSERT_EQ(WideCharToMultiByte(932, 0, w, 4, back, 8, nullptr, nullptr), 6);
  EXPECT_EQ(std::string(back, 6), std::string(sjis, 6));
}

}  // namespace
