// Text encodings (see text_encoding.h).
#include "values/text_encoding.h"

#include <vector>

#include "platform/win32.h"
#include "values/japanese_text.h"

namespace zq::encoding {
namespace {

// Maps (base, format) pairs to code pages and converts text between two pages, with UTF-16 units
// as the meeting point. Bytes in one of the two pseudo pages first become page 932, and a pseudo
// destination is likewise reached from 932. Conversions within the Japanese family skip the UTF-16
// step. No state is kept between calls.
struct Row {
  int32_t base, code_page;
};
constexpr Row kTable[] = {
    {0x0, 10000},  {0x1, 10001},  {0x6, 10006},  {0x7, 10007},  {0x23, 10081}, {0x25, 10079},
    {0x206, 708},  {0x400, 437},  {0x405, 737},  {0x406, 775},  {0x410, 850},  {0x411, 851},
    {0x412, 852},  {0x413, 855},  {0x414, 857},  {0x415, 860},  {0x416, 861},  {0x417, 862},
    {0x418, 863},  {0x419, 864},  {0x41A, 865},  {0x41B, 866},  {0x41C, 869},  {0x41D, 874},
    {0x420, 932},  {0x421, 936},  {0x422, 949},  {0x423, 950},  {0x500, 1252}, {0x501, 1250},
    {0x502, 1251}, {0x503, 1253}, {0x504, 1254}, {0x505, 1255}, {0x506, 1256}, {0x507, 1257},
    {0x508, 1258}, {0x510, 1361}, {0x600, 1252}, {0x631, 936},  {0x820, kIso2022Jp},
    {0x920, kEucJp}, {0xA01, 932}, {0xC01, 37},  {0xC02, 37},
};

bool japanese(int32_t cp) { return cp == 932 || cp == kEucJp || cp == kIso2022Jp; }

// Any destination other than kEucJp is taken as ISO-2022-JP, so callers pass only the two pseudo
// pages.
std::string from_sjis(int32_t destination, std::string_view sjis) {
  return destination == kEucJp ? japanese::sjis_to_euc(sjis) : japanese::sjis_to_iso2022(sjis);
}

std::vector<uint16_t> utf16le_units(std::string_view text) {
  std::vector<uint16_t> units;
  units.reserve(text.size() / 2 + 1);
  // Testing i + 1 keeps the pair read in bounds: 3 bytes give one unit here, then the replacement
  // unit below.
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    units.push_back(static_cast<uint16_t>(static_cast<uint8_t>(text[i]) | static_cast<uint8_t>(text[i + 1]) << 8));
  if (text.size() % 2) units.push_back(0xFFFD);
  return units;
}

std::vector<uint16_t> to_wide(int32_t source, std::string_view text) {
  if (source == kUtf16) return utf16le_units(text);
  std::vector<uint16_t> wide;
  // The Win32 call takes an int length, so larger text gives an empty result, which convert()
  // returns as empty text.
  if (text.size() > static_cast<size_t>(INT32_MAX / 2)) return wide;
  const int n = static_cast<int>(text.size());
  // The first call, with no buffer, only measures; the second fills exactly that many units.
  const int need = MultiByteToWideChar(static_cast<UINT>(source), 0, text.data(), n, nullptr, 0);
  if (need <= 0) return wide;
  wide.resize(static_cast<size_t>(need));
  const int got = MultiByteToWideChar(static_cast<UINT>(source), 0, text.data(), n,
                                      reinterpret_cast<LPWSTR>(wide.data()), need);
  wide.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return wide;
}

}  // namespace

// Format matters only for the three bases tested here: (0x100, 2) gives 65001 and (0x100, 3) gives
// 0, while 0x420 gives 932 for any format.
int32_t code_page_for(int32_t base, int32_t format) {
  if (base == 0x100 || base == 0x101 || base == 0x103) {
    switch (format) {
      case 0: return kUtf16;
      case 1: return 65000;
      case 2: return 65001;
      default: return 0;
    }
  }
  for (const Row& r : kTable)
    if (r.base == base) return r.code_page;
  return 0;
}

bool code_page_valid(int32_t cp) {
  // Zero means no page here, but Windows would read it as CP_ACP, the default ANSI page.
  if (cp == 0) return false;
  if (cp == kUtf16 || cp == 65000 || cp == 65001 || cp == kEucJp || cp == kIso2022Jp) return true;
  return cp > 0 && IsValidCodePage(static_cast<UINT>(cp));
}

// Equal pages pass even when invalid, because convert() just copies the text.
bool pair_accepted(int32_t s, int32_t d) {
  return (code_page_valid(s) && code_page_valid(d)) || s == d || (japanese(s) && japanese(d));
}

std::string convert(int32_t s, int32_t d, std::string_view text) {
  if (text.empty()) return {};
  if (s == d) return std::string(text);
  std::string sjis;
  if (s == kEucJp || s == kIso2022Jp) {
    sjis = s == kEucJp ? japanese::euc_to_sjis(text) : japanese::iso2022_to_sjis(text);
    // The view now points into sjis, which is declared outside this block so that it outlives the
    // later reads.
    text = sjis;
    s = 932;
    if (s == d) return sjis;
  }
  if (s == 932 && (d == kEucJp || d == kIso2022Jp)) return from_sjis(d, text);

  const std::vector<uint16_t> wide = to_wide(s, text);
  if (wide.empty()) return {};
  if (d == kUtf16) {
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    for (uint16_t u : wide) {
      // Low byte first: unit 0x3042 is written as 42 30.
      bytes.push_back(static_cast<char>(u & 0xFF));
      bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
  }
  // From 65001 to 900000, the units become 932 bytes here and from_sjis turns those into EUC-JP at
  // the end.
  const UINT target = d == kEucJp || d == kIso2022Jp ? 932 : static_cast<UINT>(d);
  const auto* w = reinterpret_cast<LPCWSTR>(wide.data());
  const int wn = static_cast<int>(wide.size());
  const int need = WideCharToMultiByte(target, 0, w, wn, nullptr, 0, nullptr, nullptr);
  if (need <= 0) return {};
  std::string out(static_cast<size_t>(need), '\0');
  const int got = WideCharToMultiByte(target, 0, w, wn, out.data(), need, nullptr, nullptr);
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  if (target != static_cast<UINT>(d)) return from_sjis(d, out);
  return out;
}

}  // namespace zq::encoding
