// The small-block allocator (see allocator.h for the contract).
//
// Invariants:
// - free_lists[w] holds released blocks of exactly w words, linked through
//   their first word; free_lists[0] stays empty.
// - chunk_next .. chunk_next + chunk_rest is the untouched rest of the
//   current chunk; an abandoned rest is never used again.
// - Every field of State changes only while the critical section is held,
//   except the out-of-memory hook, which is read and written atomically.
//   State is constant-initialised, so no static constructor can run first.
// - Under AddressSanitizer a block is addressable exactly while it is handed
//   out (its requested bytes); the allocator itself unpoisons a free block
//   before reading its link and poisons it after writing the link.
// - In those (test) builds the allocator also knows the size of every live
//   small block and ends the process with a report when a release names a
//   block that is not live (a second release, a literal, a foreign pointer)
//   or gives a size other than the one asked for: such a release would
//   corrupt a free list. The C heap checks large blocks itself.
#include "object/allocator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>

#include <unordered_map>
#define ZQ_CHECK_RELEASES 1
#define ZQ_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ZQ_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#define ZQ_NO_ASAN __attribute__((no_sanitize_address))
#else
#define ZQ_POISON(p, n) ((void)(p), (void)(n))
#define ZQ_UNPOISON(p, n) ((void)(p), (void)(n))
#define ZQ_NO_ASAN
#endif

namespace zq::mem {
namespace {

constexpr int kLists = 64;
constexpr uint32_t kLiveMarker = 0xDEADBEEFu;
constexpr uint32_t kDeadMarker = 0xDEADDEADu;
constexpr int32_t kMarkPrefix = 8;

struct State {
  void* free_lists[kLists] = {};
  uint8_t* chunk_next = nullptr;
  int32_t chunk_rest = 0;
  int64_t bytes_in_use = 0;
  int64_t large_blocks = 0;
  int64_t live_blocks = 0;
  int64_t chunks = 0;
  int64_t rejected_releases = 0;
  OutOfMemoryHook oom_hook = nullptr;
};

State g_state;

#if ZQ_CHECK_RELEASES
// Live small blocks and their requested sizes; touched under the lock only.
// Never destroyed, so that releases during process exit still find it.
std::unordered_map<const void*, int32_t>& live_sizes() {
  static auto* map = new std::unordered_map<const void*, int32_t>();
  return *map;
}

void note_taken(const void* block, int32_t size) { live_sizes()[block] = size; }

void check_release(const void* block, int32_t size) {
  auto it = live_sizes().find(block);
  if (it == live_sizes().end()) {
    std::fprintf(stderr, "Allocator: release of %p (%d bytes), which is not a live block: released twice, "
                 "never allocated here, or a literal\n", block, size);
    std::abort();
  }
  if (it->second != size) {
    std::fprintf(stderr, "Allocator: release of %p with size %d; it was allocated with size %d\n", block, size,
                 it->second);
    std::abort();
  }
  live_sizes().erase(it);
}
#else
inline void note_taken(const void*, int32_t) {}
inline void check_release(const void*, int32_t) {}
#endif

// The process-wide lock; created on first use so that no allocation can run
// ahead of it, whatever the order of static initialisation.
class AllocatorLock {
 public:
  AllocatorLock() { EnterCriticalSection(section()); }
  ~AllocatorLock() { LeaveCriticalSection(section()); }
  AllocatorLock(const AllocatorLock&) = delete;
  AllocatorLock& operator=(const AllocatorLock&) = delete;

