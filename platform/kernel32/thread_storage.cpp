// Thread storage slots (TlsAlloc and friends) and Sleep. A slot is an index
// into a per-thread table of 1088 values, as on Windows; a freed slot reads
// 0 in every thread once it is allocated again.
#include <time.h>

#include <mutex>

#include "platform/win32.h"

namespace {
constexpr DWORD kSlots = 1088;
std::mutex g_lock;
bool g_used[kSlots];
unsigned g_generation[kSlots];  // bumped on free: stale values read as 0

struct Slot {
  LPVOID value;
  unsigned generation;
};
thread_local Slot t_slots[kSlots];
}  // namespace

extern "C" {

DWORD WINAPI TlsAlloc() {
  std::lock_guard<std::mutex> g(g_lock);
  for (DWORD i = 0; i < kSlots; ++i) {
    if (!g_used[i]) {
      g_used[i] = true;
      return i;
    }
  }
  SetLastError(259L /* ERROR_NO_MORE_ITEMS */);
  return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsFree(DWORD index) {
  std::lock_guard<std::mutex> g(g_lock);
  if (index >= kSlots || !g_used[index]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  g_used[index] = false;
  __atomic_add_fetch(&g_generation[index], 1, __ATOMIC_RELEASE);
  return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD index) {
  if (index >= kSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  const Slot& s = t_slots[index];
  return s.generation == __atomic_load_n(&g_generation[index], __ATOMIC_ACQUIRE) ? s.value : nullptr;
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  if (index >= kSlots) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  t_slots[index] = {value, __atomic_load_n(&g_generation[index], __ATOMIC_ACQUIRE)};
  return TRUE;
}

void WINAPI Sleep(DWORD ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

}  // extern "C"
