// Character types and case mapping for code pages 1252 and 932.
//
// Invariants:
// - The 1252 tables follow the Unicode character each byte stands for:
//   letters (including the accented ones, Š Œ Ž Ÿ and their lower-case
//   forms) are alphabetic and change case in pairs; ß, µ, ƒ, ª and º are
//   lower-case letters without an upper-case form in 1252; 0xA0 is a blank.
//   Bytes without a character (0x81 0x8D 0x8F 0x90 0x9D) have type 0.
// - In 932 only single-byte ASCII letters change case (0xA1-0xDF are
//   half-width katakana); double-byte characters keep their bytes and are
//   classified by range (full-width Latin, Greek and Cyrillic letters are
//   upper or lower case).
// - Buffer routines walk characters: a lead byte takes the byte after it
//   along, and that trail byte is never mapped on its own.
#include <cstring>

#include "nls_internal.h"
#include "platform/codepage.h"
#include "platform/win32.h"

namespace platform::nls {
namespace {

constexpr WORD kLetterU = C1_UPPER | C1_ALPHA | C1_DEFINED;
constexpr WORD kLetterL = C1_LOWER | C1_ALPHA | C1_DEFINED;
constexpr WORD kPunct = C1_PUNCT | C1_DEFINED;

WORD ctype_ascii(uint8_t c) {
  WORD t = C1_DEFINED;
  if (c < 0x20 || c == 0x7F) {
    t |= C1_CNTRL;
    if (c >= 0x09 && c <= 0x0D) t |= C1_SPACE;
    if (c == 0x09) t |= C1_BLANK;
    return t;
  }
  if (c == ' ') return t | C1_SPACE | C1_BLANK;
  if (c >= '0' && c <= '9') return t | C1_DIGIT | C1_XDIGIT;
  if (c >= 'A' && c <= 'Z') return kLetterU | ((c <= 'F') ? C1_XDIGIT : 0);
  if (c >= 'a' && c <= 'z') return kLetterL | ((c <= 'f') ? C1_XDIGIT : 0);
  return kPunct;
}

WORD ctype_1252_high(uint8_t c) {
  switch (c) {
    case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D: return 0;
    case 0x8A: case 0x8C: case 0x8E: case 0x9F: return kLetterU;
    case 0x83: case 0x9A: case 0x9C: case 0x9E: return kLetterL;
    case 0x88: return C1_ALPHA | C1_DEFINED;  // modifier letter circumflex
    case 0xA0: return C1_SPACE | C1_BLANK | C1_DEFINED;
    case 0xAA: case 0xB5: case 0xBA: return kLetterL;
    case 0xB2: case 0xB3: case 0xB9: return C1_DIGIT | C1_PUNCT | C1_DEFINED;
    case 0xD7: case 0xF7: return kPunct;
    default: break;
  }
  if (c >= 0xC0 && c <= 0xDE) return kLetterU;
  if (c >= 0xDF) return kLetterL;
  return kPunct;
}

WORD ctype_932_single(uint8_t c) {
  if (c >= 0xA1 && c <= 0xA5) return kPunct;               // half-width punctuation
  if (c >= 0xA6 && c <= 0xDF) return C1_ALPHA | C1_DEFINED;  // half-width katakana
  return 0;
}

}  // namespace

uint8_t upper(UINT code_page, uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
  if (code_page != 1252) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

uint8_t lower(UINT code_page, uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 0x20);
  if (code_page != 1252) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<uint8_t>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

WORD ctype1(UINT code_page, uint8_t c) {
  if (c < 0x80) return ctype_ascii(c);
  return code_page == 932 ? ctype_932_single(c) : ctype_1252_high(c);
}

namespace {

// The 932 double-byte letters with a case: full-width Latin (row 0x82),
// Greek (0x83) and Cyrillic (0x84, whose lower case skips trail 0x7F).
enum class Case { None, Upper, Lower };

Case case_of_double(uint8_t lead, uint8_t trail) {
  switch (lead) {
    case 0x82:
      if (trail >= 0x60 && trail <= 0x79) return Case::Upper;
      if (trail >= 0x81 && trail <= 0x9A) return Case::Lower;
      break;
    case 0x83:
      if (trail >= 0x9F && trail <= 0xB6) return Case::Upper;
      if (trail >= 0xBF && trail <= 0xD6) return Case::Lower;
      break;
    case 0x84:
      if (trail >= 0x40 && trail <= 0x60) return Case::Upper;
      if (trail >= 0x70 && trail <= 0x91 && trail != 0x7F) return Case::Lower;
      break;
    default:
      break;
  }
  return Case::None;
}

}  // namespace

WORD ctype1_double(uint8_t lead, uint8_t trail) {
  switch (case_of_double(lead, trail)) {
    case Case::Upper: return kLetterU;
    case Case::Lower: return kLetterL;
    case Case::None: break;
  }
  if (lead == 0x81 && trail == 0x40) return C1_SPACE | C1_BLANK | C1_DEFINED;         // ideographic space
  if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) return C1_DIGIT | C1_DEFINED;   // full-width 0-9
  if (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) return C1_ALPHA | C1_DEFINED;   // hiragana
  if (lead == 0x83 && trail >= 0x40 && trail <= 0x96) return C1_ALPHA | C1_DEFINED;   // katakana
  if (lead >= 0x88) return C1_ALPHA | C1_DEFINED;                                     // kanji
  return kPunct;                                                                      // symbols of rows 0x81-0x87
}

}  // namespace platform::nls