  static CRITICAL_SECTION* section() {
    static CRITICAL_SECTION* cs = [] {
      static CRITICAL_SECTION storage;
      InitializeCriticalSection(&storage);
      return &storage;
    }();
    return cs;
  }
};

// Size class in words, or 0 for a size that goes to the C heap. Sizes are
// compared before any arithmetic, so no size overflows.
inline int32_t small_class(int32_t size) {
  return size <= kLargestSmallSize ? (size + 3) / 4 : 0;
}

}  // namespace

[[noreturn]] void fail_out_of_memory(int64_t size) {
  // Once only, even if the hook or the message box allocates.
  OutOfMemoryHook hook = __atomic_exchange_n(&g_state.oom_hook, nullptr, __ATOMIC_ACQ_REL);
  if (hook) hook();
  (void)size;  // the request that failed; kept for a debugger
  MessageBoxA(nullptr, "The application has run out of memory and must shut down.", "ZQ App",
              MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  ExitProcess(kOutOfMemoryExitCode);
}

namespace {

[[noreturn]] inline void out_of_memory(int64_t size) { fail_out_of_memory(size); }

// Both *_locked helpers run with the lock held.
void* take_small_locked(int32_t w, int32_t size) {
  void* block = g_state.free_lists[w];
  if (block) {
    ZQ_UNPOISON(block, sizeof(void*));
    g_state.free_lists[w] = *static_cast<void**>(block);
  } else {
    const int32_t bytes = 4 * w;
    if (g_state.chunk_rest < bytes) {
      auto* chunk = static_cast<uint8_t*>(std::malloc(kChunkSize));
      if (!chunk) out_of_memory(kChunkSize);
      ZQ_POISON(chunk, kChunkSize);
      g_state.chunk_next = chunk;
      g_state.chunk_rest = kChunkSize;
      ++g_state.chunks;
    }
    block = g_state.chunk_next;
    g_state.chunk_next += bytes;
    g_state.chunk_rest -= bytes;
  }
  ZQ_POISON(block, 4 * w);
  ZQ_UNPOISON(block, size);
  note_taken(block, size);
  g_state.bytes_in_use += size;
  ++g_state.live_blocks;
  return block;
}

void give_small_locked(void* block, int32_t w, int32_t size) {
  check_release(block, size);
  ZQ_UNPOISON(block, sizeof(void*));
  *static_cast<void**>(block) = g_state.free_lists[w];
  ZQ_POISON(block, 4 * w);
  g_state.free_lists[w] = block;
  g_state.bytes_in_use -= size;
  --g_state.live_blocks;
}

void* take_small(int32_t w, int32_t size) {
  AllocatorLock lock;
  return take_small_locked(w, size);
}

void* take_large(int32_t size, bool zeroed = false) {
  void* block = zeroed ? std::calloc(1, static_cast<size_t>(size)) : std::malloc(static_cast<size_t>(size));
  if (!block) return nullptr;
  AllocatorLock lock;
  ++g_state.large_blocks;
  ++g_state.live_blocks;
  return block;
}

ZQ_NO_ASAN uint32_t read_word(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

void allocator_init() { (void)AllocatorLock::section(); }

void* allocate(int32_t size) {
  if (size <= 0) return nullptr;
  if (int32_t w = small_class(size)) return take_small(w, size);
  void* block = take_large(size);
  if (!block) out_of_memory(size);
  return block;
}

void* try_allocate(int32_t size) {
  if (size <= 0) return nullptr;
  if (int32_t w = small_class(size)) return take_small(w, size);
  return take_large(size);
}

void release(void* block, int32_t size) {
  if (!block) return;
  if (size <= 0) {
    AllocatorLock lock;
    ++g_state.rejected_releases;  // no block of that size was ever handed out
    return;
  }
  if (int32_t w = small_class(size)) {
    AllocatorLock lock;
    give_small_locked(block, w, size);
    return;
  }
  std::free(block);
  AllocatorLock lock;
  --g_state.large_blocks;
  --g_state.live_blocks;
}

void allocate_two(int32_t size_a, void** a, int32_t size_b, void** b) {
  const int32_t wa = size_a > 0 ? small_class(size_a) : 0;
  const int32_t wb = size_b > 0 ? small_class(size_b) : 0;
  if (wa && wb) {
    AllocatorLock lock;
    *a = take_small_locked(wa, size_a);
    *b = take_small_locked(wb, size_b);
    return;
  }
  *a = allocate(size_a);
  *b = allocate(size_b);
}

void release_two(void* a, int32_t size_a, void* b, int32_t size_b) {
  const int32_t wa = a && size_a > 0 ? small_class(size_a) : 0;
  const int32_t wb = b && size_b > 0 ? small_class(size_b) : 0;
  if (wa && wb) {
    AllocatorLock lock;
    give_small_locked(a, wa, size_a);
    give_small_locked(b, wb, size_b);
    return;
  }
  release(a, size_a);
  release(b, size_b);
}

void* allocate_zeroed(int32_t size) {
  if (size <= 0) return nullptr;
  if (int32_t w = small_class(size)) {
    void* block = take_small(w, size);
    std::memset(block, 0, static_cast<size_t>(size));
    return block;
  }
  void* block = take_large(size, true);  // the C heap's zeroed pages, untouched
  if (!block) out_of_memory(size);
  return block;
}

void* marked_allocate(int32_t size) {
  if (size < 0 || size > INT32_MAX - kMarkPrefix) {
    if (size < 0) return nullptr;
    out_of_memory(static_cast<int64_t>(size) + kMarkPrefix);
  }
  auto* block = static_cast<uint32_t*>(allocate(size + kMarkPrefix));
  block[0] = static_cast<uint32_t>(size);
  block[1] = kLiveMarker;
  return block + 2;
}

void marked_release(void* p) {
  if (!p) return;
  auto* block = static_cast<uint32_t*>(p) - 2;
  // The words may belong to a released (poisoned) block: that is exactly the
  // case being detected, so they are read without the sanitizer's check.
  if (read_word(block + 1) != kLiveMarker) {
    AllocatorLock lock;
    ++g_state.rejected_releases;
    return;
  }
  const int32_t size = static_cast<int32_t>(block[0]);
  block[1] = kDeadMarker;
  release(block, size + kMarkPrefix);
}

void set_out_of_memory_hook(OutOfMemoryHook hook) {
  __atomic_store_n(&g_state.oom_hook, hook, __ATOMIC_RELEASE);
}

AllocatorStats allocator_stats() {
  AllocatorLock lock;
  return AllocatorStats{g_state.bytes_in_use, g_state.large_blocks, g_state.live_blocks, g_state.chunks,
                        g_state.rejected_releases};
}

}  // namespace zq::mem
