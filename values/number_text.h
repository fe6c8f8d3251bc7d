// Numbers as text: the conversions between the language's numbers and their
// texts, as pure functions.
//
// Invariants:
// - Texts use "." as decimal point and "," as grouping separator whatever
//   the locale, and do not depend on the floating-point rounding mode: the
//   printed digits are the exact binary value rounded to nearest, ties to
//   even, as the C library's %f, %e and %g conversions print them.
// - A negative zero prints as zero. Infinities print as "inf" and "-inf",
//   a value that is not a number as "nan", in every conversion; format()
//   puts them through the section the value chooses, like any digits.
// - No conversion reads past its input or has a fixed-size buffer: huge
//   values and long formats give long texts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::numtext {

// The C conversions %.Nf, %.Ne and %.Ng (N of 0 is taken as 1 for %g).
std::string print_fixed(double x, int precision);
std::string print_exponent(double x, int precision);
std::string print_general(double x, int precision);

// The general number text: seven significant digits, exponent form for
// magnitudes above 1e6 or below 1e-5.
std::string str(double x);

// The pattern-driven text of x (sections for positive;negative;zero values).
std::string format(double x, std::string_view pattern);

// The number at the start of the text: "&h", "&o" and "&b" radix forms, or
// the longest decimal floating-point prefix; 0 when there is none.
double val(std::string_view s);

std::string hex(int32_t n);
std::string oct(int32_t n);

// Truncation toward zero; out of range and not-a-number give INT32_MIN.
int32_t fp_to_int(double x);
inline double int_to_fp(int32_t n) { return static_cast<double>(n); }

}  // namespace zq::numtext
