// Sorting arrays (see array_sort.h).
#include "values/array_sort.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace zq {
namespace {

// goes_left(x, pivot): x joins the left part. takes_max(x, m): x replaces
// the largest element found so far.
template <class T, class GoesLeft, class TakesMax>
void quicksort(T* v, int32_t n, GoesLeft goes_left, TakesMax takes_max) {
  // Right parts wait here while the left part is worked on, so no recursion is needed. With n 0,
  // hi is -1 and both inner loops are skipped.
  std::vector<std::pair<int32_t, int32_t>> pending;
  int32_t lo = 0, hi = n - 1;
  for (;;) {
    while (hi - lo > 4) {
      const int32_t mid = static_cast<int32_t>((static_cast<int64_t>(lo) + hi) / 2);
      std::swap(v[mid], v[lo]);
      // p is the last index of the left part. For 5 2 9 1 7 3 the pivot 9 moves to lo, the rest go
      // left, p ends at 5, and the final swap gives 3 2 5 1 7 9.
      int32_t p = lo;
      for (int32_t j = lo + 1; j <= hi; ++j)
        if (goes_left(v[j], v[lo])) std::swap(v[++p], v[j]);
      std::swap(v[lo], v[p]);
      pending.emplace_back(p + 1, hi);
      hi = p - 1;
    }
    for (int32_t end = hi; end > lo; --end) {
      int32_t m = lo;
      for (int32_t j = lo + 1; j <= end; ++j)
        if (takes_max(v[j], v[m])) m = j;
      std::swap(v[m], v[end]);
    }
    if (pending.empty()) return;
    // The range may be empty, like (6, 5) in that example; it then falls through.
    std::tie(lo, hi) = pending.back();
    pending.pop_back();
  }
}

template <class T>
bool plain_values(const T* v, int32_t n) {
  // NaN breaks the ordering std::sort requires.
  for (int32_t i = 0; i < n; ++i)
    if (std::isnan(v[i]) || (v[i] == 0 && std::signbit(v[i]))) return false;
  return true;
}

template <class T>
void sort_numbers(T* v, int32_t n) {
  if (plain_values(v, n)) {
    std::sort(v, v + n);
    return;
  }
  // A NaN is not greater than the pivot, so it goes left.
  quicksort(v, n, [](T x, T pivot) { return !(x > pivot); }, [](T x, T m) { return x >= m; });
}

}  // namespace

void sort_ints(int32_t* v, int32_t n) { std::sort(v, v + n); }
void sort_singles(float* v, int32_t n) { sort_numbers(v, n); }
void sort_doubles(double* v, int32_t n) { sort_numbers(v, n); }

void sort_strings(StringRecord** v, int32_t n, StringOrder compare) {
  // Identical pointers count as equal without calling compare.
  quicksort(
      v, n, [compare](StringRecord* x, StringRecord* pivot) { return x != pivot && compare(x, pivot) < 0; },
      [compare](StringRecord* x, StringRecord* m) { return x != m && compare(x, m) > 0; });
}

}  // namespace zq
