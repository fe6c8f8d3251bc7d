// The small-block allocator (see allocator.h for the contract).
//
// Two levels: every thread keeps a cache of free small blocks per size
// class, reached without any lock; behind the caches lie the shared free
// lists and the current chunk, guarded by the one process-wide critical
// section. Blocks move between the levels in batches, so most allocations
// and releases are a list pop or push in the calling thread's cache.
//
// Invariants:
// - Shared level (g_state; every field changes only while the critical
//   section is held, except the out-of-memory hook, which is read and
//   written atomically; constant-initialised, so no static constructor can
//   run first):
//   - free_lists[w] holds free blocks of exactly w words that no thread
//     caches, linked through their first word; free_lists[0] stays empty.
//   - chunk_next .. chunk_next + chunk_rest is the untouched rest of the
//     current chunk; an abandoned rest is never used again.
//   - caches lists the thread caches that are open (see below).
// - Thread level (t_cache, one per thread, touched only by its thread,
//   except that allocator_stats() reads its counters):
//   - bins[w] is a LIFO list of free w-word blocks with count <= limit, so
//     a block given back is the first one handed out again on that thread.
//   - A cache is fresh (all limits 0), open (limits set, listed in
//     g_state.caches) or retired (limits 0 again, after its thread's exit
//     handed every block and count to the shared level). A limit of 0
//     sends every call into the slow path, which opens a fresh cache and
//     serves a retired one directly from the shared level under the lock.
//   - An empty bin is refilled with up to half its limit: from the shared
//     free list when it has blocks, otherwise carved in address order from
//     the current chunk (a new chunk only when the rest cannot hold one
//     block, so one refill never spans two chunks). A release into a full
//     bin first moves half the limit from the bin to the shared free list.
//   - A block released on another thread than the one that took it goes to
//     the releasing thread's cache.
// - Accounting: bytes in use, live blocks and large blocks are kept as
//   32-bit counts modulo 2^32, per open cache (written by its thread with
//   relaxed atomic stores, no read-modify-write) plus a shared remainder
//   (retired caches and the locked path). A thread's own count may drift
//   without bound (it may release blocks others took); the sum modulo 2^32
//   is exact, and the true values fit: a 32-bit address space holds less
//   than 2^32 bytes. allocator_stats() sums under the lock, so its result
//   is exact whenever no allocation or release is in flight on another
//   thread (in particular after those threads have ended).
// - Under AddressSanitizer a block is addressable exactly while it is handed
//   out (its requested bytes); the allocator itself unpoisons a free block
//   before reading its link and poisons it after writing the link, at both
//   levels.
// - In those (test) builds the allocator also knows the size of every live
//   small block (a map under the lock, so these builds take the lock once
//   for each small allocation and release) and ends the process with a
//   report when a release names a block that is not live (a second release,
//   a literal, a foreign pointer) or gives a size other than the one asked
//   for: such a release would corrupt a free list. The C heap checks large
//   blocks itself.
#include "base/allocator.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/app_message.h"
#include "platform/win32.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>

#include <unordered_map>
#define ZQ_CHECK_RELEASES 1
#define ZQ_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ZQ_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#define ZQ_NO_ASAN __attribute__((no_sanitize_address))
#else
#define ZQ_CHECK_RELEASES 0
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

// Blocks a thread may keep free in one class: about 4 KiB, at least 16 and
// at most 128 blocks. Refills and spills move half of it.
constexpr uint32_t cache_limit(int32_t w) {
  const uint32_t by_bytes = 4096u / (4u * static_cast<uint32_t>(w));
  return by_bytes < 16 ? 16 : by_bytes > 128 ? 128 : by_bytes;
}

