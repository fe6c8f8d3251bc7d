// Linux build: weak fallbacks for the GDI calls the drawing port uses that
// the platform layer does not define yet. Each fails the way GDI fails
// (nothing drawn, no object, no metrics); a definition in platform/gdi32 or
// platform/user32 replaces it. Remove a fallback when the layer gains the
// call.
#ifndef _WIN32
#include "platform/win32.h"

#define ZQ_PENDING extern "C" __attribute__((weak))

ZQ_PENDING int WINAPI DrawTextA(HDC, LPCSTR, int, LPRECT, UINT) { return 0; }
ZQ_PENDING HFONT WINAPI CreateFontA(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                   LPCSTR) {
  return nullptr;
}
ZQ_PENDING BOOL WINAPI TextOutA(HDC, int, int, LPCSTR, int) { return FALSE; }
ZQ_PENDING BOOL WINAPI GetTextExtentPointA(HDC, LPCSTR, int, LPSIZE) { return FALSE; }
ZQ_PENDING BOOL WINAPI GetTextMetricsA(HDC, LPTEXTMETRICA) { return FALSE; }
ZQ_PENDING int WINAPI EnumFontsA(HDC, LPCSTR, FONTENUMPROCA, LPARAM) { return 0; }
#endif
