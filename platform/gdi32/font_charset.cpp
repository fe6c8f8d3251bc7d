// Character sets to code pages, and per-character decoding through the
// layer's NLS converters (MultiByteToWideChar and the iconv-backed codecs).
#include "platform/gdi32/font_charset.h"

#include "platform/codepage.h"
#include "platform/kernel32/nls_codec.h"
#include "platform/win32.h"

namespace zq::platform::text {
namespace {

struct Row {
  uint8_t charset;
  unsigned code_page;
};

// lfCharSet values as Windows numbers them.
constexpr Row kCharsets[] = {
    {0, 1252},     // ANSI_CHARSET
    {2, 1252},     // SYMBOL_CHARSET: the bytes index the font directly
    {77, 10000},   // MAC_CHARSET
    {128, 932},    // SHIFTJIS_CHARSET
    {129, 949},    // HANGUL_CHARSET
    {130, 1361},   // JOHAB_CHARSET
    {134, 936},    // GB2312_CHARSET
    {136, 950},    // CHINESEBIG5_CHARSET
    {161, 1253},   // GREEK_CHARSET
    {162, 1254},   // TURKISH_CHARSET
    {163, 1258},   // VIETNAMESE_CHARSET
    {177, 1255},   // HEBREW_CHARSET
    {178, 1256},   // ARABIC_CHARSET
    {186, 1257},   // BALTIC_CHARSET
    {204, 1251},   // RUSSIAN_CHARSET
    {222, 874},    // THAI_CHARSET
    {238, 1250},   // EASTEUROPE_CHARSET
    {255, 437},    // OEM_CHARSET
};

uint8_t charset_of_code_page(unsigned code_page) {
  for (const Row& r : kCharsets)
    if (r.code_page == code_page && r.charset != 2) return r.charset;
  return 0;
}

}  // namespace

CharsetInfo charset_info(uint8_t requested) {
  if (requested == 1) {  // DEFAULT_CHARSET: the system's ANSI code page
    unsigned acp = ::platform::ansi_code_page();
    return {charset_of_code_page(acp), acp};
  }
  for (const Row& r : kCharsets) {
    if (r.charset != requested) continue;
    if (!IsValidCodePage(r.code_page)) break;
    return {r.charset, r.code_page};
  }
  return {0, 1252};
}

int char_length(unsigned code_page, const uint8_t* p, int n) {
  if (n < 2 || code_page == 1252) return 1;
  ::platform::nls::Codec* codec = ::platform::nls::Codec::get(code_page);
  return codec && codec->double_byte() && codec->is_lead(p[0]) ? 2 : 1;
}

uint16_t decode_char(unsigned code_page, const uint8_t* p, int len) {
  WCHAR out[4];
  int n = MultiByteToWideChar(code_page, 0, reinterpret_cast<LPCSTR>(p), len, out, 4);
  return n > 0 ? static_cast<uint16_t>(out[0]) : 0xFFFD;
}

}  // namespace zq::platform::text
