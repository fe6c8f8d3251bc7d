// Collation: CompareStringA, lstrcmpA and lstrcmpiA.
//
// The order is a three-level string sort over the characters of the ANSI
// code page:
// - Level 1 (primary): control characters (by byte), then white space,
//   punctuation and symbols (by byte; 0xA0 with the space), then digits
//   (the superscripts ¹ ² ³ with their digits), then letters A to Z, each
//   with all its accented forms; Þ and µ follow Z. Æ, Œ and ß expand to
//   AE, OE and SS. In 932, half-width katakana and double-byte characters
//   follow the letters, in code order.
// - Level 2 (accents): the plain letter first, then its accented forms.
// - Level 3 (case): lower case before upper case; NORM_IGNORECASE skips it.
// NORM_IGNORENONSPACE skips level 2; NORM_IGNORESYMBOLS skips the symbol
// group. A string that is a prefix of another sorts first at every level.
// Word sort (the default; SORT_STRINGSORT turns it off): the hyphen, the
// apostrophe and the soft hyphen are passed over at levels 1 to 3, so that
// "co-op" sorts with "coop" and "it's" with "its"; a last level orders such
// strings by the string sort, so they are still not equal.
//
// Invariants:
// - The routine reads exactly the bytes given (NULs included) when a
//   length is given, and up to the NUL when the length is negative.
// - Two byte strings compare equal with no flags only when they are equal.
#include <cstring>

#include "nls_internal.h"
#include "platform/codepage.h"
#include "platform/win32.h"

namespace {

enum : uint32_t {
  kControl = 0x100,
  kSymbol = 0x200,
  kDigit = 0x300,
  kLetter = 0x400,
  kOther = 0x800,
  kDouble = 0x10000,
};

enum Accent : uint8_t {
  kPlain = 0, kAcute, kGrave, kCircumflex, kDiaeresis, kTilde, kRing, kCedilla, kStroke, kCaron,
  kOrdinal, kSuperscript, kHook, kEth, kLigature, kNoBreak
};

struct Weight {
  uint32_t primary;
  uint8_t accent;
  uint8_t upper;
  uint32_t expansion;  // primary of a second character, or 0
};

constexpr uint32_t letter(char base) { return kLetter + static_cast<uint32_t>(base - 'A'); }

// The upper-case 1252 letters 0xC0-0xDE: base letter and accent.
struct Accented {
  char base;
  Accent accent;
};
constexpr Accented kLatin1Upper[31] = {
    {'A', kGrave}, {'A', kAcute}, {'A', kCircumflex}, {'A', kTilde}, {'A', kDiaeresis}, {'A', kRing},
    {'A', kLigature}, {'C', kCedilla}, {'E', kGrave}, {'E', kAcute}, {'E', kCircumflex},
    {'E', kDiaeresis}, {'I', kGrave}, {'I', kAcute}, {'I', kCircumflex}, {'I', kDiaeresis},
    {'D', kEth}, {'N', kTilde}, {'O', kGrave}, {'O', kAcute}, {'O', kCircumflex}, {'O', kTilde},
    {'O', kDiaeresis}, {0, kPlain} /* 0xD7 */, {'O', kStroke}, {'U', kGrave}, {'U', kAcute},
    {'U', kCircumflex}, {'U', kDiaeresis}, {'Y', kAcute}, {0, kPlain} /* 0xDE thorn */};

Weight weight_1252(uint8_t c) {
  if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
    return {kControl + c, kPlain, 0, 0};
  }
  if (c >= '0' && c <= '9') return {kDigit + (c - '0'), kPlain, 0, 0};
  if (c >= 'A' && c <= 'Z') return {letter(static_cast<char>(c)), kPlain, 1, 0};
  if (c >= 'a' && c <= 'z') return {letter(static_cast<char>(c - 0x20)), kPlain, 0, 0};
  switch (c) {
    case 0xA0: return {kSymbol + ' ', kNoBreak, 0, 0};
    case 0xB9: return {kDigit + 1, kSuperscript, 0, 0};
    case 0xB2: return {kDigit + 2, kSuperscript, 0, 0};
    case 0xB3: return {kDigit + 3, kSuperscript, 0, 0};
    case 0x83: return {letter('F'), kHook, 0, 0};
    case 0xAA: return {letter('A'), kOrdinal, 0, 0};
    case 0xBA: return {letter('O'), kOrdinal, 0, 0};
    case 0x8A: return {letter('S'), kCaron, 1, 0};
    case 0x9A: return {letter('S'), kCaron, 0, 0};
    case 0x8E: return {letter('Z'), kCaron, 1, 0};
    case 0x9E: return {letter('Z'), kCaron, 0, 0};
    case 0x9F: return {letter('Y'), kDiaeresis, 1, 0};
    case 0xFF: return {letter('Y'), kDiaeresis, 0, 0};
    case 0x8C: return {letter('O'), kLigature, 1, letter('E')};
    case 0x9C: return {letter('O'), kLigature, 0, letter('E')};
    case 0xC6: return {letter('A'), kLigature, 1, letter('E')};
    case 0xE6: return {letter('A'), kLigature, 0, letter('E')};
    case 0xDF: return {letter('S'), kLigature, 0, letter('S')};
    case 0xDE: return {kLetter + 26, kPlain, 1, 0};
    case 0xFE: return {kLetter + 26, kPlain, 0, 0};
    case 0xB5: return {kLetter + 27, kPlain, 0, 0};
    default: break;
  }
  if (c >= 0xC0 && c != 0xD7 && c != 0xF7) {
    const bool is_upper = c <= 0xDE;
    const Accented& a = kLatin1Upper[(is_upper ? c : c - 0x20) - 0xC0];
    return {letter(a.base), a.accent, static_cast<uint8_t>(is_upper ? 1 : 0), 0};
  }
  return {kSymbol + c, kPlain, 0, 0};
}

