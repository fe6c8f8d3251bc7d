// Timings of the small-block allocator against the C library's malloc and
// free on the mix of blocks the runtime makes, printed side by side with
// their ratio (allocator time / malloc time; below 1 means faster).
//
// Invariants:
// - Both sides replay the same pre-computed sequence of sizes and slots, so
//   they do the same work; the sequence is fixed by its seed.
// - Every block is written once when taken (as its owner would) and all
//   blocks are given back before the next round.
// - The threaded workloads start their threads inside the timed work on
//   both sides, so thread start and end cost the same on each.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <barrier>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "base/allocator.h"
#include "values/string_handle.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the compiler from pairing away a malloc with its free.
inline void escape(void* p) { asm volatile("" : : "g"(p) : "memory"); }

double best_ms(int rounds, const std::function<void()>& work) {
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = Clock::now();
    work();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (ms < best) best = ms;
  }
  return best;
}

void report(const char* what, double runtime_ms, double baseline_ms) {
  std::printf("%-46s allocator %9.3f ms   malloc %9.3f ms   ratio %.2f\n", what, runtime_ms, baseline_ms,
              runtime_ms / baseline_ms);
}

// Sizes as the runtime asks for them: string records (16 bytes) with their
// buffers (text length + 2, mostly short texts), objects of 24 to 120
// bytes, marked internal structures, and now and then a large block.
int32_t runtime_size(std::mt19937& rng) {
  const uint32_t pick = rng() % 100;
  if (pick < 35) return 16;
  if (pick < 70) return 3 + static_cast<int32_t>(rng() % (rng() % 8 == 0 ? 200 : 40));
  if (pick < 92) return 24 + 4 * static_cast<int32_t>(rng() % 25);
  if (pick < 98) return 8 + static_cast<int32_t>(rng() % 64);
  return 253 + static_cast<int32_t>(rng() % 2000);
}

struct Step {
  uint32_t slot;
  int32_t size;
};

// A working set of `slots` live blocks; each step replaces one of them.
std::vector<Step> churn(size_t steps, uint32_t slots, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Step> out(steps);
  for (Step& s : out) s = {static_cast<uint32_t>(rng() % slots), runtime_size(rng)};
  return out;
}

template <typename Alloc, typename Free>
void replay(const std::vector<Step>& steps, uint32_t slots, Alloc alloc, Free release) {
  std::vector<void*> ptr(slots, nullptr);
  std::vector<int32_t> size(slots, 0);
  for (const Step& s : steps) {
    if (ptr[s.slot]) release(ptr[s.slot], size[s.slot]);
    ptr[s.slot] = alloc(s.size);
    escape(ptr[s.slot]);
    size[s.slot] = s.size;
    std::memset(ptr[s.slot], 0x33, 8 < s.size ? 8 : static_cast<size_t>(s.size));
  }
  for (uint32_t i = 0; i < slots; ++i) {
    if (ptr[i]) release(ptr[i], size[i]);
  }
}

void bench_churn(const char* what, uint32_t slots) {
  const auto steps = churn(400000, slots, 42);
  const double rt = best_ms(5, [&] { replay(steps, slots, zq::mem::allocate, zq::mem::release); });
  const double bl = best_ms(5, [&] {
    replay(steps, slots, [](int32_t n) { return std::malloc(static_cast<size_t>(n)); },
           [](void* p, int32_t) { std::free(p); });
  });
  report(what, rt, bl);
}

// Build-and-drop of short temporaries: what s = Left(t, 3) + "x" costs.
void bench_temporaries() {
  constexpr int kCount = 300000;
  const char text[] = "temporary text of a program";
  const double rt = best_ms(5, [&] {
    for (int i = 0; i < kCount; ++i) {
      zq::StringHandle h = zq::StringHandle::from_bytes(text, 1 + i % 24);
      if (h.length() == 0) std::abort();
    }
  });
  const double bl = best_ms(5, [&] {
    for (int i = 0; i < kCount; ++i) {
      // the same two blocks (record and buffer) the runtime takes
      void* rec = std::malloc(16);
      auto* buf = static_cast<char*>(std::malloc(static_cast<size_t>(3 + i % 24)));
      std::memcpy(buf + 1, text, static_cast<size_t>(1 + i % 24));
      escape(rec);
      escape(buf);
      std::free(buf);
      std::free(rec);
    }
  });
  report("short string build + release x 300000", rt, bl);
}

