// Japanese byte conversions (see japanese_text.h).
#include "values/japanese_text.h"

namespace zq::japanese {
namespace {

constexpr uint8_t kEsc = 0x1B;

bool in(uint8_t c, uint8_t lo, uint8_t hi) { return c >= lo && c <= hi; }
bool sjis_lead(uint8_t c) { return in(c, 0x81, 0x9F) || in(c, 0xE0, 0xEF); }
// Lead bytes that guess_base takes as proof of Shift-JIS. 0x8E is left out because EUC-JP uses it
// too, in front of a half-width katakana byte.
bool sjis_only(uint8_t c) { return in(c, 0x81, 0x8D) || in(c, 0x8F, 0x9F); }

// JIS X 0201 katakana A1..DF in JIS X 0208, Shift-JIS form.
constexpr uint16_t kFullWidth[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

void put(std::string& out, uint8_t c) { out.push_back(static_cast<char>(c)); }
uint8_t at(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

}  // namespace

// Two JIS rows share one lead byte: the odd row takes the lower trail bytes, the even row those
// from 0x9F up. For 24 22 the lead is 0x12 + 0x70 = 0x82 and the trail 0x22 + 0x7E = 0xA0.
void jis_to_sjis(uint8_t j1, uint8_t j2, uint8_t& s1, uint8_t& s2) {
  s1 = static_cast<uint8_t>((j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0));
  // The step from 0x1F to 0x20 skips 0x7F, which is no trail byte: 0x5F gives 0x7E and 0x60 gives
  // 0x80.
  s2 = static_cast<uint8_t>(j2 + ((j1 & 1) ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E));
}

// Undoes jis_to_sjis: a trail byte below 0x9F means the odd row, hence the minus 1. For 82 A0 this
// gives 2 * 0x12 = 0x24 and 0xA0 - 0x7E = 0x22.
void sjis_to_jis(uint8_t s1, uint8_t s2, uint8_t& j1, uint8_t& j2) {
  j1 = static_cast<uint8_t>(2 * (s1 - (s1 < 0xA0 ? 0x70 : 0xB0)) - (s2 < 0x9F ? 1 : 0));
  j2 = static_cast<uint8_t>(s2 - (s2 > 0x9E ? 0x7E : s2 >= 0x80 ? 0x20 : 0x1F));
}

uint16_t full_width_kana(uint8_t half) { return in(half, 0xA1, 0xDF) ? kFullWidth[half - 0xA1] : 0; }

std::string euc_to_sjis(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const uint8_t a = at(s, i);
    if ((in(a, 0xA1, 0xFE) || a == 0x8E) && i + 1 < s.size()) {
      const uint8_t b = at(s, ++i);
      if (a == 0x8E && in(b, 0xA1, 0xDF)) {
        put(out, b);  // half-width katakana
      } else if (a != 0x8E && in(b, 0xA1, 0xFE)) {
        uint8_t s1, s2;
        jis_to_sjis(a - 0x80, b - 0x80, s1, s2);
        put(out, s1);
        put(out, s2);
      } else {
        put(out, a);
        put(out, b);
      }
    } else {
      put(out, a);
    }
  }
  return out;
}

std::string iso2022_to_sjis(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool kanji = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const uint8_t a = at(s, i);
    if (a == kEsc && i + 1 < s.size()) {
      const uint8_t b = at(s, ++i);
      // ESC $ and ESC ( take a third byte with them, whatever it is; ESC K is complete with two.
      if ((b == 0x24 || b == 0x28) && i + 1 < s.size()) ++i;
      kanji = b == 0x24 || b == 0x4B;
    } else if (a == '\r' || a == '\n') {
      // A line end leaves kanji mode even without an escape; sjis_to_iso2022 likewise leaves it
      // before each line end.
      kanji = false;
      put(out, a);
    } else if (kanji && i + 1 < s.size()) {
      uint8_t s1, s2;
      jis_to_sjis(a, at(s, ++i), s1, s2);
      put(out, s1);
      put(out, s2);
    } else {
      put(out, a);
    }
  }
  return out;
}

std::string sjis_to_euc(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  for (size_t i = 0; i < s.size(); ++i) {
    const uint8_t a = at(s, i);
    if (sjis_lead(a) && i + 1 < s.size()) {
      uint8_t b = at(s, ++i);
      uint8_t c = a;
      if (in(b, 0x40, 0xFC)) {
        // b goes in by value and comes back by reference, so it can serve as both. When the trail
        // byte is out of range, c still holds a and the pair passes unchanged.
        sjis_to_jis(a, b, c, b);
        c += 0x80;
        b += 0x80;
      }
      put(out, c);
      put(out, b);
    } else if (in(a, 0xA1, 0xDF)) {
      put(out, 0x8E);
      put(out, a);
    } else {
      put(out, a);
    }
  }
  return out;
}

std::string sjis_to_iso2022(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  bool kanji = false;
  // enter and leave write an escape only when the mode changes, so neighbouring double-byte
  // characters share one.
  const auto enter = [&] {
    if (!kanji) out += "\x1B$B";
    kanji = true;
  };
  const auto leave = [&] {
    if (kanji) out += "\x1B(J";
    kanji = false;
  };
  const auto put_jis = [&](uint8_t s1, uint8_t s2) {
    uint8_t j1, j2;
    sjis_to_jis(s1, s2, j1, j2);
    enter();
    put(out, j1);
    put(out, j2);
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const uint8_t a = at(s, i);
    if (a == '\r' || a == '\n') {
      leave();
      put(out, a);
    } else if (sjis_lead(a) && i + 1 < s.size()) {
      const uint8_t b = at(s, ++i);
      if (in(b, 0x40, 0xFC)) {
        put_jis(a, b);
      } else {
        put(out, a);
        put(out, b);
      }
    } else if (in(a, 0xA1, 0xDF)) {
      uint16_t full = full_width_kana(a);
      const uint8_t next = i + 1 < s.size() ? at(s, i + 1) : 0;
      // The voiced mark merges with the kana before it where a voiced form exists: B6 DE starts as
      // 0x834A and becomes 0x834B. The semi-voiced mark DF adds 2 instead, so CA DF goes from
      // 0x836E to 0x8370.
      if (next == 0xDE && (in(a, 0xB6, 0xC4) || in(a, 0xCA, 0xCE) || a == 0xB3)) {
        const uint8_t trail = full & 0xFF;
        if (full == 0x8345) full = 0x8394;  // U with the voiced mark is VU
        else if (in(trail, 0x4A, 0x67) || in(trail, 0x6E, 0x7A)) ++full;
        ++i;
      } else if (next == 0xDF && in(a, 0xCA, 0xCE)) {
        full = static_cast<uint16_t>(full + 2);
        ++i;
      }
      put_jis(static_cast<uint8_t>(full >> 8), static_cast<uint8_t>(full));
    } else {
      leave();
      put(out, a);
    }
  }
  leave();
  return out;
}

int32_t guess_base(std::string_view s) {
  enum { kNone, kOpen, kSjis, kEuc, kIso } state = kNone;
  const size_t n = s.size();
  // kOpen means that EUC-JP and Shift-JIS both still fit, so the scan goes on; kSjis, kEuc and
  // kIso end it.
  for (size_t i = 0; i < n && state != kSjis && state != kEuc && state != kIso; ++i) {
    const uint8_t c = at(s, i);
    const bool has_next = i + 1 < n;
    const uint8_t b = has_next ? at(s, i + 1) : 0;
    if (c == kEsc) {
      if (has_next && b == 0x4B) state = kIso;
      else if (i + 2 < n && b == 0x24 && (at(s, i + 2) == 0x42 || at(s, i + 2) == 0x40)) state = kIso;
    } else if (sjis_only(c)) {
      state = kSjis;
    } else if (c == 0x8E) {
      if (!has_next) continue;
      if (in(b, 0x40, 0x7E) || in(b, 0x80, 0xA0) || in(b, 0xE0, 0xFC)) state = kSjis;
      else if (in(b, 0xA1, 0xDF)) state = kOpen;
      ++i;
    } else if (in(c, 0xA1, 0xDF)) {
      // EUC-JP needs a high byte after this one, so an ASCII byte or the end of the text leaves
      // only half-width katakana in Shift-JIS.
      if (!has_next || b < 0xA0) {
        state = kSjis;
      } else if (in(b, 0xF0, 0xFE)) {
        state = kEuc;
      } else if (in(b, 0xA1, 0xDF)) {
        state = kOpen;
        ++i;
      } else if (in(b, 0xE0, 0xEF)) {
        state = kOpen;
        size_t j = i + 2;
        // Reads on through the run of bytes from 0x40 up for one that settles it; a byte below
        // 0x40 ends the run with the question still open.
        for (; j < n && at(s, j) >= 0x40; ++j) {
          if (sjis_only(at(s, j))) { state = kSjis; break; }
          if (at(s, j) == 0xFD || at(s, j) == 0xFE) { state = kEuc; break; }
        }
        // Leaves i on the last byte looked at, so that the loop's ++i goes on at j.
        i = j == i + 2 ? i + 1 : j - 1;
      } else {
        ++i;
      }
    } else if (in(c, 0xF0, 0xFE)) {
      state = kEuc;
    } else if (in(c, 0xE0, 0xEF)) {
      if (!has_next) continue;
      if (in(b, 0x40, 0x7E) || in(b, 0x80, 0xA0)) state = kSjis;
      else if (in(b, 0xFD, 0xFE)) state = kEuc;
      else if (in(b, 0xA1, 0xFC)) state = kOpen;
      ++i;
    }
  }
  switch (state) {
    case kIso: return 0x820;
    case kEuc: return 0x920;
    case kSjis:
    case kOpen: return 0xA01;
    default: return 0x600;
  }
}

}  // namespace zq::japanese
