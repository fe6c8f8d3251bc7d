// The numeric entry routines: C library functions on doubles, the
// language's own acos, round, abs, min and max, bitwise operations and rnd.
#include <cmath>

#include "entry_decls.h"
#include "platform/win32.h"
#include "values/math.h"

namespace zq::entry {
namespace {
// Gives random_next a plain function of the type it expects; GetTickCount itself has another
// calling convention on 32-bit Windows.
uint32_t tick_count() { return GetTickCount(); }
}  // namespace

double RuntimeSin(double x) { return std::sin(x); }
double RuntimeCos(double x) { return std::cos(x); }
double RuntimeTan(double x) { return std::tan(x); }
double RuntimeASin(double x) { return std::asin(x); }
double RuntimeATan(double x) { return std::atan(x); }
// y comes first. Both signs count, so (1, -1) gives 3/4 pi where the arctangent of the quotient
// would give -pi/4.
double RuntimeATan2(double y, double x) { return std::atan2(y, x); }
double RuntimeACos(double x) { return math::acos_via_atan(x); }
double RuntimeExp(double x) { return std::exp(x); }
double RuntimeLog(double x) { return std::log(x); }
double RuntimePow(double x, double y) { return std::pow(x, y); }
double RuntimeSqrt(double x) { return std::sqrt(x); }
double RuntimeCeil(double x) { return std::ceil(x); }
double RuntimeFloor(double x) { return std::floor(x); }
// Halves go towards positive infinity: -2.5 gives -2, where std::round would give -3.
double RuntimeRound(double x) { return math::round_half_up(x); }
double RuntimeAbs(double x) { return math::abs_value(x); }
double RuntimeMax(double a, double b) { return math::max_of(a, b); }
double RuntimeMin(double a, double b) { return math::min_of(a, b); }
int32_t BitwiseAnd(int32_t a, int32_t b) { return a & b; }
int32_t BitwiseOr(int32_t a, int32_t b) { return a | b; }
int32_t BitwiseXor(int32_t a, int32_t b) { return a ^ b; }
// Hands over the function, not a tick value, so the clock is read only when the generator has no
// seed. Results run from 0 up to but not including 1.
double rnd() { return math::random_next(tick_count); }

}  // namespace zq::entry
