// The string functions over byte views (see string_functions.h).
//
// Invariants:
// - Every Span returned lies inside its string: 0 <= offset, offset + length
//   <= size; an empty result has length 0.
// - A DBCS character is a lead byte together with the byte after it when
//   there is one; a lead byte in the last position is a character of its own.
// - ReplaceAll is one pass over the argument: it gives the same text as
//   rebuilding the result after each replacement, in linear time; its
//   matches come from one continuous scan, each behind the one before.
//   (With lead bytes, a find or replacement that begins or ends with half
//   a character could re-pair bytes in a rebuilt text; the one pass keeps
//   the argument's own characters instead.)
#include "values/string_functions.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zq::strfn {
namespace {

// Sizes are made signed so that positions before the start and differences between lengths can be
// negative without wrapping.
int64_t size_of(std::string_view s) { return static_cast<int64_t>(s.size()); }
// Going through uint8_t keeps bytes of 0x80 and above from becoming negative where char is signed;
// they are used as table indexes and in code arithmetic.
uint8_t byte_at(std::string_view s, int64_t i) { return static_cast<uint8_t>(s[static_cast<size_t>(i)]); }

// Bytes of the character that begins at index i.
int64_t char_width(const CharTables& t, std::string_view s, int64_t i) {
  return (t.lead(byte_at(s, i)) && i + 1 < size_of(s)) ? 2 : 1;
}

// Cuts the range [from, from + count) down to the part inside s. The end is computed from the
// unclamped from, so places before the string use up count: from -1 with count 3 on "hello" gives
// lo 0 and hi 2, which is "he".
Span window(std::string_view s, int64_t from, int64_t count) {
  const int64_t n = size_of(s);
  int64_t lo = std::max<int64_t>(from, 0);
  int64_t hi = std::min<int64_t>(from + count, n);
  if (count <= 0 || lo >= n || hi <= lo) return {};
  return {lo, hi - lo};
}

// Both sides go through the map, so neither string has to be folded beforehand and no copy is
// made.
bool fold_equal(const uint8_t* map, const uint8_t* a, const uint8_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (map[a[i]] != map[b[i]]) return false;
  }
  return true;
}

