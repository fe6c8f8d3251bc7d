// The string and number entry routines called as compiled code calls them:
// found by name in the runtime entry table, arguments pushed as 32-bit words
// (a Double as two), results read from eax or st(0). Checks the results and
// the reference counts, with literal records laid down as static data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/abi/boundary.h"
#include "loader/entry_table.h"
#include "tests/memory/alloc_guard.h"
#include "values/string_handle.h"

namespace {

using zq::StringRecord;
using zq::abi::word;

// Literal records as the compiler lays them down: length byte, text, NUL;
// count 1 held by the program image, capacity equal to the length.
alignas(4) uint8_t hello_chars[] = "\x05Hello";
StringRecord hello{1, hello_chars, 5, 5};
// The literal is split after \x06 because a hex escape takes in each hex digit that follows, and
// 'a' is one. In the text above, 'H' already ends the escape.
alignas(4) uint8_t fields_chars[] = "\x06" "a,b,,c";
StringRecord fields{1, fields_chars, 6, 6};
alignas(4) uint8_t comma_chars[] = "\x01,";
StringRecord comma{1, comma_chars, 1, 1};
alignas(4) uint8_t ll_chars[] = "\x02LL";
StringRecord ll{1, ll_chars, 2, 2};
alignas(4) uint8_t blanks_chars[] = "\x03 \t ";
StringRecord blanks{1, blanks_chars, 3, 3};
alignas(4) uint8_t pattern_chars[] = "\x08#,##0.00";
StringRecord pattern{1, pattern_chars, 8, 8};
// The length 11 counts two blanks, "-3.5e2" and "xyz". Together they check that StringVal skips
// leading blanks and stops at the first byte that can't continue the number.
alignas(4) uint8_t number_chars[] = "\x0B  -3.5e2xyz";
StringRecord number{1, number_chars, 11, 11};

// The lookup ignores case, which the call by "stringinstr" below relies on. A missing name is
// recorded with EXPECT_NE because gtest's ASSERT macros can't be used in a function that returns a
// value.
zq::abi::CodePtr entry(const char* name) {
  zq::abi::CodePtr code = zq::find_entry_linear(name);
  EXPECT_NE(code, nullptr) << name;
  return code;
}

// Reads the eax word as a pointer, so it relies on 32-bit addresses. A result that isn't null
// carries one reference, which the test must give back through take or string_unlock.
StringRecord* call_str(const char* name, std::initializer_list<uint32_t> args) {
  return reinterpret_cast<StringRecord*>(zq::abi::call_compiled(entry(name), args));
}

// A Double is passed as lo(x), then hi(x). For -2.5, whose bits are C004000000000000, that gives 0
// and 0xC0040000.
uint32_t lo(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, 8);
  return static_cast<uint32_t>(bits);
}
uint32_t hi(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, 8);
  return static_cast<uint32_t>(bits >> 32);
}

std::string text_of(const StringRecord* s) {
  return s ? std::string(s->text(), static_cast<size_t>(s->length)) : std::string();
}

// Takes over a result: checks it is a fresh record or a shared literal, and
// releases it.
std::string take(StringRecord* s) {
  // The text is copied first because the unlock below may free the record.
  std::string t = text_of(s);
  if (s) {
    // The length byte stops at 255 for longer texts. It occupies chars[0], so the text starts at
    // index 1 and its NUL stands at 1 + length.
    EXPECT_EQ(s->chars[0], static_cast<uint8_t>(s->length > 255 ? 255 : s->length));
    EXPECT_EQ(s->chars[1 + s->length], 0);
  }
  zq::string_unlock(s);
  return t;
}

