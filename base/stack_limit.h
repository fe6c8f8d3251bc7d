// How much stack the current thread has left.
//
// Invariants:
// - The low end of the thread's stack is found once per thread (Linux:
//   pthread_getattr_np; Windows: the allocation base of the stack region)
//   and cached; when it cannot be found, the stack never counts as short.
#pragma once
#include <cstdint>

namespace zq {

// What RuntimeStackCheck keeps free for the runtime's own work (raising the
// exception, message boxes, destructors).
constexpr uint32_t kStackReserve = 64 * 1024;

// True when fewer than kStackReserve bytes lie below `sp` on this thread.
bool stack_nearly_exhausted(uintptr_t sp);

}  // namespace zq
