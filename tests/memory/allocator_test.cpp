// The small-block allocator: size classes, reuse, chunks, accounting,
// marked blocks, exhaustion, concurrency (per-thread caches and their
// hand-back) and poisoning.
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/allocator.h"
#include "tests/memory/alloc_guard.h"


namespace zq::mem {
namespace {

using zq::testing::AllocGuard;

TEST(Allocator, SizesOfOneClassShareBlocksAndNeighbourClassesDoNot) {
  AllocGuard guard;
  struct Case { int32_t first, second; bool same; };
  const Case cases[] = {
      {4, 1, true}, {4, 2, true}, {4, 3, true}, {1, 4, true},
      {12, 9, true}, {12, 13, false}, {12, 8, false},
      {252, 249, true}, {248, 252, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second);
    void* a = allocate(c.first);
    release(a, c.first);
    void* b = allocate(c.second);
    EXPECT_EQ(a == b, c.same);
    release(b, c.second);
  }
}

TEST(Allocator, NonPositiveSizesGiveNullAndNullReleasesAreIgnored) {
  AllocGuard guard;
  EXPECT_EQ(allocate(0), nullptr);
  EXPECT_EQ(allocate(-1), nullptr);
  EXPECT_EQ(allocate(INT32_MIN), nullptr);
  EXPECT_EQ(try_allocate(0), nullptr);
  release(nullptr, 10);
  release(nullptr, 1000);
  marked_release(nullptr);
}

TEST(Allocator, CountsSmallBytesAndLargeBlocksSeparately) {
  AllocGuard guard;
  const AllocatorStats s0 = allocator_stats();
  void* a = allocate(3);
  void* b = allocate(252);
  void* c = allocate(253);
  void* d = allocate(100000);
  const AllocatorStats s1 = allocator_stats();
  EXPECT_EQ(s1.bytes_in_use - s0.bytes_in_use, 3 + 252);  // requested sizes, not rounded
  EXPECT_EQ(s1.large_blocks - s0.large_blocks, 2);
  EXPECT_EQ(s1.live_blocks - s0.live_blocks, 4);
  std::memset(d, 0x5A, 100000);
  release(c, 253);
  release(d, 100000);
  release(b, 252);
  release(a, 3);
}

TEST(Allocator, RequestLargerThanTheChunkRestStartsANewChunk) {
  AllocGuard guard;
  // 248-byte blocks (62 words) are used by no other test of this binary, so
  // they come from the chunk by pointer bump.
  constexpr int32_t kSize = 248;
  std::vector<void*> blocks;
  auto take = [&] {
    blocks.push_back(allocate(kSize));
    return blocks.back();
  };
  int64_t chunks = allocator_stats().chunks;
  while (true) {  // reach the start of a fresh chunk
    take();
    if (allocator_stats().chunks != chunks) break;
  }
  auto* start = static_cast<uint8_t*>(blocks.back());
  chunks = allocator_stats().chunks;
  int in_chunk = 1;
  while (true) {
    auto* p = static_cast<uint8_t*>(take());
    if (allocator_stats().chunks != chunks) break;
    EXPECT_EQ(p, start + in_chunk * kSize) << "blocks of a chunk follow each other";
    ++in_chunk;
  }
  EXPECT_EQ(in_chunk, kChunkSize / kSize) << "the rest of " << kChunkSize % kSize << " bytes is abandoned";
  for (void* p : blocks) release(p, kSize);
}

TEST(Allocator, PairsBehaveLikeTwoSingleCalls) {
  AllocGuard guard;
  struct Case { int32_t a, b; };
  for (Case c : {Case{16, 5}, Case{16, 13}, Case{252, 1}, Case{16, 300}, Case{1000, 2000}}) {
    SCOPED_TRACE(::testing::Message() << c.a << " and " << c.b);
    const AllocatorStats s0 = allocator_stats();
    void* a = nullptr;
    void* b = nullptr;
    allocate_two(c.a, &a, c.b, &b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    std::memset(a, 1, static_cast<size_t>(c.a));
    std::memset(b, 2, static_cast<size_t>(c.b));
    const AllocatorStats s1 = allocator_stats();
    EXPECT_EQ(s1.live_blocks - s0.live_blocks, 2);
    EXPECT_EQ(s1.bytes_in_use - s0.bytes_in_use, (c.a <= 252 ? c.a : 0) + (c.b <= 252 ? c.b : 0));
    release_two(a, c.a, b, c.b);
    if (c.b <= 252) {  // b went to the head of its free list, so it comes back first
      void* again = allocate(c.b);
      EXPECT_EQ(again, b);
      release(again, c.b);
    }
  }
  release_two(nullptr, 16, nullptr, 8);
}

TEST(Allocator, ZeroedBlocksAreZeroEvenWhenReused) {
  AllocGuard guard;
  for (int32_t size : {16, 300}) {
    void* a = allocate(size);
    std::memset(a, 0xFF, static_cast<size_t>(size));
    release(a, size);
    auto* z = static_cast<uint8_t*>(allocate_zeroed(size));
    for (int32_t i = 0; i < size; ++i) ASSERT_EQ(z[i], 0) << "size " << size << " byte " << i;
    release(z, size);
  }
}

TEST(Allocator, MarkedBlocksCarrySizeAndMarker) {
  AllocGuard guard;
  auto* p = static_cast<uint8_t*>(marked_allocate(10));
  uint32_t head[2];
  std::memcpy(head, p - 8, sizeof head);
  EXPECT_EQ(head[0], 10u);
  EXPECT_EQ(head[1], 0xDEADBEEFu);
  std::memset(p, 0xAB, 10);
  marked_release(p);
  // The block sits on its free list now; its marker word reads 0xDEADDEAD.
  void* q = marked_allocate(0);  // size 0 is a valid marked block of 8 bytes
  ASSERT_NE(q, nullptr);
  marked_release(q);
}

TEST(Allocator, SecondMarkedReleaseIsRefusedAndNotCarriedOut) {
  AllocGuard guard;
  void* p = marked_allocate(20);
  marked_release(p);
  const int64_t rejected = allocator_stats().rejected_releases;
  marked_release(p);  // a double release: noted, not done
  EXPECT_EQ(allocator_stats().rejected_releases, rejected + 1);
  // Had it gone ahead, the block would sit on its free list twice and two
  // later owners would share it.
  void* a = marked_allocate(20);
  void* b = marked_allocate(20);
  EXPECT_NE(a, b);
  marked_release(a);
  marked_release(b);
}

TEST(Allocator, ReleaseWithANonPositiveSizeIsRefused) {
  AllocGuard guard;
  void* p = allocate(8);
  const int64_t rejected = allocator_stats().rejected_releases;
  release(p, 0);
  release(p, -4);
  EXPECT_EQ(allocator_stats().rejected_releases, rejected + 2);
  release(p, 8);
}

// Sizes near 2^31: a 32-bit address space holds at most one such block, so
// the second request of each pair cannot be met.
constexpr int32_t kHuge = INT32_MAX - 2;  // also: (size + 3) must not wrap into a small class

// Exhaustion runs in a child process, with AddressSanitizer (when present)
// told to let a failed malloc return null as the C library does, instead of
// stopping the program itself. The child is started afresh where the test
// binary can execute itself; under qemu-i386 it cannot (an exec of an i386
// file fails there), so it is forked, and the build's sanitizer defaults
// already let malloc return null.
class AllocatorExhaustionDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    #ifdef ZQ_TESTS_EMULATED
    GTEST_FLAG_SET(death_test_style, "fast");
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
    const char* old = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(old ? old : "") + ":allocator_may_return_null=1";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
  }
};

// Under qemu-i386 a 2 GiB mapping can land where AddressSanitizer keeps no
// shadow, and its own CHECK stops the child before the allocator sees null.
#if defined(ZQ_TESTS_EMULATED) && defined(__SANITIZE_ADDRESS__)
#define SKIP_WHERE_ASAN_CANNOT_MAP_HUGE_BLOCKS() GTEST_SKIP() << "AddressSanitizer under qemu-i386 cannot shadow 2 GiB blocks"
#else
#define SKIP_WHERE_ASAN_CANNOT_MAP_HUGE_BLOCKS() (void)0
#endif

TEST_F(AllocatorExhaustionDeathTest, TryAllocateReportsExhaustionAsNull) {
  SKIP_WHERE_ASAN_CANNOT_MAP_HUGE_BLOCKS();
  EXPECT_EXIT(
      {
        std::vector<void*> got;
        void* p;
        while (got.size() < 3 && (p = try_allocate(kHuge)) != nullptr) got.push_back(p);
        const int64_t large = allocator_stats().large_blocks;
        for (void* q : got) release(q, kHuge);
        // three blocks of 2 GiB cannot exist in a 32-bit process
        std::exit(got.size() < 3 && allocator_stats().large_blocks == large - static_cast<int64_t>(got.size()) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(AllocatorExhaustionDeathTest, ExhaustionEndsTheProcessWithAMessageInsteadOfReturningNull) {
  SKIP_WHERE_ASAN_CANNOT_MAP_HUGE_BLOCKS();
  const auto code = ::testing::ExitedWithCode(kOutOfMemoryExitCode);
  EXPECT_EXIT({ for (int i = 0; i < 3; ++i) allocate(kHuge); }, code, "run out of memory");
  EXPECT_EXIT({ for (int i = 0; i < 3; ++i) allocate_zeroed(kHuge); }, code, "run out of memory");
  // size + 8 would wrap around to a negative size
  EXPECT_EXIT(marked_allocate(INT32_MAX - 3), code, "run out of memory");
}

TEST_F(AllocatorExhaustionDeathTest, ExhaustionRunsTheHookFirst) {
  SKIP_WHERE_ASAN_CANNOT_MAP_HUGE_BLOCKS();
  EXPECT_EXIT(
      {
        set_out_of_memory_hook([] { std::fputs("drawing ended\n", stderr); });
        for (int i = 0; i < 3; ++i) allocate(kHuge);
      },
      ::testing::ExitedWithCode(kOutOfMemoryExitCode), "drawing ended(.|\n)*run out of memory");
}

TEST(Allocator, ThreadsNeverShareABlock) {
  AllocGuard guard;
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  auto worker = [](uint8_t tag, uint32_t seed) {
    std::mt19937 rng(seed);
    struct Held { uint8_t* p; int32_t size; };
    std::vector<Held> held;
    for (int i = 0; i < kRounds; ++i) {
      if (held.size() < 64 && (held.empty() || rng() % 3 != 0)) {
        int32_t size = 1 + static_cast<int32_t>(rng() % (rng() % 16 == 0 ? 600 : 252));
        auto* p = static_cast<uint8_t*>(allocate(size));
        std::memset(p, tag, static_cast<size_t>(size));
        held.push_back({p, size});
      } else {
        size_t k = rng() % held.size();
        Held h = held[k];
        for (int32_t j = 0; j < h.size; ++j) {
          if (h.p[j] != tag) {
            ADD_FAILURE() << "block written by another thread";
            break;
          }
        }
        release(h.p, h.size);
        held[k] = held.back();
        held.pop_back();
      }
    }
    for (const Held& h : held) release(h.p, h.size);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(worker, static_cast<uint8_t>(0x10 + t), 1234u + t);
  for (auto& t : threads) t.join();
}

// Blocks of one class, far more than any thread keeps for itself (and ten
// chunks' worth): releasing them all and taking as many again needs no new
// chunk, so every released block can be handed out again.
TEST(Allocator, ReleasedBlocksBeyondAThreadsOwnShareAreReusedNotLost) {
  AllocGuard guard;
  constexpr int32_t kSize = 40;
  constexpr int kCount = 2000;
  std::vector<void*> blocks(kCount);
  for (void*& p : blocks) p = allocate(kSize);
  for (void* p : blocks) release(p, kSize);
  const int64_t chunks = allocator_stats().chunks;
  for (void*& p : blocks) p = allocate(kSize);
  EXPECT_EQ(allocator_stats().chunks, chunks);
  for (void* p : blocks) release(p, kSize);
}

// A block taken on one thread and released on another; the releasing
// thread's blocks come back to the others when it ends, and the counts of
// both threads add up.
TEST(Allocator, BlocksReleasedOnAnotherThreadComeBackWhenThatThreadEnds) {
  AllocGuard guard;
  constexpr int32_t kSize = 236;  // 59 words: no other test of this binary uses them
  constexpr int kCount = 300;
  std::vector<void*> blocks(kCount);
  std::thread([&] {
    for (void*& p : blocks) p = allocate(kSize);
  }).join();
  const AllocatorStats taken = allocator_stats();
  EXPECT_EQ(taken.live_blocks - guard.start().live_blocks, kCount);
  EXPECT_EQ(taken.bytes_in_use - guard.start().bytes_in_use, int64_t{kCount} * kSize);
  std::thread([&] {
    for (void* p : blocks) release(p, kSize);
  }).join();
  EXPECT_EQ(allocator_stats().live_blocks, guard.start().live_blocks);
  // Nine chunks' worth, so a new chunk would show that they were kept.
  for (void*& p : blocks) p = allocate(kSize);
  EXPECT_EQ(allocator_stats().chunks, taken.chunks) << "the released blocks were not handed back";
  for (void* p : blocks) release(p, kSize);
}

// The counts of a thread that is alive but idle are part of the totals.
TEST(Allocator, CountsIncludeThreadsThatAreStillRunning) {
  AllocGuard guard;
  std::mutex m;
  std::condition_variable cv;
  int phase = 0;  // 1: blocks taken; 2: may release
  std::thread t([&] {
    void* small = allocate(20);
    void* large = allocate(1000);
    {
      std::unique_lock lock(m);
      phase = 1;
      cv.notify_all();
      cv.wait(lock, [&] { return phase == 2; });
    }
    release(large, 1000);
    release(small, 20);
  });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return phase == 1; });
    const AllocatorStats now = allocator_stats();
    EXPECT_EQ(now.bytes_in_use - guard.start().bytes_in_use, 20);
    EXPECT_EQ(now.live_blocks - guard.start().live_blocks, 2);
    EXPECT_EQ(now.large_blocks - guard.start().large_blocks, 1);
    phase = 2;
    cv.notify_all();
  }
  t.join();
}

// Destructors of a thread's own objects may still allocate and release
// after the allocator has taken its cache back at thread exit.
TEST(Allocator, ThreadExitCodeMayAllocateAfterTheCacheIsHandedBack) {
  AllocGuard guard;
  struct ExitWork {
    void* kept = nullptr;
    ~ExitWork() {
      void* p = allocate(24);
      std::memset(p, 1, 24);
      release(p, 24);
      release(kept, 52);
      void* large = allocate(400);
      release(large, 400);
    }
  };
  std::thread([] {
    // Made before the thread's first allocation, so destroyed after the
    // allocator's own exit work.
    static thread_local ExitWork work;
    work.kept = allocate(52);
  }).join();
}

#if defined(__SANITIZE_ADDRESS__)
// Test builds check every small release against the live blocks.
TEST(AllocatorDeathTest, FaultyReleasesAreReportedInTestBuilds) {
  EXPECT_DEATH(
      {
        void* p = allocate(12);
        release(p, 12);
        release(p, 12);
      },
      "not a live block");
  EXPECT_DEATH(release(allocate(12), 11), "with size 11; it was allocated with size 12");
  EXPECT_DEATH(
      {
        static char literal_bytes[8];
        release(literal_bytes, 8);
      },
      "not a live block");
}

TEST(AllocatorDeathTest, UseOfAReleasedSmallBlockIsReported) {
  EXPECT_DEATH(
      {
        auto* p = static_cast<volatile uint8_t*>(allocate(16));
        release(const_cast<uint8_t*>(p), 16);
        p[4] = 1;
      },
      "use-after-poison");
}

TEST(AllocatorDeathTest, BytesBeyondTheRequestedSizeAreNotAddressable) {
  EXPECT_DEATH(
      {
        auto* p = static_cast<volatile uint8_t*>(allocate(10));
        p[15] = 1;
      },
      "use-after-poison");
}
#endif

}  // namespace
}  // namespace zq::mem
