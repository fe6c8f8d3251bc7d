// Character widths of the font selected into a DC, in logical units: one
// entry for each character code from first to last (codes above 0xFF are
// double-byte characters, lead byte high).
#pragma once
#include "platform/win32_types.h"


extern "C" {
BOOL WINAPI GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths);
BOOL WINAPI GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths);
}