int32_t clamp_position(int64_t p) {
  return static_cast<int32_t>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- parts -------------------------------------------------------------

Span left(std::string_view s, int64_t n) { return window(s, 0, n); }

// n is compared with the length before the subtraction, so the offset cannot become negative.
Span right(std::string_view s, int64_t n) {
  const int64_t len = size_of(s);
  if (n <= 0) return {};
  if (n >= len) return {0, len};
  return {len - n, n};
}

// Turns the position counted from 1 into an index but does not clamp it; window() needs the
// negative value to shorten the count.
Span mid(std::string_view s, int64_t start, int64_t count) { return window(s, start - 1, count); }

Span mid_to_end(std::string_view s, int64_t start) {
  const int64_t from = std::max<int64_t>(start - 1, 0);
  if (from >= size_of(s)) return {};
  return {from, size_of(s) - from};
}

// ---- DBCS positions ------------------------------------------------------

int64_t dbcs_length(const CharTables& t, std::string_view s) {
  if (!t.dbcs()) return size_of(s);
  int64_t chars = 0;
  for (int64_t i = 0; i < size_of(s); i += char_width(t, s, i)) ++chars;
  return chars;
}

// Turns a character position into a byte position, both counted from 1. For a two-byte character
// followed by "A", position 2 gives 3. Position 5 runs out of string at i = 3, c = 3 and gives 3 +
// 1 + 2 = 6, which is still behind the end, so callers see it as out of range.
int64_t dbcs_byte_position(const CharTables& t, std::string_view s, int64_t start) {
  if (start <= 0) return 0;
  if (!t.dbcs()) return start;
  int64_t i = 0, c = 1;
  while (c < start && i < size_of(s)) {
    i += char_width(t, s, i);
    ++c;
  }
  return i + 1 + (start - c);  // behind the end: one byte per missing character
}

// Gives the bytes taken by the first n characters. Characters missing at the end count one byte
// each, so the result can exceed the size and callers have to clamp it, as left() does.
int64_t dbcs_byte_count(const CharTables& t, std::string_view s, int64_t n) {
  if (n <= 0) return 0;
  if (!t.dbcs()) return n;
  int64_t i = 0, c = 0;
  while (c < n && i < size_of(s)) {
    i += char_width(t, s, i);
    ++c;
  }
  return i + (n - c);
}

Span dbcs_left(const CharTables& t, std::string_view s, int64_t n) {
  return left(s, dbcs_byte_count(t, s, n));
}

// The characters are counted from the front, because a byte seen from the back does not show
// whether it is a trail byte. With three characters and n = 1, the result begins at character 3.
Span dbcs_right(const CharTables& t, std::string_view s, int64_t n) {
  if (!t.dbcs()) return right(s, n);
  if (n <= 0) return {};
  const int64_t c = dbcs_length(t, s);
  if (n >= c) return {0, size_of(s)};
  return mid_to_end(s, dbcs_byte_position(t, s, c - n + 1));
}

Span dbcs_mid_to_end(const CharTables& t, std::string_view s, int64_t start) {
  return mid_to_end(s, dbcs_byte_position(t, s, start));
}

// a is the position of the first byte wanted and b that of the last, as the byte count of the
// first start + count - 1 characters. For a two-byte character followed by "AB", start 2 and count
// 1 give a = 3 and b = 3, so one byte, "A". A start below 1 gives a = 0, and mid() then drops the
// place before the string.
Span dbcs_mid(const CharTables& t, std::string_view s, int64_t start, int64_t count) {
  if (!t.dbcs()) return mid(s, start, count);
  if (count <= 0) return {};
  const int64_t a = dbcs_byte_position(t, s, start);
  const int64_t b = dbcs_byte_count(t, s, start + count - 1);
  return mid(s, a, b - a + 1);
}

// ---- codes ---------------------------------------------------------------

int32_t asc(std::string_view s) { return s.empty() ? 0 : byte_at(s, 0); }

// The lead byte is the high half: bytes 0x88 0x9F give 136 * 256 + 159 = 34975. A lead byte with
// nothing behind it falls through to its own value.
int32_t dbcs_asc(const CharTables& t, std::string_view s) {
  if (t.dbcs() && s.size() >= 2 && t.lead(byte_at(s, 0))) return byte_at(s, 0) * 256 + byte_at(s, 1);
  return asc(s);
}

// Only the low eight bits count, so 321 gives the same byte as 65. Code 0 gives one zero byte, not
// an empty text.
std::string chr(int32_t code) { return std::string(1, static_cast<char>(code & 0xFF)); }

// Above 255 the high byte is written first, the order dbcs_asc reads. It is not checked for being
// a lead byte, and bits above the sixteenth are dropped. Negative codes take the one-byte path.
std::string dbcs_chr(int32_t code) {
  if (code <= 255) return chr(code);
  return {static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF)};
}

// ---- case ----------------------------------------------------------------

std::string upper_case(const CharTables& t, std::string_view s) {
  std::string out(s);
  // The conversion works in place on the copy, so the length stays the same; dbcs_in_str relies on
  // this when it uses offsets found in the upper-cased copy on s itself.
  if (!out.empty()) t.services().to_upper(out.data(), static_cast<int>(out.size()));
  return out;
}

std::string lower_case(const CharTables& t, std::string_view s) {
  std::string out(s);
  if (!out.empty()) t.services().to_lower(out.data(), static_cast<int>(out.size()));
  return out;
}

