// The fast Boolean array: a handle to a block {int32 count; count bytes},
// one byte per element (0 false, anything else true).
//
// Invariants:
// - The handle stays where it is for the array's life; the block behind it
//   moves when it is resized. The block's size follows from its count alone
//   (room rounded up to a power of two, at least 16), so it is given back
//   with the size it was taken with and appends cost O(1) amortised.
// - Bytes behind the count are zero.
// - An upper bound below -1 is taken as -1 (no elements).
// - Indexes outside the Part's ranges raise OutOfBoundsException before
//   anything changes; a null array reads false and ignores changes.
#pragma once
#include <cstdint>

namespace zq {

struct FastBoolArray {
  uint8_t* block;  // {int32 count, bytes}
};

FastBoolArray* fast_bool_create(int32_t upper);
void fast_bool_dispose(FastBoolArray* a);
int32_t fast_bool_count(const FastBoolArray* a);
void fast_bool_redim(FastBoolArray* a, int32_t upper);
bool fast_bool_read(const FastBoolArray* a, int32_t i);
void fast_bool_write(FastBoolArray* a, int32_t i, bool value);
void fast_bool_append(FastBoolArray* a, bool value);
void fast_bool_insert(FastBoolArray* a, int32_t i, bool value);
void fast_bool_remove(FastBoolArray* a, int32_t i);

}  // namespace zq
