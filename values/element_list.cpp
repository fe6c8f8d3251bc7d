// Element lists (see element_list.h).
#include "values/element_list.h"

#include <cstring>

#include "base/allocator.h"

namespace zq {
namespace {

// The product is taken in 64 bits so that it can be checked before it is narrowed: 268435456
// elements of 8 bytes make 2147483648, one more than INT32_MAX.
int32_t block_bytes(int64_t elements, int32_t width) {
  const int64_t bytes = elements * width;
  if (bytes > INT32_MAX) mem::fail_out_of_memory(bytes);
  return static_cast<int32_t>(bytes);
}

void move_to_block(ElementList& l, int32_t capacity, int32_t width) {
  uint8_t* block = static_cast<uint8_t*>(mem::allocate_zeroed(block_bytes(capacity, width)));
  if (l.block) {
    if (width == l.width) {
      std::memcpy(block, l.block, static_cast<size_t>(l.count) * static_cast<size_t>(width));
    } else {
      // list_slot still steps by the old width here, which is why l.width changes only after the
      // copy. Going from 4 to 8 bytes, the upper half of each new slot stays zero.
      for (int32_t i = 0; i < l.count; ++i)
        std::memcpy(block + static_cast<intptr_t>(i) * width, list_slot(l, i), 4);
    }
    mem::release(l.block, block_bytes(l.capacity, l.width));
  }
  l.block = block;
  l.capacity = capacity;
  l.width = width;
}

}  // namespace

void list_reserve(ElementList& l, int32_t n) {
  if (n <= l.capacity) return;
  int64_t grown = static_cast<int64_t>(l.capacity) * 2;
  if (grown < n) grown = n;
  if (grown < 4) grown = 4;
  // INT32_MAX / 8 is the largest capacity whose 8-byte elements still pass block_bytes. Asking for
  // 200000001 with capacity 200000000 would double to 400000000, so the list gets 200000001.
  if (grown > INT32_MAX / 8) grown = n;  // near the limit: exactly what is asked
  move_to_block(l, static_cast<int32_t>(grown), l.width);
}

void list_grow_to(ElementList& l, int32_t n) {
  if (n <= l.count) return;
  list_reserve(l, n);
  l.count = n;
}

void list_set_width(ElementList& l, int32_t width) {
  if (l.width == width) return;
  // With no block there is nothing to convert, and allocating for capacity 0 would break the rule
  // that such a list has a null block.
  if (!l.block) {
    l.width = width;
    return;
  }
  move_to_block(l, l.capacity, width);
}

void list_cut(ElementList& l, int32_t n) {
  if (n < 0) n = 0;
  if (n >= l.count) return;
  std::memset(list_slot(l, n), 0, static_cast<size_t>(l.count - n) * static_cast<size_t>(l.width));
  l.count = n;
}

uint8_t* list_open(ElementList& l, int32_t i) {
  // Reserving may move the block, so the slot address is taken only afterwards.
  list_reserve(l, l.count + 1);
  uint8_t* at = list_slot(l, i);
  std::memmove(at + l.width, at, static_cast<size_t>(l.count - i) * static_cast<size_t>(l.width));
  std::memset(at, 0, static_cast<size_t>(l.width));
  ++l.count;
  return at;
}

void list_close(ElementList& l, int32_t i) {
  uint8_t* at = list_slot(l, i);
  std::memmove(at, at + l.width, static_cast<size_t>(l.count - i - 1) * static_cast<size_t>(l.width));
  std::memset(list_slot(l, l.count - 1), 0, static_cast<size_t>(l.width));
  --l.count;
}

void list_free(ElementList& l) {
  if (l.block) mem::release(l.block, block_bytes(l.capacity, l.width));
  l = ElementList{nullptr, 0, 0, l.width};
}

}  // namespace zq