// The first character behind a space or blank is raised and the others up to the next one are
// lowered. Any other character uses up the word start, even a digit: "3D mAX" becomes "3d Max".
std::string title_case(const CharTables& t, std::string_view s) {
  std::string out(s);
  const TextServices& svc = t.services();
  bool word_start = true;
  const int64_t n = size_of(out);
  for (int64_t i = 0; i < n;) {
    int w = 1;
    if (t.lead(byte_at(out, i))) {
      if (i + 1 >= n) break;  // a lead byte without its trail byte ends the walk
      w = 2;
    }
    char* c = out.data() + i;
    // The type is asked for the whole character, both bytes of a pair together, so a trail byte is
    // never classified or converted as a letter of its own.
    const uint16_t type = svc.char_type(c, w);
    if (type & (kTypeSpace | kTypeBlank)) {
      word_start = true;
    } else if (word_start) {
      word_start = false;
      if (!(type & kTypeUpper)) svc.to_upper(c, w);
    } else if (type & kTypeUpper) {
      svc.to_lower(c, w);
    }
    i += w;
  }
  return out;
}

// ---- searching -----------------------------------------------------------

namespace {

// The first byte in [p, end) equal to a or b, or end.
const uint8_t* scan_either(const uint8_t* p, const uint8_t* end, uint8_t a, uint8_t b) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(static_cast<char>(a));
  const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
  auto either = [&](const uint8_t* q) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    return _mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb));
  };
  // This loop only decides whether a block holds a hit. It stops without moving p, and the 16-byte
  // loop below then finds the exact place.
  for (; end - p >= 64; p += 64) {
    const __m128i m0 = either(p), m1 = either(p + 16), m2 = either(p + 32), m3 = either(p + 48);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) != 0) break;
  }
  while (end - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)));
    // Bit k of the mask stands for p[k], so the lowest set bit is the first hit.
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  // Fewer than 16 bytes are left when SSE2 is used, so no vector load reads past end.
  for (; p < end; ++p) {
    if (*p == a || *p == b) return p;
  }
  return end;
}

// Occurrences of c in s, or, when count > 0, the index just behind the
// count-th occurrence (-1 when there are fewer); counts 16 bytes at a time.
int64_t count_byte(std::string_view s, uint8_t c, int64_t count) {
  const auto* base = reinterpret_cast<const uint8_t*>(s.data());
  const uint8_t* p = base;
  const uint8_t* const end = base + s.size();
  int64_t seen = 0;
#if defined(__SSE2__)
  const __m128i vc = _mm_set1_epi8(static_cast<char>(c));
  for (; end - p >= 16; p += 16) {
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), vc)));
    const int in_block = __builtin_popcount(mask);
    if (count > 0 && seen + in_block >= count) {
      // Each step clears the lowest set bit, that is, one earlier occurrence. With seen = 3 and
      // count = 5 one bit is cleared, and the lowest one left is the fifth occurrence.
      for (int64_t k = seen + 1; k < count; ++k) mask &= mask - 1;
      return (p - base) + __builtin_ctz(mask) + 1;
    }
    seen += in_block;
  }
#endif
  for (; p < end; ++p) {
    // seen is at least 1 when compared, so with count 0 this never returns early and the whole
    // string is counted.
    if (*p == c && ++seen == count) return (p - base) + 1;
  }
  return count > 0 ? -1 : seen;
}

}  // namespace

// Chooses the cheapest search that is still correct. If every byte is caseless, the rest can be
// compared with memcmp. Otherwise a first byte with a known fold partner is scanned for as two
// byte values, and without one each place is compared through the map.
FoldNeedle::FoldNeedle(const CharTables& t, std::string_view find) : map_(t.upper_map()), find_(find) {
  // An empty find has no first byte to read; each_match returns at once for it.
  if (find.empty()) return;
  for (char c : find) exact_ = exact_ && t.caseless(static_cast<uint8_t>(c));
  first_ = static_cast<uint8_t>(find[0]);
  const int partner = t.fold_partner(first_);
  scannable_ = exact_ || partner != CharTables::kNoPartner;
  // When equal to first_, this tells each_match that a single byte value is enough for the scan.
  other_ = exact_ || !scannable_ ? first_ : static_cast<uint8_t>(partner);
  // Testing two bytes together leaves far fewer candidates for the full comparison. It needs a
  // second byte with a known partner as well; otherwise pair_ is not set here and the general loop
  // is used.
  if (find.size() >= 2 && !exact_ && scannable_) {
    second_ = static_cast<uint8_t>(find[1]);
    const int second_partner = t.fold_partner(second_);
    pair_ = second_partner != CharTables::kNoPartner;
    second_other_ = pair_ ? static_cast<uint8_t>(second_partner) : second_;
  }
}