TEST(StringEntries, WholeResultsShareTheLiteralAndPartsAreNewRecords) {
  const zq::testing::AllocGuard guard;
  // Asking for 5 of 5 bytes returns the argument itself with its count raised from 1 to 2, so the
  // result must be released just like a new record.
  StringRecord* same = call_str("StringLeft", {word(&hello), 5});
  EXPECT_EQ(same, &hello);
  EXPECT_EQ(hello.refcount, 2);
  zq::string_unlock(same);
  EXPECT_EQ(hello.refcount, 1);

  struct Case { StringRecord* result; const char* want; };
  // The table makes its calls while it is being built, so the results exist together before the
  // loop releases the first. StringReplaceAll finds "LL" in "Hello" because its search ignores
  // case, and -1 in octal is 32 one bits, a 3 followed by ten 7s.
  const Case cases[] = {
      {call_str("StringLeft", {word(&hello), 2}), "He"},
      {call_str("StringRight", {word(&hello), 3}), "llo"},
      {call_str("StringMid3", {word(&hello), 2, 3}), "ell"},
      {call_str("StringMid2", {word(&hello), 4}), "lo"},
      {call_str("StringNthField", {word(&fields), word(&comma), 4}), "c"},
      {call_str("StringReplaceAll", {word(&hello), word(&ll), word(&comma)}), "He,o"},
      {call_str("StringUCase", {word(&hello)}), "HELLO"},
      {call_str("StringDBCSChr", {300}), "\x01\x2C"},
      {call_str("RuntimeHex", {255}), "FF"},
      {call_str("RuntimeOct", {static_cast<uint32_t>(-1)}), "37777777777"},
      {call_str("StringStr", {lo(12345678.0), hi(12345678.0)}), "1.234568e+07"},
      {call_str("runCStr", {lo(-2.5), hi(-2.5)}), "-2.5"},
      {call_str("StringFormat", {lo(1234.5), hi(1234.5), word(&pattern)}), "1,234.50"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.result, nullptr) << c.want;
    EXPECT_NE(c.result, &hello);
    EXPECT_EQ(c.result->refcount, 1) << c.want;
    // A built record's capacity also covers the length byte and the NUL, so "He" has 4. The
    // literals above have a capacity equal to their length.
    EXPECT_EQ(c.result->capacity, c.result->length + 2) << c.want;
    EXPECT_EQ(take(c.result), c.want);
  }

  // Results equal to an argument share it; empty results are null.
  for (StringRecord* r : {call_str("StringMid3", {word(&hello), 1, 5}), call_str("StringMid2", {word(&hello), 1}),
                          call_str("StringRight", {word(&hello), 99}),
                          call_str("StringReplace", {word(&hello), word(&comma), word(&ll)}),
                          call_str("StringNthField", {word(&hello), word(&comma), 1}),
                          call_str("runTrim", {word(&hello)})}) {
    // The six calls run before the loop starts, taking the count of hello from 1 to 7. Each pass
    // gives one reference back.
    EXPECT_EQ(r, &hello);
    zq::string_unlock(r);
  }
  for (StringRecord* r : {call_str("StringLeft", {word(&hello), 0}), call_str("StringLeft", {0, 3}),
                          call_str("runTrim", {word(&blanks)}), call_str("StringMid3", {word(&hello), 7, 1}),
                          call_str("StringNthField", {word(&fields), word(&comma), 3}),
                          call_str("StringFormat", {lo(5), hi(5), 0})}) {
    // Null needs no release. Field 3 of "a,b,,c" lies between the two adjoining commas, and
    // position 7 is beyond the five bytes of "Hello".
    EXPECT_EQ(r, nullptr);
  }
  for (StringRecord* lit : {&hello, &fields, &comma, &ll, &blanks, &pattern}) EXPECT_EQ(lit->refcount, 1);
}

TEST(StringEntries, WordAndDoubleResults) {
  const zq::testing::AllocGuard guard;
  using zq::abi::call_compiled;
  using zq::abi::call_compiled_f64;
  EXPECT_EQ(call_compiled(entry("StringInStr"), {1, word(&hello), word(&ll)}), 3u);
  EXPECT_EQ(call_compiled(entry("stringinstr"), {0, word(&hello), 0}), 0u);
  EXPECT_EQ(call_compiled(entry("StringLen"), {word(&hello)}), 5u);
  EXPECT_EQ(call_compiled(entry("StringLen"), {0}), 0u);
  EXPECT_EQ(call_compiled(entry("StringCountFields"), {word(&fields), word(&comma)}), 4u);
  EXPECT_EQ(call_compiled(entry("StringAsc"), {word(&hello)}), 72u);
  EXPECT_EQ(call_compiled(entry("StringDBCSLen"), {word(&hello)}), 5u);
  // Mode 0 compares bytes, and 'L' (76) is above 'H' (72). The cast restores the sign that the
  // unsigned eax word loses.
  EXPECT_EQ(static_cast<int32_t>(call_compiled(entry("StringStrCompare"), {word(&ll), word(&hello), 0})), 1);
  EXPECT_EQ(call_compiled(entry("FPToInt"), {lo(-2.9), hi(-2.9)}), static_cast<uint32_t>(-2));
  // 3e9 doesn't fit in 32 signed bits and gives 0x80000000, the x86 result for an out-of-range
  // conversion. The -2.9 above shows that values in range are cut towards zero.
  EXPECT_EQ(call_compiled(entry("FPToInt"), {lo(3e9), hi(3e9)}), 0x80000000u);
  EXPECT_EQ(call_compiled_f64(entry("IntToFP"), {static_cast<uint32_t>(INT32_MIN)}), -2147483648.0);
  EXPECT_EQ(call_compiled_f64(entry("StringVal"), {word(&number)}), -350.0);
  EXPECT_EQ(call_compiled_f64(entry("runCDbl"), {0}), 0.0);
  // Arguments are only borrowed: the routines leave the caller's counts as they were.
  EXPECT_EQ(number.refcount, 1);
  EXPECT_EQ(hello.refcount, 1);
}

}  // namespace
