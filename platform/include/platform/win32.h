// The Win32 API as the runtime uses it. On Windows these are the real
// headers; on Linux they are this layer's own declarations, with the same
// names, types, constants and semantics, implemented on POSIX (platform/).
#pragma once
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
#else
#include "platform/win32_types.h"
#include "platform/kernel32.h"
#include "platform/winbase_global.h"
#include "platform/user32.h"
#include "platform/wingdi.h"
#include "platform/comctl32.h"
#include "platform/winnls.h"
#include "platform/winuser_class.h"
#include "platform/ole32.h"
#include "platform/shell32.h"
#include "platform/commdlg.h"
#endif
