// USER32 window classes and cursors for the Linux build: the handle and
// structure types they use, RegisterClassA and friends, cursor creation.
//
// Invariants:
// - A registered class is kept by (instance-independent) name, compared
//   without regard to letter case, until it is unregistered.
// - A cursor handle names a live cursor object: its size, hot spot and the
//   AND and XOR planes it was made from. System cursors (LoadCursorA with a
//   null instance) are shared and never destroyed.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32_types.h"

#define DECLARE_ZQ_USER_HANDLE(name) struct name##__ { int unused; }; typedef struct name##__* name
DECLARE_ZQ_USER_HANDLE(HICON);
DECLARE_ZQ_USER_HANDLE(HMENU);
#undef DECLARE_ZQ_USER_HANDLE
typedef HICON HCURSOR;
typedef WORD ATOM;
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
typedef WNDCLASSA* LPWNDCLASSA;

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020

// System cursors.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)

#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L

extern "C" {
ATOM WINAPI RegisterClassA(const WNDCLASSA* wc);
BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE instance);
BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR name, LPWNDCLASSA out);

HCURSOR WINAPI CreateCursor(HINSTANCE instance, int x_hot, int y_hot, int width, int height,
                            const void* and_plane, const void* xor_plane);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI SetCursor(HCURSOR cursor);
HCURSOR WINAPI GetCursor();
BOOL WINAPI DestroyCursor(HCURSOR cursor);
}

namespace platform::headless {

// What a cursor handle holds (for tests and the screen layer).
struct CursorShape {
  int width = 0;
  int height = 0;
  int x_hot = 0;
  int y_hot = 0;
  int system_id = 0;              // 32512... for system cursors, else 0
  std::vector<uint8_t> and_plane;  // height rows of (width + 15) / 16 * 2 bytes
  std::vector<uint8_t> xor_plane;
};
// False when the handle names no live cursor.
bool cursor_shape(HCURSOR cursor, CursorShape* out);

}  // namespace platform::headless