// Reports matches from left to right and without overlap until on_match returns false. "aa" in
// "aaa" is reported at 0 only, since the search goes on behind the match, at index 2, where no
// match fits.
template <typename OnMatch>
void FoldNeedle::each_match(std::string_view s, int64_t from, OnMatch on_match) const {
  const size_t n = s.size(), m = find_.size();
  if (from < 0) from = 0;
  // m > n has to be tested before n - m is formed, because the unsigned difference would wrap.
  if (m == 0 || m > n || static_cast<uint64_t>(from) > n - m) return;
  const auto* hay = reinterpret_cast<const uint8_t*>(s.data());
  const auto* needle = reinterpret_cast<const uint8_t*>(find_.data());
  const uint8_t* const last = hay + (n - m);  // the last place a match can begin
  // Compares from the second byte on; each caller has already matched the first one.
  auto matches_at = [&](const uint8_t* q) {
    return exact_ ? std::memcmp(q + 1, needle + 1, m - 1) == 0 : fold_equal(map_, q + 1, needle + 1, m - 1);
  };

#if defined(__SSE2__)
  if (pair_) {
    // Sixteen places at a time (sixty-four while nothing matches the first
    // byte); candidates match the first two bytes of find before the rest
    // is compared. The scan goes on behind each accepted match.
    const __m128i f1 = _mm_set1_epi8(static_cast<char>(first_)), f2 = _mm_set1_epi8(static_cast<char>(other_));
    const __m128i s1 = _mm_set1_epi8(static_cast<char>(second_));
    const __m128i s2 = _mm_set1_epi8(static_cast<char>(second_other_));
    auto either = [](const uint8_t* q, __m128i a, __m128i b) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
      return _mm_or_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(x, b));
    };
    const uint8_t* p = hay + from;
    const uint8_t* floor = p;  // no match may begin before this place
    while (last - p >= 15) {  // places p .. p + 15 can begin a match; p + 16 is still inside s
      // All 64 places have to be possible beginnings of a match; nearer to the end the 16-place
      // step takes over.
      if (last - p >= 63) {
        const __m128i any = _mm_or_si128(_mm_or_si128(either(p, f1, f2), either(p + 16, f1, f2)),
                                         _mm_or_si128(either(p + 32, f1, f2), either(p + 48, f1, f2)));
        if (_mm_movemask_epi8(any) == 0) {
          p += 64;
          continue;
        }
      }
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(either(p, f1, f2)));
      // The second load is shifted by one byte, so bit k stays set only if p[k] fits the first
      // byte of find and p[k + 1] the second.
      if (mask != 0) mask &= static_cast<unsigned>(_mm_movemask_epi8(either(p + 1, s1, s2)));
      for (; mask != 0; mask &= mask - 1) {
        const uint8_t* q = p + __builtin_ctz(mask);
        // The mask was computed before any match in this block was accepted, so it can still name
        // places inside that match; floor rejects them.
        if (q < floor || !matches_at(q)) continue;
        if (!on_match(q - hay)) return;
        floor = q + m;
      }
      // A long match can reach past this block. A match of 20 bytes at p + 3 sets floor to p + 23,
      // and the scan resumes there instead of at p + 16.
      p = std::max(p + 16, floor);
    }
    for (; p <= last; ++p) {
      if ((*p == first_ || *p == other_) && matches_at(p)) {
        if (!on_match(p - hay)) return;
        // Together with the loop's ++p this moves m bytes on, just behind the match.
        p += m - 1;
      }
    }
    return;
  }
