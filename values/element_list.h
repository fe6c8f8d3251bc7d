// The element list: the storage of one dimension of one row of an array.
//
// Invariants:
// - block holds capacity elements of width bytes (4, or 8 once the list has
//   served Double values); count <= capacity; block is null exactly when
//   capacity is 0.
// - Every byte of block behind the first count elements is zero, so a list
//   grows by raising count, and an element beyond count reads as zero.
// - The block comes from the allocator and goes back with its own size
//   (capacity * width); growth is geometric, so appends cost O(1) amortised.
// - Element lists never release what their elements refer to; that is the
//   array's business (it knows the element kind and the depth).
#pragma once
#include <cstdint>

namespace zq {

struct ElementList {
  uint8_t* block;
  int32_t count;
  int32_t capacity;
  int32_t width;
};
#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(ElementList) == 16, "element lists are 16 bytes");
#endif

// A fresh empty list of 4-byte elements.
inline ElementList empty_element_list() { return ElementList{nullptr, 0, 0, 4}; }

inline uint8_t* list_slot(const ElementList& l, int32_t i) {
  return l.block + static_cast<intptr_t>(i) * l.width;
}
// Room for at least n elements (n > capacity grows the block).
void list_reserve(ElementList& l, int32_t n);
// count becomes at least n (the new elements are zero).
void list_grow_to(ElementList& l, int32_t n);
// Changes the element width, keeping each element's first four bytes.
void list_set_width(ElementList& l, int32_t width);
// Zeroes the elements from n on and makes count n (n < count).
void list_cut(ElementList& l, int32_t n);
// Opens a zeroed slot at i (0 <= i <= count) by moving the elements from i
// up by one; returns it.
uint8_t* list_open(ElementList& l, int32_t i);
// Closes slot i (i < count) by moving the elements above it down by one.
void list_close(ElementList& l, int32_t i);
// Gives the block back; the list is empty afterwards.
void list_free(ElementList& l);

}  // namespace zq
