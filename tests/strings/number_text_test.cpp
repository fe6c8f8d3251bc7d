// Numbers as text: the general text, patterns, parsing, radix texts and the
// integer conversion, as pure functions.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "values/number_text.h"

namespace {

using namespace zq::numtext;
// Runs tables of values through the conversions in zq::numtext and requires exact results, so
// every row fixes one rule of rounding, notation or parsing. Rows are independent of each other.
// The one piece of shared state is the floating-point rounding mode, which a single test changes
// and puts back. The infinity and NaN constants serve as inputs and as expected results.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberStr, SevenSignificantDigits) {
  struct Case { double x; const char* want; };
  // Plain notation holds from 0.00001 up to seven integer digits; beyond that an exponent appears.
  // Rounding comes before this choice: 999999.99999999 rounds to 1000000 and stays plain, while
  // 12345678 needs eight digits and becomes 1.234568e+07. Zero and NaN lose their sign.
  const Case cases[] = {
      {1000000, "1000000"}, {1000001, "1000001"}, {12345678, "1.234568e+07"}, {-0.0, "0"},
      {-2.5, "-2.5"},       {1.5, "1.5"},         {100, "100"},               {0, "0"},
      {0.00001, "0.00001"}, {0.000001, "1e-06"},  {1.0 / 3, "0.3333333"},     {1e7, "1e+07"},
      {-1e300, "-1e+300"},  {1e-300, "1e-300"},   {123.456, "123.456"},  {999999.99999999, "1000000"},
      {5e-324, "4.940656e-324"}, {kInf, "inf"}, {-kInf, "-inf"}, {kNaN, "nan"}, {-kNaN, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(str(c.x), c.want) << c.x;
}

TEST(NumberStr, TextDoesNotFollowTheRoundingMode) {
  const int old = std::fegetround();
  // The double nearest 2.96 lies just below it, so a conversion that followed this mode would cut
  // it to 2.959999.
  std::fesetround(FE_TOWARDZERO);
  const std::string a = str(2.96), b = format(0.125, "0.00");
  // Restored before the checks, so neither they nor later tests run in the changed mode.
  std::fesetround(old);
  EXPECT_EQ(a, "2.96");
  EXPECT_EQ(b, "0.12");  // exact tie: to even
}

TEST(NumberFormat, PatternsOfTheLanguage) {
  struct Case { double x; const char* pattern; const char* want; };
  // Sections are split by semicolons: positive, negative, zero. A minus is printed just where the
  // pattern has one, so -5 with "0" gives 5. Unescaped characters without a meaning are dropped,
  // as the $ in "$0 " shows, and a backslash keeps them. Exact ties go to even: 2.5 gives 2 and
  // 0.125 gives 0.12.
  const Case cases[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {1234567, "#,##0", "1,234,567"},
      {5, "000", "005"},
      {0.256, "0.0%", "25.6%"},
      {10, "#.##", "10."},
      {-5, "0", "5"},
      {-5, "-0", "-5"},
      {-5, "0;(0)", "(5)"},
      {0, "0;-0;\\z\\e\\r\\o", "zero"},
      {12345678, "Scientific", "1.234568E+07"},
      {12345678, "sCIENTIFIC", "1.234568E+07"},
      {-12345678, "Scientific", "-1.234568E+07"},
      {5, "", ""},
      {5, "$0 ", "5"},
      {5, "\\$0", "$5"},
      {5, "+0", "+5"},
      {0, "+0", "0"},
      {-0.0, "0.0", "0.0"},
      {0.125, "0.00", "0.12"},
      {2.5, "0", "2"},
      {1.5, "0.##", "1.5"},
      {123.456, "0.0", "123.5"},
      {1e20, "#,##0", "100,000,000,000,000,000,000"},
      {0.5, "#", "0"},  // ties to even, and the integer digit is printed
      {7, "a;b;c;d", ""},
      {-7, ";0", "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
}

// A grouping separator comes only between digits, never before the first.
TEST(NumberFormat, GroupingNeverLeadsTheNumber) {
  struct Case { double x; const char* pattern; const char* want; };
  // Zeros forced by the pattern count as digits for grouping, so 5 with "0,000" is 0,005, while
  // 999 with "#,##0" has nothing to separate.
  const Case cases[] = {
      {999, "#,##0", "999"},          {100.5, "#,##0.00", "100.50"}, {123456, "#,###,##0", "123,456"},
      {-999, "-#,##0", "-999"},       {5, "0,000", "0,005"},         {999, "0,000", "0,999"},
      {1000, "#,##0", "1,000"},       {12, "#,##0", "12"},           {0, "#,##0", "0"},
      {1234, "#,#", "1,234"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
}

// A section without integer placeholders still shows a non-zero integer
// part, in front of the point (or of the exponent letter); a zero integer
// part is left out, as the pattern asks.
TEST(NumberFormat, IntegerDigitsAreNeverLostWithoutIntegerPlaceholders) {
  struct Case { double x; const char* pattern; const char* want; };
  // Whether there is an integer part is decided after rounding: 0.999 with ".00" becomes 1.00,
  // although its integer part was zero before.
  const Case cases[] = {
      {1.5, ".00", "1.50"},        {0.5, ".00", ".50"},         {123.45, ".0", "123.5"},
      {-1.5, "-.00", "-1.50"},     {1234.5, ",.00", "1,234.50"}, {0.999, ".00", "1.00"},
      {0, ".0", ".0"},             {12345, ".0E+00", "1.2E+04"}, {1, "E+00", "1E+00"},
      {25, ".#", "25."},           {0.256, ".0%", "25.6%"},     {0.5, "\\$.00", "$.50"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
}

// Exponent patterns print the mantissa and the exponent of the same number.
TEST(NumberFormat, ExponentPatternsPrintTheRightNumber) {
  struct Case { double x; const char* pattern; const char* want; };
  // Exponent placeholders set a minimum width, so 1.5e100 with "e+0" still prints all three
  // digits. E+ shows either sign and E- just a negative one: 100 gives 1.0E+2 or 1.0E2.
  const Case cases[] = {
      {1e7, "Scientific", "1.000000E+07"},
      {3e-5, "Scientific", "3.000000E-05"},
      {100, "Scientific", "1.000000E+02"},
      {0, "Scientific", "0.000000E+00"},
      {1000000, "Scientific", "1.000000E+06"},
      {12345678, "0.00E+00", "1.23E+07"},
      {100, "0.0E+0", "1.0E+2"},
      {100, "0.0E-0", "1.0E2"},
      {0.00123, "0.0E-00", "1.2E-03"},
      {1.5, "#.##E+00", "1.5E+00"},
      {1.5e100, "0.0e+0", "1.5e+100"},
      {123, "0E+00", "1E+02"},
      {2.5e-7, "0.00E+", "2.50E-07"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
}

// A non-finite value chooses its section like any value and keeps the
// section's literals and signs; only its digits are "inf" or "nan".
TEST(NumberFormat, NonFiniteValuesAndLongPatterns) {
  struct Case { double x; const char* pattern; const char* want; };
  // NaN takes the zero section when there is one. 1e308 is finite, but the percent sign multiplies
  // it by 100, which overflows to infinity.
  const Case cases[] = {
      {kNaN, "0;(0);\\z", "z"},       {-kNaN, "0;(0);\\z", "z"},
      {kInf, "+\\x", "+x"},           {-kInf, "0;(0)", "(inf)"},
      {-kInf, "-0", "-inf"},           {-kInf, "0", "inf"},
      {kInf, "#,##0.00", "inf.00"},    {kNaN, "0.0", "nan.0"},
      {kNaN, "+0", "nan"},             {1e308, "0%", "inf%"},
      {kInf, "0.00E+00", "inf.00+00"},   {-kInf, "Scientific", "-inf.000000"},
      {kInf, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
  const std::string places(400, '0');
  const std::string text = format(1.0 / 3, "0." + places);
  ASSERT_EQ(text.size(), 402u);
  // The digits are those of the binary value nearest one third, which leaves the run of threes
  // after sixteen places; they are not cut at double precision and filled with zeros.
  EXPECT_EQ(text.substr(0, 20), "0.333333333333333314");
  EXPECT_EQ(format(1e300, "0").size(), 301u);
}

TEST(NumberVal, DecimalAndRadixTexts) {
  struct Case { const char* s; double want; };
  // Parsing takes the longest valid start and ignores the rest, so "12e" is 12 and "1,000" is 1.
  // Radix texts are read as signed 32-bit values, which makes &hFFFFFFFF -1.
  const Case cases[] = {
      {"&h1F", 31},       {"&b101", 5},   {"&o17", 15},        {"&x1", 0},   {"&h", 0},
      {"&hFFFFFFFF", -1}, {"&H1g2", 18},  {"&o789", 7},        {"&", 0},     {"&h1_0000_0000", 0},
      {"  -3.5e2xyz", -350}, {"abc", 0},  {"12e", 12},         {"1e+", 1},   {"100ergs", 100},
      {"12abc", 12},      {"1,000", 1},   {"0x10", 0},         {"inf", 0},   {"nan", 0},
      {"+.5", 0.5},       {"5.", 5},      {".", 0},            {"-", 0},     {"", 0},
      {"\t\n 7", 7},      {"1e-400", 0},  {"-0", 0},           {"123456789012345678901234567890", 1.2345678901234568e29},
      {"0.1", 0.1},
  };
  for (const auto& c : cases) EXPECT_EQ(val(c.s), c.want) << c.s;
  EXPECT_EQ(val("1e400"), kInf);
  EXPECT_EQ(val("-1e400"), -kInf);
  // A zero mantissa must stay zero whatever the exponent; the huge exponent may not turn it into
  // infinity or NaN.
  EXPECT_EQ(val("0.000e999999999999"), 0);
  // The NUL ends the number. The literal is split so that \05 is not read as one octal escape.
  EXPECT_EQ(val(std::string_view("4\0" "5", 3)), 4);
  // -0 equals 0 in the table above, so its sign needs a check of its own.
  EXPECT_TRUE(std::signbit(val("-0")));
}

TEST(NumberRadix, HexOctAndIntegerConversions) {
  EXPECT_EQ(hex(255), "FF");
  EXPECT_EQ(hex(0), "0");
  EXPECT_EQ(hex(-1), "FFFFFFFF");
  EXPECT_EQ(hex(INT32_MIN), "80000000");
  EXPECT_EQ(oct(8), "10");
  EXPECT_EQ(oct(0), "0");
  // Negative values print as unsigned 32-bit patterns; the leading 3 holds the top two bits.
  EXPECT_EQ(oct(-1), "37777777777");

  struct Case { double x; int32_t want; };
  // The fraction is dropped before the range is judged, so 2147483647.9 still fits. Values out of
  // range and NaN give INT32_MIN, which a caller cannot tell from a true -2147483648.
  const Case cases[] = {
      {2.9, 2},           {-2.9, -2},          {3000000000.0, INT32_MIN},   {kNaN, INT32_MIN},
      {kInf, INT32_MIN},  {-kInf, INT32_MIN},  {2147483647.9, INT32_MAX},   {2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN}, {-2147483649.0, INT32_MIN}, {-0.5, 0}, {1e-300, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(fp_to_int(c.x), c.want) << c.x;
  EXPECT_EQ(int_to_fp(INT32_MIN), -2147483648.0);
}

}  // namespace
