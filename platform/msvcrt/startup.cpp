// Run-time support for libraries built against msvcrt: what their start-up
// code calls before and around DllMain.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/msvcrt/msvcrt.h"

int msvcrt_mb_cur_max = 1;  // single-byte code page

namespace {
constexpr int kLocks = 64;  // msvcrt numbers its locks below this
std::recursive_mutex g_locks[kLocks];
}  // namespace

extern "C" {

void msvcrt_initterm(msvcrt_initializer* begin, msvcrt_initializer* end) {
  for (msvcrt_initializer* p = begin; p < end; ++p)
    if (*p) (*p)();
}

void msvcrt_amsg_exit(int code) {
  std::fprintf(stderr, "runtime error R60%02d\n", code);
  std::fflush(stderr);
  std::_Exit(255);
}

void msvcrt_abort() {
  std::fflush(nullptr);
  std::_Exit(3);  // msvcrt's abort status
}

void msvcrt_lock(int which) {
  if (which >= 0 && which < kLocks) g_locks[which].lock();
}

void msvcrt_unlock(int which) {
  if (which >= 0 && which < kLocks) g_locks[which].unlock();
}

int* msvcrt_errno() { return &errno; }

char* msvcrt_setlocale(int category, const char* locale) {
  static char c_locale[] = "C";
  if (category < 0 || category > 5) return nullptr;  // LC_ALL 0 .. LC_TIME 5
  if (locale == nullptr || (locale[0] == 'C' && locale[1] == 0) || locale[0] == 0) return c_locale;
  return nullptr;  // no other locale is available
}

size_t msvcrt_wcslen(const uint16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // extern "C"
