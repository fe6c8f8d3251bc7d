// The multiple-document interface (Linux build): the MDICLIENT window that
// keeps a frame's document windows, and the default procedures of frames
// and document windows.
//
// Invariants:
// - MDI children are children of the MDICLIENT, in its client coordinates;
//   they gain WS_CHILD, WS_CLIPSIBLINGS, WS_CAPTION, WS_SYSMENU,
//   WS_THICKFRAME, WS_MINIMIZEBOX and WS_MAXIMIZEBOX, and WS_EX_MDICHILD.
// - At most one child is active. A change of active child sends
//   WM_MDIACTIVATE(wParam = the child losing, lParam = the child gaining)
//   to the child losing, then to the child gaining, which then takes the
//   focus; creation activates the new child, destruction the next one.
// - DefFrameProcA acts on WM_COMMAND only for the window-menu ids
//   (idFirstChild and up); other commands are not passed to any child.
#pragma once
#include "platform/win32_types.h"

struct CLIENTCREATESTRUCT {
  HANDLE hWindowMenu;
  UINT idFirstChild;
};

struct MDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};
typedef MDICREATESTRUCTA* LPMDICREATESTRUCTA;

#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDISETMENU 0x0230
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050

extern "C" {
HWND WINAPI CreateMDIWindowA(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                             HWND client, HINSTANCE instance, LPARAM lparam);
LRESULT WINAPI DefFrameProcA(HWND hwnd, HWND client, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT WINAPI DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
BOOL WINAPI TranslateMDISysAccel(HWND client, LPMSG msg);
}
