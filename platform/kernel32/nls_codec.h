// Code pages served through iconv: every code page of the layer except
// 1252 and UTF-8 (written by hand) and UTF-7 (a stateful encoding, converted
// a whole text at a time).
//
// Invariants:
// - A codec is built once per code page, on first use, behind a one-time
//   guard; afterwards decoding is table lookups and safe on every thread.
// - Decoding: a byte is a lead byte when iconv finds it incomplete alone;
//   every single byte and every lead/trail pair has its UTF-16 units or is
//   undefined (Windows' replacement then applies, see nls_convert.cpp).
// - Encoding asks iconv one character at a time under the codec's lock and
//   remembers the answer, so the code page's own choice among duplicate
//   byte sequences is kept.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace platform::nls {

class Codec {
 public:
  // The codec of a code page, or null when the layer does not serve it.
  static Codec* get(UINT code_page);

  bool is_lead(uint8_t b) const { return lead_[b]; }
  bool double_byte() const { return double_byte_; }
  // UTF-16 units of the character at p (1 or 2 bytes, n available);
  // false when undefined. *used is the number of bytes the character takes.
  bool decode(const uint8_t* p, size_t n, size_t* used, std::vector<uint16_t>& out) const;
  // The bytes of one code point; false when the code page has none.
  bool encode(uint32_t code_point, std::string& out);
  // The Unicode character that replaces undefined bytes.
  uint16_t default_unicode() const { return default_unicode_; }

 private:
  explicit Codec(UINT code_page);
  bool build(const char* iconv_name);

  UINT code_page_;
  bool double_byte_ = false;
  bool lead_[256] = {};
  uint16_t single_[256] = {};  // 0xFFFF: undefined
  std::vector<uint32_t> pairs_;  // [lead * 256 + trail]: one or two units, 0xFFFFFFFF undefined
  uint16_t default_unicode_ = '?';
  void* encoder_ = nullptr;  // iconv_t, UTF-32LE to the code page
  struct Memo;
  Memo* memo_ = nullptr;
};

// Whole-text UTF-7 conversions (code page 65000); invalid input becomes U+FFFD.
std::vector<uint16_t> utf7_decode(const uint8_t* p, size_t n);
std::string utf7_encode(const uint16_t* p, size_t n);

}  // namespace platform::nls
