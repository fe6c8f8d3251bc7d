// Shared pieces of the national-language services: the current ANSI code
// page and the per-byte tables of code pages 1252 and 932.
//
// Invariants:
// - Only 1252 and 932 are ANSI code pages here; resolve() turns CP_ACP and
//   CP_THREAD_ACP into the current one and leaves every other number as is.
// - In 932 the case maps change single-byte ASCII letters only, and a lead
//   byte followed by a byte belongs to one double-byte character whose trail
//   is never case-mapped or classified on its own.
#pragma once
#include <cstdint>

#include "platform/win32.h"

namespace platform::nls {

UINT current_acp();
UINT resolve(UINT code_page);
bool is_lead(UINT code_page, uint8_t b);  // code_page already resolved

uint8_t upper(UINT code_page, uint8_t c);
uint8_t lower(UINT code_page, uint8_t c);
// CT_CTYPE1 of a single-byte character, or of a double-byte one.
WORD ctype1(UINT code_page, uint8_t c);
WORD ctype1_double(uint8_t lead, uint8_t trail);

}  // namespace platform::nls
