// lstr* text routines (code page 1252 case folding).
#include <cstring>

#include "platform/win32.h"

namespace {
// Upper-case of a code page 1252 byte: a-z, and the accented lower-case
// letters 0xE0-0xFE except 0xF7 (division sign); 0x9A/0x9C/0x9E/0xFF map to
// their upper-case partners.
unsigned char upper1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}
}  // namespace

extern "C" {

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    unsigned char x = upper1252(static_cast<unsigned char>(*a));
    unsigned char y = upper1252(static_cast<unsigned char>(*b));
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

int WINAPI lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

}  // extern "C"
