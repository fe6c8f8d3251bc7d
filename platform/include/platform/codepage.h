// Linux only: the layer's ANSI code page, which Windows takes from the
// system. 1252 by default; 932 (Shift-JIS lead bytes 0x81-0x9F, 0xE0-0xFC)
// lets the double-byte paths of the runtime run in tests.
#pragma once
#include "platform/win32_types.h"

namespace platform {

// Selects 1252 or 932; returns false (and changes nothing) for any other.
bool set_ansi_code_page(UINT code_page);
UINT ansi_code_page();

}  // namespace platform
