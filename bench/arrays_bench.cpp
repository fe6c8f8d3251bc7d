// Timings of the array entry routines (append, sort) on large Int, Double
// and String arrays against std::vector with std::sort and std::stable_sort
// on the same data, printed side by side with their ratio (runtime time /
// baseline time; below 1 means the runtime is faster).
//
// Invariants:
// - Both sides sort the same values in the same order: numbers by value,
//   strings by the locale order with case counting that the runtime uses
//   (StringStrCompare mode 1); every sorted result is checked against the
//   baseline's before it counts.
// - Every array and string the benchmark makes is given back.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "entry_decls.h"
#include "values/string_handle.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace zq;
using namespace zq::entry;

double best_ms(int rounds, const std::function<void()>& setup, const std::function<void()>& work) {
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    setup();
    const auto t0 = Clock::now();
    work();
    const auto t1 = Clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

void report(const char* name, double runtime_ms, const char* baseline, double baseline_ms) {
  std::printf("%-30s runtime %9.2f ms   %-17s %9.2f ms   ratio %.2f\n", name, runtime_ms, baseline, baseline_ms,
              runtime_ms / baseline_ms);
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "result mismatch: %s\n", what);
    std::exit(1);
  }
}

void* new_array() {
  void* a = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(a, 0, -1);
  return a;
}

template <class T, class Append, class Read, class Sort>
void numbers(const char* kind, const std::vector<T>& data, Append append, Read read, Sort sort) {
  const int n = static_cast<int>(data.size());
  void* a = nullptr;
  std::vector<T> v;
  char name[64];

  std::snprintf(name, sizeof name, "%s append %d", kind, n);
  const double ra = best_ms(5, [&] { if (a) RuntimeDisposeIntArray(a); a = new_array(); },
                            [&] { for (T x : data) append(a, x); });
  const double ba = best_ms(5, [&] { v = {}; }, [&] { for (T x : data) v.push_back(x); });
  report(name, ra, "vector push_back", ba);

  std::snprintf(name, sizeof name, "%s sort %d", kind, n);
  const auto refill = [&] {
    RuntimeDisposeIntArray(a);
    a = new_array();
    for (T x : data) append(a, x);
  };
  const double rs = best_ms(5, refill, [&] { sort(a); });
  const double bs = best_ms(5, [&] { v = data; }, [&] { std::sort(v.begin(), v.end()); });
  const double bss = best_ms(5, [&] { v = data; }, [&] { std::stable_sort(v.begin(), v.end()); });
  for (int i = 0; i < n; ++i) check(read(a, i) == v[static_cast<size_t>(i)], name);
  report(name, rs, "std::sort", bs);
  report("", rs, "std::stable_sort", bss);
  RuntimeDisposeIntArray(a);
}

}  // namespace

int main() {
  std::mt19937 rng(12345);
  const int n = 1000000;

  std::vector<int32_t> ints(static_cast<size_t>(n));
  for (auto& x : ints) x = static_cast<int32_t>(rng());
  numbers<int32_t>("Int", ints, RuntimeIntArrayAppend, RuntimeDirectReadIntArray, RuntimeIntArraySort);

  std::vector<double> doubles(static_cast<size_t>(n));
  for (auto& x : doubles) x = std::ldexp(static_cast<double>(rng()), -16) - 32768.0;
  numbers<double>("Double", doubles, RuntimeDoubleArrayAppend, RuntimeDirectReadDoubleArray, RuntimeDoubleArraySort);
  // With a negative zero among them, the runtime's own quicksort orders them.
  doubles[static_cast<size_t>(n / 2)] = -0.0;
  numbers<double>("Double with -0.0", doubles, RuntimeDoubleArrayAppend, RuntimeDirectReadDoubleArray,
                  RuntimeDoubleArraySort);

  // Strings: both sides order records by the runtime's locale comparison.
  const int sn = 200000;
  std::vector<StringRecord*> strings;
  for (int i = 0; i < sn; ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%08x", 'A' + static_cast<int>(rng() % 26) + (rng() % 2 ? 32 : 0),
                  static_cast<unsigned>(rng()));
    strings.push_back(StringHandle::from(buf).detach());
  }
  const auto less = [](StringRecord* x, StringRecord* y) { return StringStrCompare(x, y, 1) < 0; };
  void* a = nullptr;
  std::vector<StringRecord*> v;
  const double ra = best_ms(3, [&] { if (a) RuntimeDisposeStringArray(a); a = new_array(); },
                            [&] { for (StringRecord* s : strings) RuntimeStringArrayAppend(a, s); });
  const double ba = best_ms(3, [&] { for (StringRecord* s : v) string_unlock(s); v = {}; }, [&] {
    for (StringRecord* s : strings) {
      string_lock(s);
      v.push_back(s);
    }
  });
  report("String append 200000", ra, "vector push_back", ba);
  const double rs = best_ms(3, [&] {
    RuntimeDisposeStringArray(a);
    a = new_array();
    for (StringRecord* s : strings) RuntimeStringArrayAppend(a, s);
  }, [&] { RuntimeStringArraySort(a); });
  std::vector<StringRecord*> sorted;
  const double bs = best_ms(3, [&] { sorted = v; }, [&] { std::sort(sorted.begin(), sorted.end(), less); });
  const double bss = best_ms(3, [&] { sorted = v; }, [&] { std::stable_sort(sorted.begin(), sorted.end(), less); });
  for (int i = 0; i < sn; ++i) {
    StringRecord* r = RuntimeDirectReadStringArray(a, i);
    check(StringStrCompare(r, sorted[static_cast<size_t>(i)], 1) == 0, "String sort");
    string_unlock(r);
  }
  report("String sort 200000", rs, "std::sort", bs);
  report("", rs, "std::stable_sort", bss);
  RuntimeDisposeStringArray(a);
  for (StringRecord* s : v) string_unlock(s);
  for (StringRecord* s : strings) string_unlock(s);
  return 0;
}