// A count kept modulo 2^32, written by one thread, read by any under the lock.
class OwnedCount {
 public:
  constexpr OwnedCount() = default;
  void add(uint32_t n) { v_.store(v_.load(std::memory_order_relaxed) + n, std::memory_order_relaxed); }
  void sub(uint32_t n) { v_.store(v_.load(std::memory_order_relaxed) - n, std::memory_order_relaxed); }
  uint32_t read() const { return v_.load(std::memory_order_relaxed); }
  uint32_t take() {  // the value, leaving 0; owner thread only
    const uint32_t v = read();
    v_.store(0, std::memory_order_relaxed);
    return v;
  }

 private:
  std::atomic<uint32_t> v_{0};
};

struct Counts {
  OwnedCount small_bytes;
  OwnedCount live_blocks;
  OwnedCount large_blocks;
};

struct Bin {
  void* head = nullptr;
  uint32_t count = 0;
  uint32_t limit = 0;  // 0 while the cache is fresh or retired
};

enum class CacheState : uint8_t { kFresh, kOpen, kRetired };

struct ThreadCache {
  Bin bins[kLists];
  Counts counts;
  ThreadCache* prev = nullptr;  // in g_state.caches while open
  ThreadCache* next = nullptr;
  CacheState state = CacheState::kFresh;
};

struct State {
  void* free_lists[kLists] = {};
  uint8_t* chunk_next = nullptr;
  int32_t chunk_rest = 0;
  Counts counts;  // retired caches and the locked path
  int64_t chunks = 0;
  int64_t rejected_releases = 0;
  ThreadCache* caches = nullptr;
  OutOfMemoryHook oom_hook = nullptr;
};

constinit State g_state;
constinit thread_local ThreadCache t_cache;

#if ZQ_CHECK_RELEASES
// Live small blocks and their requested sizes; touched under the lock only.
// Never destroyed, so that releases during process exit still find it.
std::unordered_map<const void*, int32_t>& live_sizes() {
  static auto* map = new std::unordered_map<const void*, int32_t>();
  return *map;
}

void note_taken_locked(const void* block, int32_t size) { live_sizes()[block] = size; }

void check_release_locked(const void* block, int32_t size) {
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

#if ZQ_CHECK_RELEASES
inline void note_taken(const void* block, int32_t size) {
  AllocatorLock lock;
  note_taken_locked(block, size);
}
inline void check_release(const void* block, int32_t size) {
  AllocatorLock lock;
  check_release_locked(block, size);
}
#else
inline void note_taken(const void*, int32_t) {}
inline void check_release(const void*, int32_t) {}
#endif

// Size class in words, or 0 for a size that goes to the C heap. Sizes are
// compared before any arithmetic, so no size overflows.
inline int32_t small_class(int32_t size) {
  return size <= kLargestSmallSize ? (size + 3) / 4 : 0;
}

// Free-block links; the block is poisoned again after a write.
inline void* next_of(void* block) {
  ZQ_UNPOISON(block, sizeof(void*));
  return *static_cast<void**>(block);
}
inline void set_next(void* block, void* next, int32_t w) {
  ZQ_UNPOISON(block, sizeof(void*));
  *static_cast<void**>(block) = next;
  ZQ_POISON(block, 4 * w);
}

}  // namespace

[[noreturn]] void fail_out_of_memory(int64_t size) {
  // Once only, even if the hook or the message box allocates.
  OutOfMemoryHook hook = __atomic_exchange_n(&g_state.oom_hook, nullptr, __ATOMIC_ACQ_REL);
  if (hook) hook();
  (void)size;  // the request that failed; kept for a debugger
  fatal_app_exit("The application has run out of memory and must shut down.", kOutOfMemoryExitCode);
}

