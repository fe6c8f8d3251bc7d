// Conversions between code pages and UTF-16: 1252, 932 and UTF-8.
//
// Invariants:
// - Lengths follow Win32: a negative source length means NUL-terminated
//   and the terminator is converted too; a destination length of 0 asks
//   for the size needed; a destination too small fails with
//   ERROR_INSUFFICIENT_BUFFER and 0.
// - Without MB_ERR_INVALID_CHARS an invalid byte sequence becomes U+FFFD
//   (UTF-8) or the code page's default character mapped to UTF-16 ('?' for
//   932's lone lead bytes and undefined bytes; 1252's undefined bytes keep
//   their C1 control value, as Windows does); with it the call fails with
//   ERROR_NO_UNICODE_TRANSLATION.
// - A UTF-16 character without a mapping becomes the default character
//   ('?' unless one is given) and sets *used_default.
// - 932 goes through iconv's CP932 tables one character at a time.
#include <iconv.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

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

// One iconv descriptor per direction, shared under a lock (iconv_t is not
// safe for concurrent use).
class Cp932 {
 public:
  static Cp932& get() {
    static Cp932 instance;
    return instance;
  }
  // UTF-16 unit(s) of one 932 character of 1 or 2 bytes; false if undefined.
  bool decode(const uint8_t* p, size_t n, std::vector<uint16_t>& out) {
    std::lock_guard<std::mutex> lock(mu_);
    if (to_u16_ == reinterpret_cast<iconv_t>(-1)) return false;
    char in[2] = {static_cast<char>(p[0]), n > 1 ? static_cast<char>(p[1]) : '\0'};
    char buf[8];
    char* ip = in;
    char* op = buf;
    size_t il = n, ol = sizeof buf;
    iconv(to_u16_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(to_u16_, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return false;
    for (char* q = buf; q + 1 < op; q += 2) {
      out.push_back(static_cast<uint16_t>(static_cast<uint8_t>(q[0]) | static_cast<uint8_t>(q[1]) << 8));
    }
    return true;
  }
  // Bytes of one code point; false when 932 has no character for it.
  bool encode(uint32_t cp, std::string& out) {
    std::lock_guard<std::mutex> lock(mu_);
    if (from_u32_ == reinterpret_cast<iconv_t>(-1)) return false;
    char in[4];
    std::memcpy(in, &cp, 4);  // UTF-32LE on this little-endian machine
    char buf[8];
    char* ip = in;
    char* op = buf;
    size_t il = 4, ol = sizeof buf;
    iconv(from_u32_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(from_u32_, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return false;
    out.append(buf, static_cast<size_t>(op - buf));
    return true;
  }

 private:
  Cp932() : to_u16_(iconv_open("UTF-16LE", "CP932")), from_u32_(iconv_open("CP932", "UTF-32LE")) {}
  std::mutex mu_;
  iconv_t to_u16_;
  iconv_t from_u32_;
};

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
    } else {  // 932
      const size_t len = (platform::nls::is_lead(932, p[i]) && i + 1 < n) ? 2 : 1;
      if (!Cp932::get().decode(p + i, len, out)) {
        if (strict) { SetLastError(ERROR_NO_UNICODE_TRANSLATION); return 0; }
        out.push_back(p[i] < 0x80 ? p[i] : u'\u30FB');  // the katakana middle dot, 932's default
      }
      i += len;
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
      mapped = cp != 0xFFFD && Cp932::get().encode(cp, out);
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
