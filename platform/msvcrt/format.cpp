// msvcrt's formatted output, conversion by conversion on the C library's:
// each conversion's argument is taken by msvcrt's rules and formatted alone,
// so msvcrt's own forms come out as on Windows:
//   - sizes "I64" (64-bit), "I32", "h", "l", "ll"; "L" is a double, as
//     msvcrt's long double is;
//   - exponents of %e, %E, %g and %G have at least three digits
//     (1.500000e+000), the field width counting all of them;
//   - %p is eight upper-case hexadecimal digits without "0x";
//   - %S and %ls take a 16-bit character text.
// Input (sscanf) only has its sizes translated ("I64" to "ll").
#include <cctype>
#include <cstring>
#include <string>

#include "platform/msvcrt/msvcrt.h"

namespace {

template <typename T>
void append(std::string& out, const std::string& spec, T value) {
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(&big[0], big.size(), spec.c_str(), value);
  out.append(big.data(), static_cast<size_t>(n));
}

// "1.5e+01" -> "1.5e+001": one more exponent digit, taking one padding
// character of the field when there is one.
void widen_exponent(std::string& out, size_t from, bool left, bool zero) {
  size_t e = out.find_first_of("eE", from);
  if (e == std::string::npos || e + 4 > out.size() || (out[e + 1] != '+' && out[e + 1] != '-')) return;
  if (e + 4 < out.size() && out[e + 4] != ' ') return;  // three digits already
  out.insert(e + 2, 1, '0');
  if (left && out.back() == ' ') {
    out.pop_back();
  } else if (!left && out[from] == ' ') {
    out.erase(from, 1);
  } else if (zero && !left) {
    size_t digits = out.find_first_not_of("+- ", from);
    if (digits != std::string::npos && out[digits] == '0' && digits + 1 < e && out[digits + 1] != '.')
      out.erase(digits, 1);
  }
}

std::string format(const char* f, va_list args) {
  std::string out;
  va_list ap;
  va_copy(ap, args);
  for (const char* p = f; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    ++p;
    if (*p == '%') {
      out += *p++;
      continue;
    }
    std::string spec = "%";
    bool left = false, zero = false;
    while (*p && std::strchr("-+ #0", *p)) {
      left |= *p == '-';
      zero |= *p == '0';
      spec += *p++;
    }
    if (*p == '*') {
      int w = va_arg(ap, int);
      if (w < 0) left = true;
      spec += std::to_string(w);
      ++p;
    } else {
      while (std::isdigit(static_cast<unsigned char>(*p))) spec += *p++;
    }
    if (*p == '.') {
      spec += *p++;
      if (*p == '*') {
        spec += std::to_string(va_arg(ap, int));
        ++p;
      } else {
        while (std::isdigit(static_cast<unsigned char>(*p))) spec += *p++;
      }
    }
    enum { kInt, kShort, kLong, kLongLong } size = kInt;
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      size = kLongLong, p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    } else if (p[0] == 'l' && p[1] == 'l') {
      size = kLongLong, p += 2;
    } else if (*p == 'l' || *p == 'w') {
      size = kLong, ++p;
    } else if (*p == 'h') {
      size = kShort, ++p;
    } else if (*p == 'L') {
      ++p;
    }
    char conv = *p;
    if (!conv) break;
    ++p;
    size_t from = out.size();
    switch (conv) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        if (size == kLongLong) append(out, spec + "ll" + conv, va_arg(ap, long long));
        else append(out, spec + (size == kShort ? "h" : "") + conv, va_arg(ap, int));
        break;
      case 'c':
        append(out, spec + 'c', va_arg(ap, int) & 0xFF);
        break;
      case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A':
        append(out, spec + conv, va_arg(ap, double));
        if (conv != 'f' && conv != 'a' && conv != 'A') widen_exponent(out, from, left, zero);
        break;
      case 'p':
        append(out, spec + "08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(va_arg(ap, void*))));
        break;
      case 's': case 'S': {
        const void* text = va_arg(ap, const void*);
        if (conv == 'S' || size == kLong) {
          std::string narrow;
          for (auto* w = static_cast<const uint16_t*>(text); w && *w; ++w) narrow += *w < 0x100 ? static_cast<char>(*w) : '?';
          append(out, spec + 's', text ? narrow.c_str() : "(null)");
        } else {
          append(out, spec + 's', text ? static_cast<const char*>(text) : "(null)");
        }
        break;
      }
      case 'n':
        *va_arg(ap, int*) = static_cast<int>(out.size());
        break;
      default:  // not a conversion: kept as written
        out += spec;
        out += conv;
    }
  }
  va_end(ap);
  return out;
}

// Input formats: "%I64d" -> "%lld", "%I32d" -> "%d"; everything else kept.
std::string scan_format(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    out += *p;
    if (*p != '%') continue;
    ++p;
    while (*p && std::strchr("*0123456789", *p)) out += *p++;
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      out += "ll";
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    }
    if (!*p) break;
    out += *p;
  }
  return out;
}

}  // namespace

extern "C" {

int msvcrt_vsprintf(char* buffer, const char* f, va_list args) {
  std::string s = format(f, args);
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return static_cast<int>(s.size());
}

int msvcrt_vsnprintf(char* buffer, size_t n, const char* f, va_list args) {
  std::string s = format(f, args);
  if (s.size() < n) {
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return static_cast<int>(s.size());
  }
  std::memcpy(buffer, s.data(), n);
  return s.size() == n ? static_cast<int>(n) : -1;
}

int msvcrt_vprintf(const char* f, va_list args) { return msvcrt_vfprintf(stdout, f, args); }

int msvcrt_vfprintf(FILE* file, const char* f, va_list args) {
  FILE* s = msvcrt_stream(file);
  if (!s) return -1;
  std::string text = format(f, args);
  return std::fwrite(text.data(), 1, text.size(), s) == text.size() ? static_cast<int>(text.size()) : -1;
}

int msvcrt_vsscanf(const char* text, const char* f, va_list args) {
  return std::vsscanf(text, scan_format(f).c_str(), args);
}

}  // extern "C"
