// KERNEL32 global memory: movable and fixed blocks named by handles, as
// clipboard data, DIBs and device modes travel between a program and the
// system.
//
// Invariants:
// - A fixed block's handle is its address; a movable block's handle is a
//   table entry (never an address), so a stale or foreign handle is refused
//   instead of being read.
// - A movable block keeps its address while locked; GlobalReAlloc refuses to
//   move a locked block. GlobalFree of a locked movable block still frees it
//   (as Windows does), after which its handle is refused.
#pragma once
#include "platform/win32_types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DDESHARE 0x2000
#define GMEM_SHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF

extern "C" {
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
HGLOBAL WINAPI GlobalFree(HGLOBAL mem);
LPVOID WINAPI GlobalLock(HGLOBAL mem);
BOOL WINAPI GlobalUnlock(HGLOBAL mem);
SIZE_T WINAPI GlobalSize(HGLOBAL mem);
UINT WINAPI GlobalFlags(HGLOBAL mem);
HGLOBAL WINAPI GlobalHandle(LPCVOID pointer);
}
