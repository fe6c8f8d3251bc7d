// Thread ids and the moveable clock.
//
// Invariants:
// - A thread id is the kernel's id of the thread: unique among live threads.
// - GetTickCount reads the monotonic clock plus an offset that only grows;
//   a test or script driver advances the offset so that timers and the
//   program's own time checks see the time pass without waiting for it.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "platform/clock.h"
#include "platform/win32.h"

namespace platform {
namespace {
std::atomic<DWORD> g_clock_offset{0};
}
DWORD clock_offset() { return g_clock_offset.load(std::memory_order_relaxed); }
void clock_advance(DWORD ms) { g_clock_offset.fetch_add(ms, std::memory_order_relaxed); }
}  // namespace platform

extern "C" DWORD WINAPI GetCurrentThreadId() {
  thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}
