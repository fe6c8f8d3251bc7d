// The numeric built-ins and the random-number generator.
#include <gtest/gtest.h>

#include <cmath>

#include "entry_decls.h"
#include "values/math.h"

namespace zq {
namespace {

using namespace entry;

TEST(Math, TheLanguagesOwnDefinitions) {
  EXPECT_TRUE(std::isnan(RuntimeACos(1.5)));
  EXPECT_TRUE(std::isnan(RuntimeACos(-1.0000001)));
  EXPECT_DOUBLE_EQ(RuntimeACos(-1), M_PI);
  EXPECT_EQ(RuntimeACos(1), 0.0);
  EXPECT_NEAR(RuntimeACos(0.5), std::acos(0.5), 1e-15);
  // The wanted values are those of floor(x + 0.5): -2.5 goes to -2 and -2.6 to -3. In double
  // arithmetic 0.49999999999999994 + 0.5 rounds to 1.0, so the last case wants 1, where std::round
  // would give 0.
  struct { double x, want; } rounds[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {-0.5, 0}, {0.49999999999999994, 1}};
  for (auto c : rounds) EXPECT_EQ(RuntimeRound(c.x), c.want) << c.x;
  EXPECT_EQ(RuntimeAbs(-3), 3);
  EXPECT_TRUE(std::signbit(RuntimeAbs(-0.0))) << "-x only when x < 0";
  EXPECT_EQ(RuntimeMax(1, 2), 2);
  EXPECT_EQ(RuntimeMin(1, 2), 1);
  EXPECT_TRUE(std::isnan(RuntimeMax(1, NAN))) << "a when a > b, else b";
  // A comparison with NaN is false, so the second argument comes back: 1 here, NaN in the check
  // above.
  EXPECT_EQ(RuntimeMax(NAN, 1), 1);
  EXPECT_EQ(RuntimePow(2, 10), 1024);
  EXPECT_EQ(RuntimeATan2(1, -1), 3 * M_PI / 4);
  EXPECT_TRUE(std::isnan(RuntimeSqrt(-1)));
  EXPECT_EQ(BitwiseXor(-1, 0x0F), static_cast<int32_t>(0xFFFFFFF0));
  EXPECT_EQ(BitwiseAnd(6, 3), 2);
  EXPECT_EQ(BitwiseOr(6, 3), 7);
}

// Park and Miller's check value: 10,000 steps from seed 1 give 1043618065.
TEST(Random, ThePublishedSequence) {
  int32_t seed = 1;
  for (int i = 0; i < 10000; ++i) seed = math::park_miller_step(seed);
  EXPECT_EQ(seed, 1043618065);
  EXPECT_EQ(math::park_miller_step(2147483646), 2147466840);  // (m-1) * a mod m = m - a
}

TEST(Random, SeededFromTheTickCount) {
  // The seed is the tick's low 31 bits, with 0 and 2^31 - 1 both replaced by 1: 0x80000005 gives
  // 5, while 0x80000000 leaves 0 and so gives 1.
  struct { uint32_t tick; int32_t seed; } cases[] = {
      {1, 1}, {0, 1}, {0x80000000u, 1}, {0x7FFFFFFFu, 1}, {0xFFFFFFFFu, 1}, {0x80000005u, 5}};
  for (auto c : cases) EXPECT_EQ(math::first_seed(c.tick), c.seed) << c.tick;

  // The generator's state outlives a call, so each part starts with a reset. Tick 1 gives seed 1,
  // one step makes it 16807, and the draw is that over 2^20.
  math::random_reset();
  EXPECT_EQ(math::random_next([] { return 1u; }), 16807 / 1048576.0);
  math::random_reset();
  // A tick of 2^31 - 1 would be a fixed point; the sequence moves on instead.
  const double first = math::random_next([] { return 0x7FFFFFFFu; });
  const double second = math::random_next([] { return 0u; });
  EXPECT_NE(first, second);
  for (int i = 0; i < 1000; ++i) {
    // The draws above have already seeded the sequence, so no tick source is needed here.
    const double r = math::random_next(nullptr);
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  // Leaves the generator unseeded for whatever test runs next in the same process.
  math::random_reset();
}

}  // namespace
}  // namespace zq
