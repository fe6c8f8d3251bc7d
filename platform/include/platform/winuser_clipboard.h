// USER32 clipboard for the Linux build: one clipboard for the process.
//
// Invariants:
// - Only the window (or task, for a null window) that opened the clipboard
//   may empty it or set data, and only while it is open; SetClipboardData
//   takes ownership of the global memory handle it is given, and the
//   clipboard frees it when the data is replaced or emptied.
// - CF_TEXT data is readable as CF_OEMTEXT too (the same bytes); no other
//   format is synthesised.
// - Registered format names compare without case and get ids from 0xC000 up.
#pragma once
#include "platform/win32_types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17

#define WM_DESTROYCLIPBOARD 0x0307

#define ERROR_CLIPBOARD_NOT_OPEN 1418L

extern "C" {
BOOL WINAPI OpenClipboard(HWND owner);
BOOL WINAPI CloseClipboard();
BOOL WINAPI EmptyClipboard();
HANDLE WINAPI SetClipboardData(UINT format, HANDLE data);
HANDLE WINAPI GetClipboardData(UINT format);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);
UINT WINAPI EnumClipboardFormats(UINT format);
int WINAPI CountClipboardFormats();
UINT WINAPI RegisterClipboardFormatA(LPCSTR name);
int WINAPI GetClipboardFormatNameA(UINT format, LPSTR name, int size);
HWND WINAPI GetClipboardOwner();
HWND WINAPI GetOpenClipboardWindow();
DWORD WINAPI GetClipboardSequenceNumber();
}
