// OLE32 for the Linux build: initialisation of the OLE libraries.
//
// Invariants:
// - OleInitialize counts per thread: the first call on a thread returns
//   S_OK, later ones S_FALSE; OleUninitialize undoes one call and does
//   nothing on a thread that has no initialisation left.
#pragma once
#include "platform/win32_types.h"

typedef LONG HRESULT;
#define S_OK (static_cast<HRESULT>(0L))
#define S_FALSE (static_cast<HRESULT>(1L))
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057L))
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

extern "C" {
HRESULT WINAPI OleInitialize(LPVOID reserved);
void WINAPI OleUninitialize();
}

namespace platform::headless {
// Initialisations left on the calling thread.
int ole_init_count();
}
