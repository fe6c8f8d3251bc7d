// msvcrt's own string functions.
#include <cstdlib>
#include <cstring>

#include "platform/msvcrt/msvcrt.h"

namespace {
// Compares, copies and converts C strings with ASCII-only case rules, whatever the locale. Both
// comparisons share one loop that folds to lower case, which also decides the order: "A" against
// "_" gives 97 - 95 = 2, so the letter sorts after the underscore.
int fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
}  // namespace

extern "C" {

// The largest size_t serves as no limit; the loop ends at a difference or a terminator.
int msvcrt_stricmp(const char* a, const char* b) { return msvcrt_strnicmp(a, b, static_cast<size_t>(-1)); }

int msvcrt_strnicmp(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    int x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x - y;
    if (x == 0) break;
  }
  return 0;
}

char* msvcrt_strdup(const char* s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s) + 1;
  char* p = static_cast<char*>(std::malloc(n));  // freed by msvcrt's free, the C library's
  if (p) std::memcpy(p, s, n);
  return p;
}

char* msvcrt_strupr(char* s) {
  for (char* p = s; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
  return s;
}

char* msvcrt_strlwr(char* s) {
  for (char* p = s; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
  return s;
}

// As msvcrt: radix 2 to 36; a negative value is signed only in radix 10,
// otherwise its two's complement bits are written.
char* msvcrt_itoa(int value, char* buffer, int radix) {
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  bool negative = radix == 10 && value < 0;
  // Negating as unsigned keeps the lowest int defined: -2147483648 becomes 2147483648.
  unsigned v = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char digits[34];
  int n = 0;
  // Digits come out lowest first and are copied back reversed: 26 in radix 16 yields 'a', then
  // '1', giving "1a". Testing v last makes 0 print "0".
  do {
    unsigned d = v % static_cast<unsigned>(radix);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    v /= static_cast<unsigned>(radix);
  } while (v);
  char* p = buffer;
  if (negative) *p++ = '-';
  while (n) *p++ = digits[--n];
  *p = 0;
  return buffer;
}

int msvcrt_abs(int v) { return v < 0 ? static_cast<int>(0u - static_cast<unsigned>(v)) : v; }

}  // extern "C"