#endif
  for (const uint8_t* p = hay + from; p <= last; ++p) {
    if (scannable_ && first_ == other_) {
      // The length includes last itself, and a hit there is still a valid beginning.
      p = static_cast<const uint8_t*>(std::memchr(p, first_, static_cast<size_t>(last + 1 - p)));
      if (!p) return;
    } else if (scannable_) {
      p = scan_either(p, last + 1, first_, other_);
      if (p > last) return;
    } else if (map_[*p] != map_[first_]) {
      continue;
    }
    if (matches_at(p)) {
      if (!on_match(p - hay)) return;
      p += m - 1;
    }
  }
}

// Returning false from the callback ends the scan at the first match; found stays -1 if the
// callback is never called.
int64_t FoldNeedle::search(std::string_view s, int64_t from) const {
  int64_t found = -1;
  each_match(s, from, [&](int64_t at) {
    found = at;
    return false;
  });
  return found;
}

// Returning true keeps the scan going, so the positions are ascending and do not overlap, as
// write_replaced needs.
void FoldNeedle::find_all(std::string_view s, std::vector<uint32_t>& at) const {
  each_match(s, 0, [&](int64_t p) {
    at.push_back(static_cast<uint32_t>(p));
    return true;
  });
}

int64_t fold_search(const CharTables& t, std::string_view s, std::string_view find, int64_t from) {
  return FoldNeedle(t, find).search(s, from);
}

int32_t in_str(const CharTables& t, int32_t start, std::string_view s, std::string_view find) {
  if (s.empty()) return 0;
  // An empty find is answered from start alone: start 3 gives 2, and any start up to 1 gives 0.
  if (find.empty()) return start < 1 ? 0 : start - 1;
  int64_t from = std::max<int64_t>(start, 1);
  if (from > size_of(s)) return 0;
  // fold_search gives an index from 0 or -1, so adding 1 yields both the position counted from 1
  // and the 0 for not found.
  return clamp_position(fold_search(t, s, find, from - 1) + 1);
}

namespace {

// Exact search on upper-cased copies, attempts only on character boundaries
// counted from index from (which is taken to be a boundary).
int64_t dbcs_search(const CharTables& t, std::string_view us, std::string_view ufind, int64_t from) {
  const int64_t n = size_of(us), m = size_of(ufind);
  for (int64_t p = std::max<int64_t>(from, 0); p + m <= n;) {
    if (std::memcmp(us.data() + p, ufind.data(), static_cast<size_t>(m)) == 0) return p;
    // Stepping by whole characters keeps a match from beginning at a trail byte that happens to
    // equal the first byte of find. A lead byte in the last position moves p past the end, which
    // the loop condition handles.
    p += t.lead(byte_at(us, p)) ? 2 : 1;
  }
  return -1;
}

}  // namespace

int32_t dbcs_in_str(const CharTables& t, int32_t start, std::string_view s, std::string_view find) {
  if (!t.dbcs()) return in_str(t, start, s, find);
  if (s.empty()) return 0;
  if (find.empty()) return start < 1 ? 0 : start - 1;
  // start is a character position while the search works on bytes, so it is converted here and the
  // result is converted back at the end.
  const int64_t from = dbcs_byte_position(t, s, std::max<int32_t>(start, 1));
  if (from > size_of(s)) return 0;
  const std::string us = upper_case(t, s), uf = upper_case(t, find);
  const int64_t p = dbcs_search(t, us, uf, from - 1);
  if (p < 0) return 0;
  // The characters before the match are counted, plus one. For a two-byte character followed by
  // "A", finding "a" gives byte index 2, one character before it, and so position 2.
  return clamp_position(dbcs_length(t, s.substr(0, static_cast<size_t>(p))) + 1);
}

