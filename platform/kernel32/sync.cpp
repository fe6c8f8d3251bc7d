// Critical sections: recursive locks owned by a thread.
//
// Invariants:
// - state is 0 when free, 1 when held, 2 when held and a thread may sleep on
//   it; only the owner changes owner and recursion.
// - Entering a free section is one compare-and-swap; entering one the thread
//   already holds only counts; contention sleeps in the kernel (futex) and
//   the leaving owner wakes one sleeper when state was 2.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/win32.h"

namespace {

thread_local char t_thread_marker;
const void* self() { return &t_thread_marker; }

void futex_wait(int32_t* addr, int32_t expected) {
  syscall(SYS_futex, addr, FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}
void futex_wake_one(int32_t* addr) { syscall(SYS_futex, addr, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

}  // namespace

extern "C" {

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  cs->state = 0;
  cs->owner = nullptr;
  cs->recursion = 0;
  cs->reserved = 0;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs) {
  const void* me = self();
  if (__atomic_load_n(&cs->owner, __ATOMIC_RELAXED) == me) {
    ++cs->recursion;
    return;
  }
  int32_t expected = 0;
  if (!__atomic_compare_exchange_n(&cs->state, &expected, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED)) {
    // Contended: mark that someone waits, and sleep until the state is free.
    while (__atomic_exchange_n(&cs->state, 2, __ATOMIC_ACQUIRE) != 0) futex_wait(&cs->state, 2);
  }
  __atomic_store_n(&cs->owner, me, __ATOMIC_RELAXED);
  cs->recursion = 1;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  if (--cs->recursion > 0) return;
  __atomic_store_n(&cs->owner, nullptr, __ATOMIC_RELAXED);
  if (__atomic_exchange_n(&cs->state, 0, __ATOMIC_RELEASE) == 2) futex_wake_one(&cs->state);
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs) { InitializeCriticalSection(cs); }

}  // extern "C"
