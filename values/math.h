// The language's numeric built-ins: the functions whose results the
// language defines beyond the C library's, and the random-number generator.
//
// Invariants:
// - acos is 2 * atan(sqrt((1 - x) / (1 + x))), -1 giving pi, and a quiet
//   NaN outside [-1, 1]; round is floor(x + 0.5) (halves round upward).
// - The generator is Park and Miller's minimal standard (16807 modulo
//   2^31 - 1) computed by Schrage's method, so every seed in 1 .. 2^31 - 2
//   stays in that range and the period is 2^31 - 2. A first seed that would
//   be 0 or 2^31 - 1 (a fixed point of the recurrence) is taken as 1.
#pragma once
#include <cstdint>

namespace zq::math {

double acos_via_atan(double x);
double round_half_up(double x);
inline double abs_value(double x) { return x < 0 ? -x : x; }
inline double max_of(double a, double b) { return a > b ? a : b; }
inline double min_of(double a, double b) { return a < b ? a : b; }

constexpr int32_t kParkMillerModulus = 2147483647;
// The seed a tick count starts the sequence with.
int32_t first_seed(uint32_t tick);
// seed * 16807 mod (2^31 - 1), for 1 <= seed <= 2^31 - 2.
int32_t park_miller_step(int32_t seed);
// The fraction a seed shows: its low 20 bits / 2^20.
inline double seed_fraction(int32_t seed) { return static_cast<double>(seed & 0xFFFFF) / 1048576.0; }

// The process-wide generator: seeded from tick() at its first call.
double random_next(uint32_t (*tick)());
// Forgets the seed, so the next call seeds again (tests).
void random_reset();

}  // namespace zq::math
