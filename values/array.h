// Typed, zero-based arrays of up to 20 dimensions, stored sparsely: element
// lists that grow when written, a missing row standing for zero values.
//
// Invariants:
// - Every upper bound is -1 or more (a bound computed below -1 is taken as
//   -1: no elements), and every list of dimension k holds at most
//   upper[k] + 1 elements.
// - With several dimensions, the elements of a list above the last
//   dimension are pointers to the lists of the next one (null for a missing
//   row), owned by the array; the lists of the last dimension hold values.
// - Pointer elements (strings, objects) each own one reference; the array
//   releases them through the ElementRelease its caller names, and nothing
//   else about an element kind is known here.
// - An index outside 0..upper of its dimension raises OutOfBoundsException
//   before anything changes; the check comes before any allocation, so the
//   raise (which runs no C++ destructors) leaves nothing half done.
// - A null array reads as zero and ignores writes.
// - The access level and access list are scratch state of one multi-index
//   access, valid from its start to its final read or write.
#pragma once
#include <cstdint>

#include "values/element_list.h"

namespace zq {

constexpr int32_t kMaxArrayDimensions = 20;

struct ArrayRecord {
  ElementList top;
  int32_t dimensions;
  int32_t upper[kMaxArrayDimensions];
  int32_t access_level;
  ElementList* access;
};
#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(ArrayRecord) == 108, "array records are 108 bytes");
static_assert(__builtin_offsetof(ArrayRecord, dimensions) == 16);
static_assert(__builtin_offsetof(ArrayRecord, upper) == 20);
static_assert(__builtin_offsetof(ArrayRecord, access_level) == 100);
static_assert(__builtin_offsetof(ArrayRecord, access) == 104);
#endif

// Gives up the reference a pointer element holds; null for plain values.
using ElementRelease = void (*)(void* element);

ArrayRecord* array_create();
void array_add_dimension(ArrayRecord* a, int32_t lower, int32_t upper);
int32_t array_ubound(const ArrayRecord* a);  // -1 for a null array
void array_redim(ArrayRecord* a, int32_t dimension, int32_t upper, ElementRelease release);
void array_dispose(ArrayRecord* a, ElementRelease release);

// One-dimensional access to the top list. Reads give the element's bytes, or
// null for an element beyond the count (and for a null array); writes give
// the slot to store into, null for a null array. one_dimension: raise when
// the array has more than one dimension.
const uint8_t* array_direct_read(ArrayRecord* a, int32_t i, int32_t width, bool one_dimension);
uint8_t* array_direct_write(ArrayRecord* a, int32_t i, int32_t width, bool one_dimension);
// The zeroed slot of a new last element (upper bound + 1); null for null.
// The common case (a dense list with room) is inline: appends in a loop are
// the language's way of building arrays.
uint8_t* array_append_slow(ArrayRecord* a, int32_t width);
inline uint8_t* array_append(ArrayRecord* a, int32_t width) {
  if (a && a->top.count == a->upper[0] + 1 && a->top.count < a->top.capacity &&
      (width != 8 || a->top.width == 8)) {
    a->upper[0] = a->top.count;
    return list_slot(a->top, a->top.count++);
  }
  return array_append_slow(a, width);
}
// The zeroed slot opened at i (0..upper); null for a null array.
uint8_t* array_insert(ArrayRecord* a, int32_t i, int32_t width);
void array_remove(ArrayRecord* a, int32_t i, ElementRelease release);

// Multi-index access: start (i1), add (i2 .. in-1), final (in).
void array_start_access(ArrayRecord* a, int32_t i, bool write);
void array_add_access_index(ArrayRecord* a, int32_t i, bool write);
const uint8_t* array_final_read(ArrayRecord* a, int32_t i, int32_t width);
uint8_t* array_final_write(ArrayRecord* a, int32_t i, int32_t width);

// The top list made to hold upper + 1 elements, for sorting in place; null
// unless the array has exactly one dimension.
ElementList* array_sortable_list(ArrayRecord* a, int32_t width);

}  // namespace zq
