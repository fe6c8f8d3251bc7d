// The small-block allocator: every runtime allocation goes through it.
//
// Invariants:
// - Sizes up to 252 bytes (w = (size+3)/4 < 64 words) come from 64 free
//   lists or the current 8192-byte chunk; larger sizes from the C heap.
//   The class is computed without overflow for every int32_t size.
// - Callers give the size back on release; small blocks never return to the
//   C heap. Each thread serves most small requests from a cache of its own
//   without locking; the shared free lists, the chunks and the sum of the
//   counters change only inside one process-wide critical section,
//   initialised by allocator_init() (or, failing that, by the first
//   allocation) before anything else. A thread's cached blocks go back to
//   the shared lists when the thread ends.
// - Any thread may release a block that another thread took.
// - allocator_stats() is exact whenever no allocation or release is in
//   progress on another thread (for instance once other threads have ended).
// - Exhausted memory ends the process, for small and large blocks alike:
//   allocate() and allocate_zeroed() never return null for a size > 0.
//   Only try_allocate() reports a failed large allocation as null, for the
//   few callers that can report it (a block of a size the program chose).
// - Marked blocks carry {size, 0xDEADBEEF} in front; a marked release whose
//   marker is not 0xDEADBEEF (a second release, a foreign pointer) is counted
//   in rejected_releases and NOT carried out.
// - Under AddressSanitizer, released small blocks and the unused rest of
//   each chunk are poisoned, so a use after release is reported.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/exit_status.h"

namespace zq::mem {

void allocator_init();                      // start-up step 3; idempotent
void* allocate(int32_t size);               // null for size <= 0; never null otherwise
void* try_allocate(int32_t size);           // as allocate, but null when the heap is exhausted
void release(void* block, int32_t size);    // null ignored
// Two blocks in one step (a string record and its buffer): exactly as two
// calls of allocate / release, in that order.
void allocate_two(int32_t size_a, void** a, int32_t size_b, void** b);
void release_two(void* a, int32_t size_a, void* b, int32_t size_b);
void* allocate_zeroed(int32_t size);        // zero-filled; give back with release(p, size)
void* marked_allocate(int32_t size);        // null for size < 0
void marked_release(void* p);               // null ignored

// Called once, before the process ends for want of memory (the drawing in
// progress is ended there). Null removes it.
using OutOfMemoryHook = void (*)();
void set_out_of_memory_hook(OutOfMemoryHook hook);
constexpr unsigned kOutOfMemoryExitCode = kExitFatal;
// Ends the process for want of memory: the hook, a "ZQ App" message box,
// kOutOfMemoryExitCode.
// For callers whose size arithmetic leaves the int32_t range.
[[noreturn]] void fail_out_of_memory(int64_t requested);

constexpr int32_t kLargestSmallSize = 252;
constexpr int32_t kChunkSize = 8192;

struct AllocatorStats {
  int64_t bytes_in_use;       // small blocks handed out and not given back
  int64_t large_blocks;       // large blocks live
  int64_t live_blocks;        // all blocks live (small and large)
  int64_t chunks;             // chunks taken from the C heap so far
  int64_t rejected_releases;  // releases refused: bad marker, size <= 0
};
AllocatorStats allocator_stats();

}  // namespace zq::mem
