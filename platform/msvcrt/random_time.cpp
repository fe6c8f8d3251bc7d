// msvcrt's random numbers and time, which differ from the C library's in
// range, width and units.
#include <time.h>

#include <cstdint>

#include "platform/msvcrt/msvcrt.h"

namespace {
thread_local uint32_t t_seed = 1;

int64_t monotonic_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
const int64_t g_start_ms = monotonic_ms();
}  // namespace

extern "C" {

int msvcrt_rand() {
  t_seed = t_seed * 214013u + 2531011u;
  return static_cast<int>((t_seed >> 16) & 0x7FFF);
}

void msvcrt_srand(unsigned seed) { t_seed = seed; }

int32_t msvcrt_time(int32_t* out) {
  int32_t now = static_cast<int32_t>(::time(nullptr));
  if (out) *out = now;
  return now;
}

int32_t msvcrt_clock() { return static_cast<int32_t>(monotonic_ms() - g_start_ms); }

}  // extern "C"