namespace {

using platform::nls::is_lead;

template <uint8_t (*Map)(UINT, uint8_t)>
DWORD map_buffer(LPSTR text, DWORD length) {
  if (!text) return 0;
  const UINT cp = platform::ansi_code_page();
  auto* p = reinterpret_cast<uint8_t*>(text);
  for (DWORD i = 0; i < length; ++i) {
    if (is_lead(cp, p[i])) {
      ++i;  // the trail byte goes with its lead, unmapped
      continue;
    }
    p[i] = Map(cp, p[i]);
  }
  return length;
}

template <uint8_t (*Map)(UINT, uint8_t)>
LPSTR map_text_or_char(LPSTR text) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(text);
  if ((v >> 16) == 0) {  // a single character in the low word
    return reinterpret_cast<LPSTR>(
        static_cast<uintptr_t>(Map(platform::ansi_code_page(), static_cast<uint8_t>(v))));
  }
  map_buffer<Map>(text, static_cast<DWORD>(std::strlen(text)));
  return text;
}

BOOL string_types(DWORD info_type, LPCSTR src, int count, LPWORD types) {
  if (info_type != CT_CTYPE1 || !src || !types) {
    SetLastError(info_type != CT_CTYPE1 ? ERROR_INVALID_FLAGS : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (count < 0) count = static_cast<int>(std::strlen(src)) + 1;
  const UINT cp = platform::ansi_code_page();
  const auto* p = reinterpret_cast<const uint8_t*>(src);
  for (int i = 0; i < count; ++i) {
    if (is_lead(cp, p[i]) && i + 1 < count) {
      types[i] = types[i + 1] = platform::nls::ctype1_double(p[i], p[i + 1]);
      ++i;
    } else {
      types[i] = is_lead(cp, p[i]) ? 0 : platform::nls::ctype1(cp, p[i]);
    }
  }
  return TRUE;
}

}  // namespace

extern "C" {

using platform::nls::lower;
using platform::nls::upper;

DWORD WINAPI CharUpperBuffA(LPSTR text, DWORD length) { return map_buffer<upper>(text, length); }
DWORD WINAPI CharLowerBuffA(LPSTR text, DWORD length) { return map_buffer<lower>(text, length); }
LPSTR WINAPI CharUpperA(LPSTR text) { return map_text_or_char<upper>(text); }
LPSTR WINAPI CharLowerA(LPSTR text) { return map_text_or_char<lower>(text); }

BOOL WINAPI IsCharAlphaA(CHAR c) {
  return (platform::nls::ctype1(platform::ansi_code_page(), static_cast<uint8_t>(c)) & C1_ALPHA) != 0;
}
BOOL WINAPI IsCharUpperA(CHAR c) {
  return (platform::nls::ctype1(platform::ansi_code_page(), static_cast<uint8_t>(c)) & C1_UPPER) != 0;
}
BOOL WINAPI IsCharLowerA(CHAR c) {
  return (platform::nls::ctype1(platform::ansi_code_page(), static_cast<uint8_t>(c)) & C1_LOWER) != 0;
}

BOOL WINAPI GetStringTypeExA(LCID, DWORD info_type, LPCSTR src, int count, LPWORD types) {
  return string_types(info_type, src, count, types);
}
BOOL WINAPI GetStringTypeA(LCID, DWORD info_type, LPCSTR src, int count, LPWORD types) {
  return string_types(info_type, src, count, types);
}

}  // extern "C"
