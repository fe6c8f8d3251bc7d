// Numeric built-ins (see math.h).
#include "values/math.h"

#include <cmath>
#include <cstring>

namespace zq::math {
namespace {
int32_t g_seed = 0;  // unsynchronised, like the language says: one thread's generator
}

double acos_via_atan(double x) {
  if (x < -1 || x > 1) {
    const uint32_t bits = 0x7FFFFFFFu;
    float nan;
    std::memcpy(&nan, &bits, 4);
    return nan;
  }
  // At x = -1 the quotient is 2 / 0, infinity under IEEE rules, and twice its arctangent is pi.
  return 2 * std::atan(std::sqrt((1 - x) / (1 + x)));
}

double round_half_up(double x) { return std::floor(x + 0.5); }

int32_t first_seed(uint32_t tick) {
  const int32_t seed = static_cast<int32_t>(tick & 0x7FFFFFFFu);
  return seed == 0 || seed == kParkMillerModulus ? 1 : seed;
}

int32_t park_miller_step(int32_t seed) {
  constexpr int32_t q = 127773, r = 2836;  // q = m / 16807, r = m % 16807
  const int32_t hi = seed / q, lo = seed % q;
  // Both products fit 32 bits: lo is at most 127772, and 16807 * 127772 = 2147464004. For seed
  // 127773, hi is 1 and lo 0, so t is -2836 and the result 2147480811.
  const int32_t t = 16807 * lo - r * hi;
  return t > 0 ? t : t + kParkMillerModulus;
}

double random_next(uint32_t (*tick)()) {
  // 0 stands for not yet seeded; a running sequence never reaches it.
  if (g_seed == 0) g_seed = first_seed(tick());
  g_seed = park_miller_step(g_seed);
  return seed_fraction(g_seed);
}

void random_reset() { g_seed = 0; }

}  // namespace zq::math
