// The string record: the one representation of a String shared by compiled
// code, the runtime and plugins (16 bytes, four 32-bit fields).
//
// Invariants:
// - The empty string is the null pointer; no record has length 0.
// - chars points at the length byte; the text follows it and a NUL follows
//   the text. The length byte is min(length, 255).
// - capacity is length + 2 for records built at run time and equals length
//   for literal records laid down in data1 (which are never freed). Only a
//   record whose capacity is length + 2 is ever given back to the allocator,
//   so an excess release of a literal cannot corrupt the heap.
// - Counts change atomically: records are shared implicitly (literals,
//   results that are an argument), also between threads.
#pragma once
#include <cstdint>

namespace zq {

struct StringRecord {
  int32_t refcount;
  uint8_t* chars;  // the length byte
  int32_t capacity;
  int32_t length;

  const char* text() const { return reinterpret_cast<const char*>(chars + 1); }
};
// A new record of that length with count 1, its length byte and final NUL
// written and its text left to be filled; null for a length <= 0. Ends the
// process when memory runs out (lengths near 2^31 included).
StringRecord* string_new(int32_t length);

// a followed by b, with a reference for the caller: b itself when a is
// empty, a itself when b is empty (one more reference), null when both are,
// else a new record. Arguments are borrowed.
StringRecord* string_concat(StringRecord* a, StringRecord* b);

// True for a record built at run time (capacity length + 2), false for a
// literal laid down by the compiler.
inline bool string_is_runtime(const StringRecord* s) { return s->capacity - 2 == s->length; }

// The static empty views: a zero byte for the character view and a zero
// length byte for the length-prefixed view.
extern const uint8_t kEmptyCText[1];
extern const uint8_t kEmptyPText[1];

static_assert(sizeof(StringRecord) == 16, "string records are 16 bytes");
static_assert(__builtin_offsetof(StringRecord, chars) == 4);
static_assert(__builtin_offsetof(StringRecord, capacity) == 8);
static_assert(__builtin_offsetof(StringRecord, length) == 12);

}  // namespace zq
