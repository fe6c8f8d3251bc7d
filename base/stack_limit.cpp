// How much stack the current thread has left: see stack_limit.h.
#include "base/stack_limit.h"

#if defined(_WIN32)
#include "platform/win32.h"
#else
#include <pthread.h>
#endif

namespace zq {

namespace {

uintptr_t find_stack_low() {
#if defined(_WIN32)
  MEMORY_BASIC_INFORMATION mbi{};
  // mbi is a local, so its own address lies in this thread's stack and selects the region to
  // query.
  if (VirtualQuery(&mbi, &mbi, sizeof mbi) == 0) return 0;
  return reinterpret_cast<uintptr_t>(mbi.AllocationBase);
#else
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  int rc = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  return rc == 0 ? reinterpret_cast<uintptr_t>(low) : 0;
#endif
}

thread_local uintptr_t t_stack_low = 0;
thread_local bool t_known = false;

}  // namespace

bool stack_nearly_exhausted(uintptr_t sp) {
  // A failed search leaves t_stack_low at 0, so this flag, not the value, keeps it from being
  // repeated.
  if (!t_known) {
    t_stack_low = find_stack_low();
    t_known = true;
  }
  // With the low end at 0x100000, sp 0x10FFFF gives true and 0x110000 gives false.
  return t_stack_low != 0 && sp < t_stack_low + kStackReserve;
}

}  // namespace zq
