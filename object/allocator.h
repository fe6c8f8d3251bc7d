// The small-block allocator: every runtime allocation goes through it.
//
// Invariants:
// - Sizes up to 252 bytes (w = (size+3)/4 < 64 words) come from 64 free
//   lists or the current 8192-byte chunk; larger sizes from the C heap.
// - Callers give the size back on release; small blocks never return to the
//   C heap. All lists and counters change only inside one process-wide
//   critical section, initialised by allocator_init() before anything else.
// - Exhausted memory for a small block ends the process.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zq::mem {

void allocator_init();                      // start-up step 3; idempotent
void* allocate(int32_t size);               // null for size <= 0
void release(void* block, int32_t size);    // null ignored
void* allocate_zeroed(int32_t size);        // C heap, zero-filled
void* marked_allocate(int32_t size);
void marked_release(void* p);

struct AllocatorStats {
  int64_t bytes_in_use;    // small blocks handed out and not given back
  int64_t large_blocks;    // large blocks live
  int64_t live_blocks;     // all blocks live (small and large)
};
AllocatorStats allocator_stats();

}  // namespace zq::mem