// The upper-cased copies are made once here, so repeated calls of next() do not convert the whole
// string again. They are needed only for DBCS; otherwise the needle folds while it compares.
FindStep::FindStep(const CharTables& t, std::string_view s, std::string_view find)
    : t_(t), s_(s), find_(find), needle_(t, find) {
  if (t.dbcs() && !s.empty() && !find.empty()) {
    upper_s_ = upper_case(t, s);
    upper_find_ = upper_case(t, find);
  }
}

int64_t FindStep::next(int64_t k) const {
  // An index at or behind the end gives -1, so callers can pass the place behind a match that ends
  // the string and their loops stop.
  if (s_.empty() || find_.empty() || k < 0 || k >= size_of(s_)) return -1;
  if (t_.dbcs()) return dbcs_search(t_, upper_s_, upper_find_, k);
  return needle_.search(s_, k);
}

int32_t str_compare(const CharTables& t, std::string_view a, std::string_view b, int32_t mode) {
  // Mode 0 compares bytes and ignores case rules and locale; every other mode leaves the order to
  // the text services.
  if (mode == 0) {
    const int c = a.compare(b);  // char_traits<char> compares as unsigned char
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return t.services().compare(0, a, b);
}

// ---- editing ---------------------------------------------------------------

bool replace_first(const CharTables& t, std::string_view s, std::string_view find,
                   std::string_view replacement, std::string& out) {
  const int64_t p = FindStep(t, s, find).next(0);
  if (p < 0) return false;
  const auto up = static_cast<size_t>(p);
  out.clear();
  // The subtraction cannot wrap, because a match was found and find is therefore no longer than s.
  out.reserve(s.size() - find.size() + replacement.size());
  // out was cleared before these appends, so none of the three views may refer to its buffer.
  out.append(s.substr(0, up)).append(replacement).append(s.substr(up + find.size()));
  return true;
}

std::vector<uint32_t> replace_all_positions(const CharTables& t, std::string_view s, std::string_view find) {
  std::vector<uint32_t> at;
  if (!t.dbcs()) {
    FoldNeedle(t, find).find_all(s, at);
    return at;
  }
  const FindStep step(t, s, find);
  // The search goes on behind the whole match. An empty find cannot loop here, because next()
  // gives -1 for it.
  for (int64_t p = step.next(0); p >= 0; p = step.next(p + size_of(find))) at.push_back(static_cast<uint32_t>(p));
  return at;
}

// The difference is signed, so shrinking works too: removing both commas from "a,b,c" gives 5 + 2
// * (0 - 1) = 3.
int64_t replaced_length(std::string_view s, std::string_view find, std::string_view replacement, size_t count) {
  return size_of(s) + static_cast<int64_t>(count) * (size_of(replacement) - size_of(find));
}

// Needs at in ascending order without overlap, since p - done is unsigned, and room in out for
// replaced_length() bytes, since nothing is checked here.
void write_replaced(std::string_view s, std::string_view find, std::string_view replacement,
                    const std::vector<uint32_t>& at, char* out) {
  size_t done = 0;
  for (const uint32_t p : at) {
    std::memcpy(out, s.data() + done, p - done);
    out += p - done;
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!replacement.empty()) std::memcpy(out, replacement.data(), replacement.size());
    out += replacement.size();
    done = p + find.size();
  }
  std::memcpy(out, s.data() + done, s.size() - done);
}

bool replace_all(const CharTables& t, std::string_view s, std::string_view find,
                 std::string_view replacement, std::string& out) {
  const std::vector<uint32_t> at = replace_all_positions(t, s, find);
  if (at.empty()) return false;
  // Built apart from out and moved in at the end, so the views stay readable while they are
  // copied.
  std::string result(static_cast<size_t>(replaced_length(s, find, replacement, at.size())), '\0');
  write_replaced(s, find, replacement, at, result.data());
  out = std::move(result);
  return true;
}

