// The runtime's own Japanese byte conversions: EUC-JP and ISO-2022-JP to and
// from Shift-JIS, half-width katakana made full-width, and the guess of
// which of the three a text is in.
//
// Invariants:
// - Every loop reads its input once, left to right, and never past its end:
//   a byte that would combine with a following one is passed on alone when
//   it is the last.
// - Malformed input is passed through byte for byte as the loops describe;
//   nothing is dropped silently except the escape sequences themselves.
// - ISO-2022-JP output ends outside kanji mode (ESC "(J").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::japanese {

// JIS X 0208 row/cell bytes (21..7E) and Shift-JIS byte pairs.
void jis_to_sjis(uint8_t j1, uint8_t j2, uint8_t& s1, uint8_t& s2);
void sjis_to_jis(uint8_t s1, uint8_t s2, uint8_t& j1, uint8_t& j2);

// The Shift-JIS form of the full-width character for a half-width katakana
// byte (A1..DF).
uint16_t full_width_kana(uint8_t half);

std::string euc_to_sjis(std::string_view s);
std::string iso2022_to_sjis(std::string_view s);
std::string sjis_to_euc(std::string_view s);
std::string sjis_to_iso2022(std::string_view s);

// The text encoding base of a guess: 0x820 ISO-2022-JP, 0x920 EUC-JP,
// 0xA01 Shift-JIS (also when EUC-JP stayed possible), 0x600 no sign.
int32_t guess_base(std::string_view s);

}  // namespace zq::japanese
