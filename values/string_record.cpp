// String records: creation, reference counting and release.
//
// Invariants:
// - A record built here has count 1, capacity length + 2, and two blocks
//   from the small-block allocator: the 16-byte record and the buffer of
//   capacity bytes (length byte, text, NUL).
// - Counts change with atomic read-modify-write operations.
// - The unlock that brings a count to 0 frees the buffer (capacity bytes)
//   and then the record, but only for a record built at run time; a literal
//   record is never handed to the allocator, whatever its count.
#include "values/string_record.h"

#include <cstring>

#include "base/allocator.h"
#include "values/string_handle.h"

namespace zq {

const uint8_t kEmptyCText[1] = {0};
const uint8_t kEmptyPText[1] = {0};

StringRecord* string_new(int32_t length) {
  if (length <= 0) return nullptr;
  if (length > INT32_MAX - 2) mem::fail_out_of_memory(static_cast<int64_t>(length) + 2);
  const int32_t capacity = length + 2;
  void* buffer;
  void* record;
  mem::allocate_two(capacity, &buffer, sizeof(StringRecord), &record);
  auto* chars = static_cast<uint8_t*>(buffer);
  auto* s = static_cast<StringRecord*>(record);
  s->refcount = 1;
  s->chars = chars;
  s->capacity = capacity;
  s->length = length;
  chars[0] = static_cast<uint8_t>(length > 255 ? 255 : length);
  chars[capacity - 1] = 0;
  return s;
}

StringRecord* string_concat(StringRecord* a, StringRecord* b) {
  if (!b) {
    string_lock(a);
    return a;
  }
  if (!a) {
    string_lock(b);
    return b;
  }
  const int64_t total = static_cast<int64_t>(a->length) + b->length;
  if (total > INT32_MAX - 2) mem::fail_out_of_memory(total + 2);
  StringRecord* s = string_new(static_cast<int32_t>(total));
  std::memcpy(s->chars + 1, a->chars + 1, static_cast<size_t>(a->length));
  std::memcpy(s->chars + 1 + a->length, b->chars + 1, static_cast<size_t>(b->length));
  return s;
}

void string_lock(StringRecord* s) {
  if (s) __atomic_add_fetch(&s->refcount, 1, __ATOMIC_RELAXED);
}

void string_unlock(StringRecord* s) {
  if (!s) return;
  if (__atomic_sub_fetch(&s->refcount, 1, __ATOMIC_ACQ_REL) != 0) return;
  string_free_at_zero(s);
}

void string_free_at_zero(StringRecord* s) {
  if (!string_is_runtime(s)) return;  // a literal: held by the program image
  mem::release_two(s->chars, s->capacity, s, sizeof(StringRecord));  // buffer first, then record
}

}  // namespace zq