bool is_word_ignorable(uint32_t primary) {
  return primary == kSymbol + '-' || primary == kSymbol + '\'' || primary == kSymbol + 0xAD;
}

// Walks the weights of one string, expansions included.
class WeightCursor {
 public:
  WeightCursor(const uint8_t* p, int n, UINT cp, bool skip_symbols, bool word_sort)
      : p_(p), n_(n), cp_(cp), skip_symbols_(skip_symbols), word_sort_(word_sort) {}

  bool next(Weight& w) {
    for (;;) {
      if (pending_) {
        w = {pending_, pending_accent_, pending_upper_, 0};
        pending_ = 0;
        return true;
      }
      if (i_ >= n_) return false;
      w = read();
      if (skip_symbols_ && w.primary >= kSymbol && w.primary < kDigit) continue;
      if (word_sort_ && is_word_ignorable(w.primary)) continue;
      if (w.expansion) {
        pending_ = w.expansion;
        pending_accent_ = w.accent;
        pending_upper_ = w.upper;
        w.expansion = 0;
      }
      return true;
    }
  }

 private:
  Weight read() {
    const uint8_t c = p_[i_++];
    if (cp_ != 932 || c < 0x80) return weight_1252(c);
    if (platform::nls::is_lead(cp_, c) && i_ < n_) {
      const uint8_t t = p_[i_++];
      return {kDouble + (static_cast<uint32_t>(c) << 8 | t), kPlain, 0, 0};
    }
    return {kOther + c, kPlain, 0, 0};
  }

  const uint8_t* p_;
  int n_;
  int i_ = 0;
  UINT cp_;
  bool skip_symbols_;
  bool word_sort_;
  uint32_t pending_ = 0;
  uint8_t pending_accent_ = 0;
  uint8_t pending_upper_ = 0;
};

enum class Level { Primary, Accent, Case };

uint32_t key(const Weight& w, Level level) {
  switch (level) {
    case Level::Primary: return w.primary;
    case Level::Accent: return w.accent;
    case Level::Case: return w.upper;
  }
  return 0;
}

int compare_level(const uint8_t* a, int na, const uint8_t* b, int nb, UINT cp, bool skip_symbols, bool word_sort,
                  Level level) {
  WeightCursor ca(a, na, cp, skip_symbols, word_sort), cb(b, nb, cp, skip_symbols, word_sort);
  Weight wa{}, wb{};
  for (;;) {
    const bool ha = ca.next(wa), hb = cb.next(wb);
    if (!ha || !hb) return ha == hb ? 0 : (ha ? 1 : -1);
    const uint32_t ka = key(wa, level), kb = key(wb, level);
    if (ka != kb) return ka < kb ? -1 : 1;
  }
}

constexpr DWORD kKnownFlags =
    NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH | SORT_STRINGSORT;

}  // namespace

extern "C" {

int WINAPI CompareStringA(LCID, DWORD flags, LPCSTR a, int a_count, LPCSTR b, int b_count) {
  if ((flags & ~kKnownFlags) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if ((!a && a_count != 0) || (!b && b_count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (a_count < 0) a_count = static_cast<int>(std::strlen(a));
  if (b_count < 0) b_count = static_cast<int>(std::strlen(b));
  const auto* pa = reinterpret_cast<const uint8_t*>(a);
  const auto* pb = reinterpret_cast<const uint8_t*>(b);
  const UINT cp = platform::ansi_code_page();
  const bool skip_symbols = (flags & NORM_IGNORESYMBOLS) != 0;
  const bool word_sort = (flags & SORT_STRINGSORT) == 0;

  int r = compare_level(pa, a_count, pb, b_count, cp, skip_symbols, word_sort, Level::Primary);
  if (r == 0 && !(flags & NORM_IGNORENONSPACE)) {
    r = compare_level(pa, a_count, pb, b_count, cp, skip_symbols, word_sort, Level::Accent);
  }
  if (r == 0 && !(flags & NORM_IGNORECASE)) {
    r = compare_level(pa, a_count, pb, b_count, cp, skip_symbols, word_sort, Level::Case);
  }
  if (r == 0 && word_sort) {  // only hyphens and apostrophes can still differ
    r = compare_level(pa, a_count, pb, b_count, cp, skip_symbols, false, Level::Primary);
  }
  return r < 0 ? CSTR_LESS_THAN : r > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
  return CompareStringA(LOCALE_USER_DEFAULT, 0, a ? a : "", -1, b ? b : "", -1) - CSTR_EQUAL;
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a ? a : "", -1, b ? b : "", -1) - CSTR_EQUAL;
}

}  // extern "C"
