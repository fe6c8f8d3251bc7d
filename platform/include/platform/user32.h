// USER32 for the Linux build.
#pragma once
#include "platform/win32_types.h"

extern "C" {
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
}
