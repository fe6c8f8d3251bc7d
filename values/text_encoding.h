// Text encodings as code pages, and conversion between two code pages.
//
// Invariants:
// - code_page_for is the one table from (base, format) to a Windows code
//   page; 0 means none. 900000 (EUC-JP) and 900001 (ISO-2022-JP) are the
//   runtime's own pseudo pages and never reach the platform's conversions.
// - A pair is accepted when both pages are valid, or equal, or both in the
//   Japanese family {932, 900000, 900001}.
// - convert() never reads past its input. A source of 1200 (UTF-16) is read
//   as UTF-16LE bytes (a final odd byte becomes U+FFFD), so its text is
//   converted rather than lost.
// - A conversion the platform cannot do gives the empty text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::encoding {

constexpr int32_t kEucJp = 900000;
constexpr int32_t kIso2022Jp = 900001;
constexpr int32_t kUtf16 = 1200;

int32_t code_page_for(int32_t base, int32_t format);
bool code_page_valid(int32_t code_page);
bool pair_accepted(int32_t source, int32_t destination);
std::string convert(int32_t source, int32_t destination, std::string_view text);

}  // namespace zq::encoding
