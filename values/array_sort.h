// Sorting arrays in place: the runtime's quicksort, whose order of elements
// that compare equal but differ (0.0 and -0.0, strings equal in the locale's
// order) programs can observe.
//
// Invariants:
// - sort_in_place is that quicksort exactly: middle element as pivot swapped
//   to lo; numbers go left when not greater than the pivot, strings only
//   when less; the right part is pushed on an explicit stack and the left
//   part goes on; ranges of at most five elements are sorted by selection
//   of the largest (the last of equal numbers, the first of equal strings).
// - Where equal elements cannot be told apart (integers; floating-point
//   values without NaN or -0.0) any correct sort gives the same bytes, and
//   the standard library's sort is used instead.
#pragma once
#include <cstdint>

#include "values/string_record.h"

namespace zq {

void sort_ints(int32_t* v, int32_t n);
void sort_singles(float* v, int32_t n);
void sort_doubles(double* v, int32_t n);
// compare: <0, 0, >0 in the locale's order with case counting.
using StringOrder = int32_t (*)(StringRecord* a, StringRecord* b);
void sort_strings(StringRecord** v, int32_t n, StringOrder compare);

}  // namespace zq
