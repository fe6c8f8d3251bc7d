// Conversions between code pages and UTF-16: 1252 and UTF-8 by hand, UTF-7
// and every other served code page through iconv (nls_codec.h).
//
// Invariants:
// - Lengths follow Win32: a negative source length means NUL-terminated
//   and the terminator is converted too; a destination length of 0 asks
//   for the size needed; a destination too small fails with
//   ERROR_INSUFFICIENT_BUFFER and 0.
// - Without MB_ERR_INVALID_CHARS an invalid byte sequence becomes U+FFFD
//   (UTF-8, UTF-7) or the code page's default character mapped to UTF-16
//   (U+30FB for 932, '?' for the others; 1252's undefined bytes keep their
//   C1 control value, as Windows does); with it the call fails with
//   ERROR_NO_UNICODE_TRANSLATION. A lead byte is taken with its trail
//   byte whatever the trail is, and a lead byte at the end stands alone,
//   so no conversion reads past its input.
// - A UTF-16 character without a mapping becomes the default character
//   ('?' unless one is given) and sets *used_default.
// - Double-byte code pages decode from tables built once from iconv.
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "nls_codec.h"
#include "nls_internal.h"
#include "platform/win32.h"

namespace {

// 0x80-0x9F of 1252; the five undefined bytes map to their C1 controls.
constexpr uint16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint16_t from_1252(uint8_t c) { return (c >= 0x80 && c < 0xA0) ? k1252High[c - 0x80] : c; }

int to_1252(uint32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
  for (int i = 0; i < 32; ++i) {
    if (k1252High[i] == u) return 0x80 + i;
  }
  return -1;
}

bool decode_utf8(const uint8_t* p, size_t n, size_t& i, uint32_t& cp) {
  const uint8_t c = p[i];
  int extra;
  uint32_t min;
  if (c < 0x80) { cp = c; ++i; return true; }
  if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; min = 0x80; }
  else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; min = 0x800; }
  else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; min = 0x10000; }
  else { ++i; return false; }
  size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= n || (p[j] & 0xC0) != 0x80) { i = j; return false; }
    cp = cp << 6 | (p[j] & 0x3Fu);
  }
  i = j;
  return cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

void push_utf16(std::vector<uint16_t>& out, uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<uint16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void push_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

template <typename T, typename Out>
int deliver(const std::vector<T>& units, Out* dst, int dst_count) {
  const int n = static_cast<int>(units.size());
  if (dst_count == 0) return n;
  if (!dst || n > dst_count) {
    SetLastError(dst ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::memcpy(dst, units.data(), units.size() * sizeof(T));
  return n;
}

}  // namespace

extern "C" {

int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR src, int src_count, LPWSTR dst,
                               int dst_count) {
  code_page = platform::nls::resolve(code_page);
  if (!src || src_count == 0 || dst_count < 0 || !IsValidCodePage(code_page)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t n = src_count < 0 ? std::strlen(src) + 1 : static_cast<size_t>(src_count);
  const auto* p = reinterpret_cast<const uint8_t*>(src);
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  std::vector<uint16_t> out;
  if (code_page == 65000) {
    out = platform::nls::utf7_decode(p, n);
    if (strict && std::find(out.begin(), out.end(), 0xFFFD) != out.end()) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    return deliver(out, dst, dst_count);
  }
  platform::nls::Codec* codec =
      code_page == 1252 || code_page == CP_UTF8 ? nullptr : platform::nls::Codec::get(code_page);
  out.reserve(n);
  for (size_t i = 0; i < n;) {
    if (code_page == 1252) {
      out.push_back(from_1252(p[i++]));
    } else if (code_page == CP_UTF8) {
      uint32_t cp;
      if (!decode_utf8(p, n, i, cp)) {
        if (strict) { SetLastError(ERROR_NO_UNICODE_TRANSLATION); return 0; }
        cp = 0xFFFD;
      }
      push_utf16(out, cp);
    } else {
      size_t used = 1;
      if (!codec->decode(p + i, n - i, &used, out)) {
        if (strict) { SetLastError(ERROR_NO_UNICODE_TRANSLATION); return 0; }
        out.push_back(codec->default_unicode());
      }
      i += used;
    }
  }
  return deliver(out, dst, dst_count);
}

int WINAPI WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR src, int src_count, LPSTR dst,
                               int dst_count, LPCSTR default_char, LPBOOL used_default) {
  code_page = platform::nls::resolve(code_page);
  if (!src || src_count == 0 || dst_count < 0 || !IsValidCodePage(code_page)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (code_page == CP_UTF8 && (default_char || used_default)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = static_cast<size_t>(src_count);
  if (src_count < 0) {
    n = 0;
    while (src[n]) ++n;
    ++n;
  }
  const char fallback = default_char ? *default_char : '?';
  if (used_default) *used_default = FALSE;
  if (code_page == 65000) {
    if (default_char || used_default) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const std::string text = platform::nls::utf7_encode(src, n);
    return deliver(std::vector<char>(text.begin(), text.end()), dst, dst_count);
  }
  platform::nls::Codec* codec =
      code_page == 1252 || code_page == CP_UTF8 ? nullptr : platform::nls::Codec::get(code_page);
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t cp = src[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (src[++i] - 0xDC00u);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (code_page == CP_UTF8) {
      push_utf8(out, cp);
      continue;
    }
    bool mapped;
    if (code_page == 1252) {
      int b = to_1252(cp);
      mapped = b >= 0;
      if (mapped) out.push_back(static_cast<char>(b));
    } else {
      mapped = cp != 0xFFFD && codec->encode(cp, out);
    }
    if (!mapped) {
      out.push_back(fallback);
      if (used_default) *used_default = TRUE;
    }
  }
  std::vector<char> bytes(out.begin(), out.end());
  return deliver(bytes, dst, dst_count);
}

}  // extern "C"