// What the strings above ask of the allocator alone: a buffer and a record
// taken together and given back together.
void bench_pairs() {
  constexpr int kCount = 300000;
  const double rt = best_ms(5, [&] {
    for (int i = 0; i < kCount; ++i) {
      void* buf;
      void* rec;
      zq::mem::allocate_two(3 + i % 24, &buf, 16, &rec);
      escape(buf);
      escape(rec);
      zq::mem::release_two(buf, 3 + i % 24, rec, 16);
    }
  });
  const double bl = best_ms(5, [&] {
    for (int i = 0; i < kCount; ++i) {
      void* buf = std::malloc(static_cast<size_t>(3 + i % 24));
      void* rec = std::malloc(16);
      escape(buf);
      escape(rec);
      std::free(buf);
      std::free(rec);
    }
  });
  report("record + buffer pair take + give back x 300000", rt, bl);
}

// The churn of bench_churn on two threads at once, each with its own
// sequence and working set.
void bench_churn_threads(const char* what, uint32_t slots) {
  const std::vector<Step> steps[2] = {churn(200000, slots, 7), churn(200000, slots, 8)};
  auto both = [&](auto alloc, auto release) {
    std::thread t([&] { replay(steps[1], slots, alloc, release); });
    replay(steps[0], slots, alloc, release);
    t.join();
  };
  const double rt = best_ms(5, [&] { both(zq::mem::allocate, zq::mem::release); });
  const double bl = best_ms(5, [&] {
    both([](int32_t n) { return std::malloc(static_cast<size_t>(n)); }, [](void* p, int32_t) { std::free(p); });
  });
  report(what, rt, bl);
}

// Blocks taken on one thread and given back on the other: each round both
// threads fill a batch, meet, and release the batch the other one filled.
void bench_hand_off() {
  constexpr int kRounds = 200;
  constexpr int kBatch = 1000;
  std::mt19937 rng(99);
  std::vector<int32_t> sizes(kBatch);
  for (int32_t& n : sizes) n = runtime_size(rng);
  auto run = [&](auto alloc, auto release) {
    std::vector<void*> batch[2] = {std::vector<void*>(kBatch), std::vector<void*>(kBatch)};
    std::barrier meet(2);
    auto side = [&](int me) {
      for (int r = 0; r < kRounds; ++r) {
        for (int i = 0; i < kBatch; ++i) {
          batch[me][i] = alloc(sizes[i]);
          std::memset(batch[me][i], 0x44, 8 < sizes[i] ? 8 : static_cast<size_t>(sizes[i]));
        }
        meet.arrive_and_wait();
        for (int i = 0; i < kBatch; ++i) release(batch[1 - me][i], sizes[i]);
        meet.arrive_and_wait();
      }
    };
    std::thread t(side, 1);
    side(0);
    t.join();
  };
  const double rt = best_ms(5, [&] { run(zq::mem::allocate, zq::mem::release); });
  const double bl = best_ms(5, [&] {
    run([](int32_t n) { return std::malloc(static_cast<size_t>(n)); }, [](void* p, int32_t) { std::free(p); });
  });
  report("hand-off between 2 threads, 200 x 1000 blocks", rt, bl);
}

}  // namespace

int main() {
  zq::mem::allocator_init();
  bench_churn("churn, 1000 live blocks, 400000 steps", 1000);
  bench_churn("churn, 50000 live blocks, 400000 steps", 50000);
  bench_temporaries();
  bench_pairs();
  bench_churn_threads("churn on 2 threads, 1000 live blocks each", 1000);
  bench_hand_off();
  const zq::mem::AllocatorStats s = zq::mem::allocator_stats();
  std::printf("after the runs: %lld bytes in use, %lld live blocks, %lld chunks taken\n",
              static_cast<long long>(s.bytes_in_use), static_cast<long long>(s.live_blocks),
              static_cast<long long>(s.chunks));
  return s.live_blocks == 0 ? 0 : 1;
}
