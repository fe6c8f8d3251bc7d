// OLE initialisation: a per-thread count, as the real libraries keep.
//
// Invariants: see platform/ole32.h. The reserved argument must be null.
#include "platform/win32.h"

namespace {
thread_local int t_ole_count = 0;
}

extern "C" HRESULT WINAPI OleInitialize(LPVOID reserved) {
  if (reserved) return E_INVALIDARG;
  return t_ole_count++ == 0 ? S_OK : S_FALSE;
}

extern "C" void WINAPI OleUninitialize() {
  if (t_ole_count > 0) --t_ole_count;
}

namespace platform::headless {
int ole_init_count() { return t_ole_count; }
}  // namespace platform::headless
