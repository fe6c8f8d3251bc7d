// Character sets of fonts and the code pages that decode their text.
//
// A font's lfCharSet says which code page the bytes handed to TextOutA and
// friends are in. DEFAULT_CHARSET means the system's ANSI code page, as on
// Windows. A character set whose code page the layer cannot decode falls
// back to 1252 (and is realised as ANSI_CHARSET), so text still draws.
#pragma once
#include <cstdint>

namespace zq::platform::text {

struct CharsetInfo {
  uint8_t charset;     // the character set the realised font reports
  unsigned code_page;  // the code page of text in that character set
};

// The realised character set and code page for an lfCharSet value.
CharsetInfo charset_info(uint8_t requested_charset);

// Split text into characters: the length in bytes (1 or 2) of the
// character at p, given n bytes remain (n >= 1).
int char_length(unsigned code_page, const uint8_t* p, int n);

// The UTF-16 unit of the character of len bytes at p (the first unit when
// the character needs two; U+FFFD when the code page has no such
// character).
uint16_t decode_char(unsigned code_page, const uint8_t* p, int len);

}  // namespace zq::platform::text
