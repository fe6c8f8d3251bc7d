// Process end, time and the per-thread last error.
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "platform/clock.h"
#include "platform/win32.h"

namespace {
thread_local DWORD t_last_error = 0;
}

extern "C" {

void WINAPI ExitProcess(UINT code) {
  // _exit skips the C library's own clean-up, so buffered output would be lost without this.
  std::fflush(nullptr);
  _exit(static_cast<int>(code));
}

DWORD WINAPI GetTickCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days. Compare ticks by
  // unsigned difference.
  return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u) +
         platform::clock_offset();
}

DWORD WINAPI GetLastError() { return t_last_error; }
void WINAPI SetLastError(DWORD code) { t_last_error = code; }

}  // extern "C"
