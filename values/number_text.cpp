// Numbers as text (see number_text.h).
//
// Invariants:
// - All digit printing goes through std::to_chars, which is defined as the
//   C conversions in the "C" locale and ignores the rounding mode; parsing
//   of decimal text goes through std::from_chars on a prefix this file has
//   already checked to be a plain decimal number.
// - format() walks its section once; every index into the digit text D is
//   checked against D's bounds before use.
// - format() treats "inf" and "nan" as the digit text of a non-finite value
//   and applies the chosen section to it like to any other digits.
// - format() never cuts the integer part: it comes out whole at the first
//   integer placeholder, or, in a section without one, in front of the
//   point or exponent letter unless it is a lone "0".
#include "values/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "values/name_compare.h"

namespace zq::numtext {
namespace {

std::string non_finite(double x) {
  if (std::isnan(x)) return "nan";
  return x < 0 ? "-inf" : "inf";
}

std::string print(double x, std::chars_format fmt, int precision) {
  if (!std::isfinite(x)) return non_finite(x);
  if (x == 0) x = 0;  // negative zero prints as zero
  if (precision < 0) precision = 0;
  std::string buf(static_cast<size_t>(precision) + 340, '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, fmt, precision);
  buf.resize(static_cast<size_t>(r.ptr - buf.data()));
  return buf;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_placeholder(char c) { return c == '#' || c == '0'; }
bool is_exponent_letter(char c) { return c == 'e' || c == 'E'; }

// The counts and flags that a section's scan gives.
struct SectionScan {
  int64_t int_places = 0;   // I
  int64_t frac_places = 0;  // F: placeholders after the point, before the exponent
  int64_t exp_zeros = 0;    // "0" placeholders behind the exponent letter
  bool exp_places = false;  // any placeholder behind the exponent letter
  bool percent = false, grouping = false, exponent = false;
};

SectionScan scan_section(std::string_view sec) {
  SectionScan sc;
  bool after_point = false;
  bool exp_run = false;  // inside the placeholders right behind E, E+ or E-
  for (size_t i = 0; i < sec.size(); ++i) {
    const char c = sec[i];
    if (c == '\\') {
      ++i;
      exp_run = false;
      continue;
    }
    if (is_placeholder(c)) {
      if (sc.exponent) {
        sc.exp_places = true;
        if (exp_run && c == '0') ++sc.exp_zeros;
      } else if (after_point) {
        ++sc.frac_places;
      } else {
        ++sc.int_places;
      }
      continue;
    }
    if (exp_run && (c == '+' || c == '-') && is_exponent_letter(sec[i - 1])) continue;
    exp_run = false;
    if (c == '.') after_point = true;
    if (c == '%') sc.percent = true;
    if (c == ',') sc.grouping = true;
    if (is_exponent_letter(c) && !sc.exponent) {
      sc.exponent = true;
      exp_run = true;
    }
  }
  return sc;
}

// The section of the pattern that applies to x; makes x non-negative unless
// the pattern is "Scientific".
std::string_view choose_section(std::string_view pattern, double& x, bool& negative) {
  negative = false;
  if (name_equal(pattern, "Scientific")) return "-#.000000E+";
  std::string_view sections[3];
  int n = 0;
  size_t from = 0;
  for (;;) {
    const size_t semi = pattern.find(';', from);
    if (n < 3) sections[n] = pattern.substr(from, semi == std::string_view::npos ? semi : semi - from);
    ++n;
    if (semi == std::string_view::npos) break;
    from = semi + 1;
  }
  if (pattern.empty()) n = 0;
  if (x > 0) return sections[0];
  if (x < 0) {
    x = -x;
    negative = true;
    return n >= 2 ? sections[1] : sections[0];
  }
  if (x == 0) x = 0;  // a negative zero is zero; a NaN stays NaN
  return n >= 3 ? sections[2] : sections[0];
}

// The exponent digits of D (after its sign) padded or cut to the minimum
// number of digits the pattern asks for.
std::string exponent_digits(std::string_view digits, const SectionScan& sc) {
  if (!sc.exp_places) return std::string(digits);
  size_t z = 0;
  while (z + 1 < digits.size() && digits[z] == '0') ++z;
  std::string d(digits.substr(z));
  const auto want = static_cast<size_t>(sc.exp_zeros < 1 ? 1 : sc.exp_zeros);
  if (d.size() < want) d.insert(0, want - d.size(), '0');
  return d;
}

}  // namespace

std::string print_fixed(double x, int precision) { return print(x, std::chars_format::fixed, precision); }
std::string print_exponent(double x, int precision) {
  return print(x, std::chars_format::scientific, precision);
}
std::string print_general(double x, int precision) {
  return print(x, std::chars_format::general, precision < 1 ? 1 : precision);
}

std::string str(double x) {
  if (!std::isfinite(x)) return non_finite(x);
  if (x == 0) x = 0;
  const double a = std::fabs(x);
  if (a != 0 && (a > 1000000.0 || a < 0.00001)) return print_general(x, 7);
  std::string t = print_fixed(x, 7);
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

std::string format(double x, std::string_view pattern) {
  // Non-finite values take the same walk as any other: the section chosen
  // by the value (NaN compares unordered and takes the zero section), its
  // literals and signs, and "inf" or "nan" as the digit text D.
  bool negative = false;
  const std::string_view sec = choose_section(pattern, x, negative);
  const SectionScan sc = scan_section(sec);
  if (sc.percent) x *= 100;

  // The digit text D, its exponent index e and point index p.
  std::string d = sc.exponent ? print_exponent(x, static_cast<int>(sc.frac_places))
                              : print_fixed(x, static_cast<int>(sc.frac_places));
  size_t e = d.find_first_of("eE");
  if (sc.frac_places > 0) {
    if (sc.exponent && e != std::string::npos) {
      while (e > 0 && d[e - 1] == '0') d.erase(--e, 1);
    } else if (d.find('.') != std::string::npos) {
      while (!d.empty() && d.back() == '0') d.pop_back();
    }
  }
  bool exponent = sc.exponent;
  if (e == std::string::npos) {
    e = d.size();
    exponent = false;
  }
  const int64_t ei = static_cast<int64_t>(e);
  const size_t point = d.find('.');
  const int64_t p = point < e ? static_cast<int64_t>(point) : ei;
  const int64_t places = sc.int_places;

  std::string out;
  int64_t i = 0;
  bool fraction = false, point_seen = false, exponent_done = false, int_digit_out = false;
  // Without integer placeholders a non-zero integer part still comes out,
  // in front of the point or of the exponent letter, whichever is first.
  bool int_pending = places == 0 && p > 0 && !(p == 1 && d[0] == '0');
  auto put_integer_part = [&] {
    if (!int_pending) return;
    int_pending = false;
    for (int64_t j = 0; j < p; ++j) {
      if (sc.grouping && j >= 1 && (p - j) % 3 == 0) out += ',';
      out += d[static_cast<size_t>(j)];
    }
  };
  for (size_t w = 0; w < sec.size(); ++w) {
    const char c = sec[w];
    if (c == '\\') {
      if (w + 1 < sec.size()) out += sec[++w];
      continue;
    }
    if (is_placeholder(c)) {
      if (exponent_done) continue;  // the exponent's own digits were written with it
      std::string_view sep;
      int64_t k;
      if (fraction) {
        k = p + i + 1;
      } else if (i == 0 && places < p) {
        // The whole integer part comes out at the first placeholder.
        for (int64_t j = 0; j <= p - places && j < ei; ++j) {
          if (sc.grouping && j >= 1 && (p - j) % 3 == 0 && int_digit_out) out += ',';
          out += d[static_cast<size_t>(j)];
          if (is_digit(d[static_cast<size_t>(j)])) int_digit_out = true;
        }
        ++i;
        continue;
      } else {
        k = p + i - places;
        if (sc.grouping && i != 0 && (places - i) % 3 == 0 && int_digit_out) sep = ",";
      }
      if (k >= 0 && k < ei) {
        out += sep;
        out += d[static_cast<size_t>(k)];
        if (!fraction) int_digit_out = true;
      } else if (c == '0') {
        out += sep;
        out += '0';
        if (!fraction) int_digit_out = true;
      }
      ++i;
      continue;
    }
    switch (c) {
      case '.':
        if (!point_seen) {
          put_integer_part();
          out += '.';
          point_seen = fraction = true;
          i = 0;
        }
        break;
      case '+':
        if (negative) out += '-';
        else if (x > 0) out += '+';
        break;
      case '-':
        if (negative) out += '-';
        break;
      case '%':
      case '(':
      case ')':
        out += c;
        break;
      case 'e':
      case 'E': {
        if (!exponent || exponent_done) break;
        exponent_done = true;
        put_integer_part();
        out += c;
        std::string_view rest = std::string_view(d).substr(e + 1);
        std::string_view sign;
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
          sign = rest.substr(0, 1);
          rest.remove_prefix(1);
        }
        const char next = w + 1 < sec.size() ? sec[w + 1] : '\0';
        if (next == '+') {
          out += sign.empty() ? std::string_view("+") : sign;
          ++w;
        } else if (next == '-') {
          if (sign == "-") out += '-';
          ++w;
        } else {
          out += sign;
        }
        out += exponent_digits(rest, sc);
        break;
      }
      default:
        break;  // other characters need a backslash to appear
    }
  }
  return out;
}

double val(std::string_view s) {
  if (s.size() >= 2 && s[0] == '&') {
    unsigned radix = 0;
    switch (s[1]) {
      case 'h': case 'H': radix = 16; break;
      case 'o': case 'O': radix = 8; break;
      case 'b': case 'B': radix = 2; break;
      default: return 0;
    }
    uint32_t v = 0;
    for (char ch : s.substr(2)) {
      unsigned digit;
      if (ch >= '0' && ch <= '9') digit = static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f') digit = static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') digit = static_cast<unsigned>(ch - 'A' + 10);
      else continue;
      if (digit >= radix) continue;
      v = v * radix + digit;
    }
    return static_cast<double>(static_cast<int32_t>(v));
  }

  // The character view ends at the first NUL.
  const size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  size_t i = 0;
  while (i < s.size() && std::strchr(" \t\n\v\f\r", s[i]) != nullptr) ++i;
  bool minus = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
  const size_t digits_from = i;
  size_t int_digits = 0, frac_digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++int_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return 0;
  int64_t exp10 = 0;
  if (i < s.size() && is_exponent_letter(s[i])) {
    size_t j = i + 1;
    bool exp_minus = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp_minus = s[j++] == '-';
    if (j < s.size() && is_digit(s[j])) {
      for (; j < s.size() && is_digit(s[j]); ++j) {
        if (exp10 < 100000000) exp10 = exp10 * 10 + (s[j] - '0');
      }
      if (exp_minus) exp10 = -exp10;
      i = j;
    }
  }
  const std::string_view number = s.substr(digits_from, i - digits_from);
  double v = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow gives infinity, underflow zero: decide by the decimal
    // exponent of the first significant digit.
    int64_t lead = -1;
    size_t seen = 0;
    for (char ch : number.substr(0, int_digits + (frac_digits ? frac_digits + 1 : 0))) {
      if (ch == '.') continue;
      if (ch != '0') { lead = static_cast<int64_t>(seen); break; }
      ++seen;
    }
    const int64_t magnitude = static_cast<int64_t>(int_digits) - lead - 1 + exp10;
    v = (lead >= 0 && magnitude > 0) ? HUGE_VAL : 0.0;
  }
  return minus ? -v : v;
}

std::string hex(int32_t n) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(n), 16);
  std::string t(buf, r.ptr);
  for (char& ch : t) {
    if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return t;
}

std::string oct(int32_t n) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(n), 8);
  return std::string(buf, r.ptr);
}

int32_t fp_to_int(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(x);
}

}  // namespace zq::numtext