namespace {

void retire_cache();

// Hands the thread's cache back when the thread ends (or, for the first
// thread, when the process exits).
struct CacheRetirer {
  ~CacheRetirer() { retire_cache(); }
};

// The calling thread's cache, opened if still fresh; null once retired.
ThreadCache* own_cache() {
  ThreadCache& c = t_cache;
  if (c.state == CacheState::kOpen) return &c;
  if (c.state == CacheState::kRetired) return nullptr;
  static thread_local CacheRetirer retirer;  // registers the exit hand-back
  (void)retirer;
  AllocatorLock lock;
  for (int w = 1; w < kLists; ++w) c.bins[w].limit = cache_limit(w);
  c.prev = nullptr;
  c.next = g_state.caches;
  if (c.next) c.next->prev = &c;
  g_state.caches = &c;
  c.state = CacheState::kOpen;
  return &c;
}

void retire_cache() {
  ThreadCache& c = t_cache;
  if (c.state != CacheState::kOpen) return;
  AllocatorLock lock;
  for (int w = 1; w < kLists; ++w) {
    Bin& bin = c.bins[w];
    while (void* block = bin.head) {
      bin.head = next_of(block);
      set_next(block, g_state.free_lists[w], w);
      g_state.free_lists[w] = block;
    }
    bin.count = 0;
    bin.limit = 0;
  }
  g_state.counts.small_bytes.add(c.counts.small_bytes.take());
  g_state.counts.live_blocks.add(c.counts.live_blocks.take());
  g_state.counts.large_blocks.add(c.counts.large_blocks.take());
  if (c.prev) c.prev->next = c.next; else g_state.caches = c.next;
  if (c.next) c.next->prev = c.prev;
  c.prev = c.next = nullptr;
  c.state = CacheState::kRetired;
}

// With the lock held: a block of w words from the shared free list or the
// current chunk.
void* take_shared_locked(int32_t w) {
  if (void* block = g_state.free_lists[w]) {
    g_state.free_lists[w] = next_of(block);
    return block;
  }
  const int32_t bytes = 4 * w;
  if (g_state.chunk_rest < bytes) {
    auto* chunk = static_cast<uint8_t*>(std::malloc(kChunkSize));
    if (!chunk) fail_out_of_memory(kChunkSize);
    ZQ_POISON(chunk, kChunkSize);
    g_state.chunk_next = chunk;
    g_state.chunk_rest = kChunkSize;
    ++g_state.chunks;
  }
  void* block = g_state.chunk_next;
  g_state.chunk_next += bytes;
  g_state.chunk_rest -= bytes;
  return block;
}

// Fills the empty bin w with up to half its limit from the shared level.
void refill(Bin& bin, int32_t w) {
  const uint32_t want = bin.limit / 2;
  const int32_t bytes = 4 * w;
  uint8_t* carved = nullptr;
  uint32_t n = 0;
  {
    AllocatorLock lock;
    if (void* head = g_state.free_lists[w]) {
      void* tail = head;
      for (n = 1; n < want; ++n) {
        void* next = next_of(tail);
        if (!next) break;
        tail = next;
      }
      g_state.free_lists[w] = next_of(tail);
      set_next(tail, nullptr, w);
      bin.head = head;
      bin.count = n;
      return;
    }
    carved = static_cast<uint8_t*>(take_shared_locked(w));  // starts a chunk when needed
    const uint32_t more = static_cast<uint32_t>(g_state.chunk_rest / bytes);
    n = 1 + (more < want - 1 ? more : want - 1);
    g_state.chunk_next += static_cast<int32_t>(n - 1) * bytes;
    g_state.chunk_rest -= static_cast<int32_t>(n - 1) * bytes;
  }
  // The carved blocks belong to this thread alone now: link them in address
  // order, so that they are handed out in that order.
  for (uint32_t i = 0; i < n; ++i) set_next(carved + i * bytes, i + 1 < n ? carved + (i + 1) * bytes : nullptr, w);
  bin.head = carved;
  bin.count = n;
}

// Moves half the limit of the full bin w to the shared free list.
void spill(Bin& bin, int32_t w) {
  const uint32_t n = bin.limit / 2;
  void* head = bin.head;
  void* tail = head;
  for (uint32_t i = 1; i < n; ++i) tail = next_of(tail);
  bin.head = next_of(tail);
  bin.count -= n;
  AllocatorLock lock;
  set_next(tail, g_state.free_lists[w], w);
  g_state.free_lists[w] = head;
}

// Turns a free block into a handed-out one of `size` bytes.
inline void hand_out(void* block, int32_t w, int32_t size) {
  ZQ_POISON(block, 4 * w);
  ZQ_UNPOISON(block, size);
  note_taken(block, size);
}

[[gnu::noinline]] void* take_small_slow(int32_t w, int32_t size) {
  if (ThreadCache* c = own_cache()) {
    Bin& bin = c->bins[w];
    if (!bin.head) refill(bin, w);
    void* block = bin.head;
    bin.head = next_of(block);
    --bin.count;
    hand_out(block, w, size);
    c->counts.small_bytes.add(static_cast<uint32_t>(size));
    c->counts.live_blocks.add(1);
    return block;
  }
  void* block;
  {
    AllocatorLock lock;
    block = take_shared_locked(w);
    g_state.counts.small_bytes.add(static_cast<uint32_t>(size));
    g_state.counts.live_blocks.add(1);
  }
  hand_out(block, w, size);
  return block;
}

inline void* take_small(int32_t w, int32_t size) {
  ThreadCache& c = t_cache;
  Bin& bin = c.bins[w];
  void* block = bin.head;
  if (!block) [[unlikely]] return take_small_slow(w, size);
  bin.head = next_of(block);
  --bin.count;
  hand_out(block, w, size);
  c.counts.small_bytes.add(static_cast<uint32_t>(size));
  c.counts.live_blocks.add(1);
  return block;
}

// The block has passed check_release.
[[gnu::noinline]] void give_small_slow(void* block, int32_t w, int32_t size) {
  if (ThreadCache* c = own_cache()) {
    Bin& bin = c->bins[w];
    if (bin.count >= bin.limit) spill(bin, w);
    set_next(block, bin.head, w);
    bin.head = block;
    ++bin.count;
    c->counts.small_bytes.sub(static_cast<uint32_t>(size));
    c->counts.live_blocks.sub(1);
    return;
  }
  AllocatorLock lock;
  set_next(block, g_state.free_lists[w], w);
  g_state.free_lists[w] = block;
  g_state.counts.small_bytes.sub(static_cast<uint32_t>(size));
  g_state.counts.live_blocks.sub(1);
}

// The block has passed check_release.
inline void give_small_checked(void* block, int32_t w, int32_t size) {
  ThreadCache& c = t_cache;
  Bin& bin = c.bins[w];
  if (bin.count >= bin.limit) [[unlikely]] return give_small_slow(block, w, size);
  set_next(block, bin.head, w);
  bin.head = block;
  ++bin.count;
  c.counts.small_bytes.sub(static_cast<uint32_t>(size));
  c.counts.live_blocks.sub(1);
}

inline void give_small(void* block, int32_t w, int32_t size) {
  check_release(block, size);
  give_small_checked(block, w, size);
}

// The counts of the calling thread, or the shared ones (under the lock)
// once its cache is retired.
void count_large(bool taken) {
  if (ThreadCache* c = own_cache()) {
    if (taken) {
      c->counts.large_blocks.add(1);
      c->counts.live_blocks.add(1);
    } else {
      c->counts.large_blocks.sub(1);
      c->counts.live_blocks.sub(1);
    }
    return;
  }
  AllocatorLock lock;
  if (taken) {
    g_state.counts.large_blocks.add(1);
    g_state.counts.live_blocks.add(1);
  } else {
    g_state.counts.large_blocks.sub(1);
    g_state.counts.live_blocks.sub(1);
  }
}

void* take_large(int32_t size, bool zeroed = false) {
  void* block = zeroed ? std::calloc(1, static_cast<size_t>(size)) : std::malloc(static_cast<size_t>(size));
  if (block) count_large(true);
  return block;
}

void note_rejected() {
  AllocatorLock lock;
  ++g_state.rejected_releases;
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
  if (!block) fail_out_of_memory(size);
  return block;
}

void* try_allocate(int32_t size) {
  if (size <= 0) return nullptr;
  if (int32_t w = small_class(size)) return take_small(w, size);
  return take_large(size);
}

void release(void* block, int32_t size) {
  if (!block) return;
  if (size <= 0) return note_rejected();  // no block of that size was ever handed out
  if (int32_t w = small_class(size)) return give_small(block, w, size);
  std::free(block);
  count_large(false);
}

// The pairs take one look at the thread's cache and one count update when
// both blocks are small and their bins can serve them; otherwise they are
// two single calls.
void allocate_two(int32_t size_a, void** a, int32_t size_b, void** b) {
  const int32_t wa = size_a > 0 ? small_class(size_a) : 0;
  const int32_t wb = size_b > 0 ? small_class(size_b) : 0;
  if (wa && wb) {
    ThreadCache& c = t_cache;
    Bin& ba = c.bins[wa];
    Bin& bb = c.bins[wb];
    if (ba.count >= 2 && bb.head) {  // two in ba: enough when wa == wb
      void* pa = ba.head;
      ba.head = next_of(pa);
      --ba.count;
      void* pb = bb.head;
      bb.head = next_of(pb);
      --bb.count;
      hand_out(pa, wa, size_a);
      hand_out(pb, wb, size_b);
      c.counts.small_bytes.add(static_cast<uint32_t>(size_a + size_b));
      c.counts.live_blocks.add(2);
      *a = pa;
      *b = pb;
      return;
    }
  }
  *a = allocate(size_a);
  *b = allocate(size_b);
}

void release_two(void* a, int32_t size_a, void* b, int32_t size_b) {
  const int32_t wa = a && size_a > 0 ? small_class(size_a) : 0;
  const int32_t wb = b && size_b > 0 ? small_class(size_b) : 0;
  if (wa && wb) {
    check_release(a, size_a);
    check_release(b, size_b);
    ThreadCache& c = t_cache;
    Bin& ba = c.bins[wa];
    Bin& bb = c.bins[wb];
    if (ba.count + 1 >= ba.limit || bb.count >= bb.limit) {  // two places in ba: enough when wa == wb
      give_small_checked(a, wa, size_a);
      give_small_checked(b, wb, size_b);
      return;
    }
    set_next(a, ba.head, wa);
    ba.head = a;
    ++ba.count;
    set_next(b, bb.head, wb);
    bb.head = b;
    ++bb.count;
    c.counts.small_bytes.sub(static_cast<uint32_t>(size_a + size_b));
    c.counts.live_blocks.sub(2);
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
  if (!block) fail_out_of_memory(size);
  return block;
}

void* marked_allocate(int32_t size) {
  if (size < 0 || size > INT32_MAX - kMarkPrefix) {
    if (size < 0) return nullptr;
    fail_out_of_memory(static_cast<int64_t>(size) + kMarkPrefix);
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
  if (read_word(block + 1) != kLiveMarker) return note_rejected();
  const int32_t size = static_cast<int32_t>(block[0]);
  block[1] = kDeadMarker;
  release(block, size + kMarkPrefix);
}

void set_out_of_memory_hook(OutOfMemoryHook hook) {
  __atomic_store_n(&g_state.oom_hook, hook, __ATOMIC_RELEASE);
}

AllocatorStats allocator_stats() {
  AllocatorLock lock;
  uint32_t bytes = g_state.counts.small_bytes.read();
  uint32_t live = g_state.counts.live_blocks.read();
  uint32_t large = g_state.counts.large_blocks.read();
  for (const ThreadCache* c = g_state.caches; c; c = c->next) {
    bytes += c->counts.small_bytes.read();
    live += c->counts.live_blocks.read();
    large += c->counts.large_blocks.read();
  }
  // Bytes in use lie below 2^32; block counts (at least 4 bytes each) below
  // 2^30, so a negative count (an over-release) shows as negative.
  return AllocatorStats{static_cast<int64_t>(bytes), static_cast<int32_t>(large), static_cast<int32_t>(live),
                        g_state.chunks, g_state.rejected_releases};
}

}  // namespace zq::mem