int32_t count_fields(const CharTables& t, std::string_view s, std::string_view delimiter) {
  if (s.empty()) return 0;
  if (delimiter.empty()) return 1;
  if (!t.dbcs()) {
    const int c = FoldNeedle(t, delimiter).single_byte();
    // There is one field more than there are delimiters, so "a,b," has three, the last one empty.
    if (c >= 0) return static_cast<int32_t>(std::min<int64_t>(count_byte(s, static_cast<uint8_t>(c), 0) + 1, INT32_MAX));
  }
  const FindStep step(t, s, delimiter);
  int32_t fields = 1;
  for (int64_t p = step.next(0); p >= 0; p = step.next(p + size_of(delimiter))) ++fields;
  return fields;
}

Span nth_field(const CharTables& t, std::string_view s, std::string_view delimiter, int32_t n) {
  if (s.empty() || delimiter.empty() || n <= 0) return {};
  if (!t.dbcs()) {
    const int c = FoldNeedle(t, delimiter).single_byte();
    if (c >= 0) {
      // The index behind delimiter n - 1 is where field n begins. In "a,b,c" field 2 begins at 2
      // and the next comma is at 3, so the length is 1. Too few delimiters give -1 and so an empty
      // Span.
      const int64_t from = n == 1 ? 0 : count_byte(s, static_cast<uint8_t>(c), n - 1);
      if (from < 0) return {};
      const void* end = std::memchr(s.data() + from, c, s.size() - static_cast<size_t>(from));
      return {from, (end ? static_cast<const char*>(end) - s.data() : size_of(s)) - from};
    }
  }
  const FindStep step(t, s, delimiter);
  int64_t field_start = 0;
  for (int32_t i = 1;; ++i) {
    const int64_t p = step.next(field_start);
    // Tested before p < 0, because the last field has no delimiter behind it and runs to the end
    // of s.
    if (i == n) return {field_start, (p < 0 ? size_of(s) : p) - field_start};
    if (p < 0) return {};
    field_start = p + size_of(delimiter);
  }
}

// ---- trimming ----------------------------------------------------------------

namespace {

// Asks about the whole character, so a two-byte space can be trimmed as well.
bool dbcs_space(const CharTables& t, std::string_view s, int64_t i, int64_t w) {
  return (t.services().char_type(s.data() + i, static_cast<int>(w)) & kTypeSpace) != 0;
}

}  // namespace

Span trim_left(const CharTables& t, std::string_view s) {
  const int64_t n = size_of(s);
  int64_t i = 0;
  if (!t.dbcs()) {
    while (i < n && t.blank(byte_at(s, i))) ++i;
  } else {
    while (i < n) {
      const int64_t w = char_width(t, s, i);
      if (!dbcs_space(t, s, i, w)) break;
      i += w;
    }
  }
  // If everything was trimmed this is {n, 0}, still inside the string.
  return {i, n - i};
}

Span trim_right(const CharTables& t, std::string_view s) {
  const int64_t n = size_of(s);
  int64_t end = 0;
  if (!t.dbcs()) {
    end = n;
    while (end > 0 && t.blank(byte_at(s, end - 1))) --end;
  } else {
    // Walks forward, since a byte seen from the back may be a trail byte. end remembers the place
    // behind the last character that is not a space, so spaces between words are kept and only the
    // final run is dropped.
    for (int64_t i = 0; i < n;) {
      const int64_t w = char_width(t, s, i);
      if (!dbcs_space(t, s, i, w)) end = i + w;
      i += w;
    }
  }
  return {0, end};
}

Span trim(const CharTables& t, std::string_view s) {
  const Span l = trim_left(t, s);
  // Trimming only what the left trim kept makes r relative to l.offset: "  ab " gives offset 2,
  // then "ab " gives length 2, so {2, 2}.
  const Span r = trim_right(t, s.substr(static_cast<size_t>(l.offset)));
  // An empty result is given offset 0 instead of the end of the string.
  return {r.length == 0 ? 0 : l.offset, r.length};
}

}  // namespace zq::strfn
