// COMCTL32 for the Linux build.
#pragma once
#include "platform/win32_types.h"

extern "C" {
void WINAPI InitCommonControls();
}
