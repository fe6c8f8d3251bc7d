// The exception walk over damaged tables and stacks: code and stack each
// fill exactly one page between two inaccessible pages, so any read or
// write outside them faults the test.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "base/abi/frame_walk.h"

namespace {

using zq::abi::WalkBounds;
using zq::abi::WalkHooks;
using zq::abi::WalkOutcome;

constexpr uint32_t kPage = 4096;

// One accessible page between two guard pages.
class GuardedPage {
 public:
  GuardedPage() {
    void* m = mmap(nullptr, 3 * kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = static_cast<uint8_t*>(m);
    mprotect(base_ + kPage, kPage, PROT_READ | PROT_WRITE);
  }
  ~GuardedPage() { munmap(base_, 3 * kPage); }
  uint8_t* data() { return base_ + kPage; }
  uint32_t lo() { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data())); }
  uint32_t hi() { return lo() + kPage; }

 private:
  uint8_t* base_;
};

struct Seen {
  uint32_t lo, hi;
  int releases = 0;
  bool outside = false;
};
Seen* g_seen = nullptr;
bool g_match = true;

void note(uint32_t* slot) {
  auto a = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(slot));
  if (a < g_seen->lo || a + 4 > g_seen->hi) g_seen->outside = true;
  ++g_seen->releases;
  *slot = 0;
}
bool match(zq::Object*, uint32_t) { return g_match; }
const WalkHooks kHooks{note, note, match};

class FrameWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    seen_ = Seen{stack_.lo(), stack_.hi()};
    g_seen = &seen_;
    g_match = true;
    std::memset(code_.data(), 0x90, kPage);
    std::memset(stack_.data(), 0, kPage);
  }
  WalkBounds bounds() { return WalkBounds{code_.lo(), code_.hi(), stack_.lo(), stack_.hi(), 0, 0}; }
  void put_code(uint32_t at, std::initializer_list<uint8_t> bytes) {
    std::memcpy(code_.data() + at, bytes.begin(), bytes.size());
  }
  void put_word(uint32_t at, uint32_t v) { std::memcpy(stack_.data() + at, &v, 4); }
  uint32_t word_at(uint32_t at) {
    uint32_t v;
    std::memcpy(&v, stack_.data() + at, 4);
    return v;
  }
  // Frame at stack offset f: caller frame at stack offset p, return to code offset a.
  void frame(uint32_t f, uint32_t p_abs, uint32_t a_abs) {
    put_word(f, p_abs);
    put_word(f + 4, a_abs);
  }
  WalkOutcome walk(uint32_t f) {
    return zq::abi::walk_compiled_frames(reinterpret_cast<zq::Object*>(0x1000), stack_.lo() + f, bounds(), kHooks);
  }

  GuardedPage code_, stack_;
  Seen seen_{};
};

TEST_F(FrameWalk, ASelfPointingFrameEndsTheWalk) {
  put_code(0, {0xEB, 0x02, 0x2F, 0x00});
  put_code(100, {0xC9, 0xC3, 0x2F, 0x00});
  frame(64, stack_.lo() + 64, code_.lo());
  WalkOutcome out = walk(64);
  EXPECT_EQ(out.kind, WalkOutcome::Unhandled);
  EXPECT_EQ(seen_.releases, 1) << "the exception slot, once";
}

TEST_F(FrameWalk, DamagedTablesNeverLeaveCodeOrStack) {
  struct Case {
    const char* what;
    uint32_t at;                        // where the descriptor starts (code offset)
    std::vector<uint8_t> bytes;         // laid down there
    uint32_t caller;                    // caller frame (stack offset)
    WalkOutcome::Kind kind;
    int releases;
  };
  const Case cases[] = {
      {"descriptor length past the end of code1", kPage - 5, {0xEB, 0xFF, 0x2F, 0x01, 0x00}, 128,
       WalkOutcome::Unhandled, 2},
      {"operand byte cut off by the end of code1", kPage - 4, {0xEB, 0x10, 0x2F, 0x02}, 128, WalkOutcome::Unhandled, 1},
      {"no trailer before the end of code1", 0, {0xEB, 0x02, 0x2F, 0x00}, 128, WalkOutcome::Unhandled, 1},
      {"trailer cut inside a handler operand", kPage - 10, {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 0x04, 0x00, 0x00},
       128, WalkOutcome::Unhandled, 1},
      {"handler address before code1", 0, {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 0x04, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0},
       128, WalkOutcome::Unhandled, 1},
      {"slots far outside the stack", 0,
       {0xEB, 0x04, 0x2F, 0x02, 0xFC, 0x00, 0xC9, 0xC3, 0x2F, 0x06, 0x7F, 0xFF, 0x05, 0x80, 0x00, 0x00}, 128,
       WalkOutcome::Unhandled, 2},  // the call-site slot lies on the stack; the trailer's two do not
      {"a caller frame more than 4096 bytes above", 0, {0xEB, 0x02, 0x2F, 0x00}, 0x2000, WalkOutcome::Unhandled, 0},
      {"a well-formed handler is taken", 0, {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 0x06, 0xFF, 0xF8, 0x04, 0, 0, 0xFF, 0xFF, 0xFF, 0xF6, 0},
       128, WalkOutcome::Handler, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::memcpy(code_.data() + c.at, c.bytes.data(), c.bytes.size());
    frame(64, stack_.lo() + c.caller, code_.lo() + c.at);
    if (c.caller < kPage) put_word(c.caller, 0);  // the caller's own caller: end of chain
    WalkOutcome out = walk(64);
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(seen_.releases, c.releases);
    EXPECT_FALSE(seen_.outside);
    if (out.kind == WalkOutcome::Handler) {
      EXPECT_GE(out.handler, code_.lo());
      EXPECT_LT(out.handler, code_.hi());
      EXPECT_EQ(word_at(c.caller - 4), 0x1000u) << "the exception is in the handler's slot";
    }
  }
}

TEST_F(FrameWalk, RandomTablesAndStacksKeepTheWalkInBounds) {
  std::mt19937 rng(20261215);
  for (int round = 0; round < 3000; ++round) {
    SetUp();
    g_match = rng() & 1;
    // Code: random bytes with planted descriptors and trailer markers.
    for (uint32_t i = 0; i < kPage; ++i) code_.data()[i] = static_cast<uint8_t>(rng() % 12);
    for (int k = 0; k < 40; ++k) {
      uint32_t at = rng() % (kPage - 3);
      if (rng() & 1) put_code(at, {0xEB, static_cast<uint8_t>(rng()), 0x2F});
      else put_code(at, {0xC9, 0xC3, 0x2F});
    }
    // Stack: frames that point anywhere, sometimes at themselves or below.
    for (uint32_t off = 0; off < kPage; off += 4) {
      uint32_t r = rng() % 8;
      uint32_t v = r < 3 ? stack_.lo() + (rng() % (kPage / 4)) * 4   // a frame somewhere on the stack
                 : r < 6 ? code_.lo() + rng() % (kPage + 64)          // a return address, maybe just outside
                 : rng();
      put_word(off, v);
    }
    WalkOutcome out = walk((rng() % (kPage / 8)) * 4);
    ASSERT_FALSE(seen_.outside) << "round " << round;
    if (out.kind == WalkOutcome::Handler) {
      ASSERT_GE(out.handler, code_.lo());
      ASSERT_LT(out.handler, code_.hi());
      ASSERT_GE(out.frame - 4, stack_.lo());
      ASSERT_LE(out.frame, stack_.hi());
    }
  }
}

}  // namespace
