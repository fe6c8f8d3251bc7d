// Fast Boolean arrays (see fast_bool_array.h).
#include "values/fast_bool_array.h"

#include <cstring>

#include "base/allocator.h"
#include "base/raise.h"

namespace zq {
namespace {

// Doubles from 16 in 64 bits, so room can pass INT32_MAX without overflowing before the check: 17
// elements get 32 bytes, and a count above 1073741824 fails.
int32_t room_for(int32_t count) {
  int64_t room = 16;
  while (room < count) room *= 2;
  if (room > INT32_MAX - 4) mem::fail_out_of_memory(room + 4);
  return static_cast<int32_t>(room);
}

int32_t& count_of(uint8_t* block) { return *reinterpret_cast<int32_t*>(block); }

// Makes the count n, keeping the first min(old, n) bytes; the rest zero.
void resize(FastBoolArray* a, int32_t n) {
  const int32_t old = count_of(a->block);
  // Rooms are compared, not counts: 17 to 18 stays in the 32-byte room, 16 to 17 moves to a new
  // block. Growing within the room writes only the count, as the bytes behind it are already zero.
  if (room_for(old) != room_for(n)) {
    auto* block = static_cast<uint8_t*>(mem::allocate_zeroed(4 + room_for(n)));
    std::memcpy(block + 4, a->block + 4, static_cast<size_t>(old < n ? old : n));
    mem::release(a->block, 4 + room_for(old));
    a->block = block;
  } else if (n < old) {
    std::memset(a->block + 4 + n, 0, static_cast<size_t>(old - n));
  }
  count_of(a->block) = n;
}

// For an empty array fast_bool_read passes last as -1, so every index raises; fast_bool_insert
// passes the count itself and so also accepts the place behind the last element.
void check_index(int32_t i, int32_t last) {
  if (i < 0 || i > last) raise_builtin_exception(BuiltinException::OutOfBounds);
}

int32_t count_for_upper(int32_t upper) {
  if (upper < -1) return 0;
  if (upper >= INT32_MAX - 64) mem::fail_out_of_memory(static_cast<int64_t>(upper) + 5);
  return upper + 1;
}

}  // namespace

FastBoolArray* fast_bool_create(int32_t upper) {
  const int32_t n = count_for_upper(upper);
  auto* a = static_cast<FastBoolArray*>(mem::allocate(sizeof(FastBoolArray)));
  a->block = static_cast<uint8_t*>(mem::allocate_zeroed(4 + room_for(n)));
  count_of(a->block) = n;
  return a;
}

void fast_bool_dispose(FastBoolArray* a) {
  if (!a) return;
  // The block goes first, since its address and count are read through the handle.
  mem::release(a->block, 4 + room_for(count_of(a->block)));
  mem::release(a, sizeof(FastBoolArray));
}

int32_t fast_bool_count(const FastBoolArray* a) { return a ? count_of(a->block) : 0; }

void fast_bool_redim(FastBoolArray* a, int32_t upper) {
  if (a) resize(a, count_for_upper(upper));
}

bool fast_bool_read(const FastBoolArray* a, int32_t i) {
  if (!a) return false;
  check_index(i, count_of(a->block) - 1);
  return a->block[4 + i] != 0;
}

void fast_bool_write(FastBoolArray* a, int32_t i, bool value) {
  if (!a) return;
  check_index(i, count_of(a->block) - 1);
  a->block[4 + i] = value ? 1 : 0;
}

void fast_bool_append(FastBoolArray* a, bool value) {
  if (!a) return;
  const int32_t n = count_of(a->block);
  if (n >= INT32_MAX - 64) mem::fail_out_of_memory(static_cast<int64_t>(n) + 5);
  resize(a, n + 1);
  a->block[4 + n] = value ? 1 : 0;
}

void fast_bool_insert(FastBoolArray* a, int32_t i, bool value) {
  if (!a) return;
  const int32_t n = count_of(a->block);
  check_index(i, n);
  if (n >= INT32_MAX - 64) mem::fail_out_of_memory(static_cast<int64_t>(n) + 5);
  resize(a, n + 1);
  // The array is already one longer here, so the last element has a byte to move into; with i
  // equal to n nothing moves.
  std::memmove(a->block + 4 + i + 1, a->block + 4 + i, static_cast<size_t>(n - i));
  a->block[4 + i] = value ? 1 : 0;
}

void fast_bool_remove(FastBoolArray* a, int32_t i) {
  if (!a) return;
  const int32_t n = count_of(a->block);
  check_index(i, n - 1);
  // The tail moves down before resize, because resize keeps only the first n - 1 bytes and would
  // lose the last element.
  std::memmove(a->block + 4 + i, a->block + 4 + i + 1, static_cast<size_t>(n - i - 1));
  resize(a, n - 1);
}

}  // namespace zq
