// The string record: the one representation of a String shared by compiled
// code, the runtime and plugins (16 bytes, four 32-bit fields).
//
// Invariants:
// - The empty string is the null pointer; no record has length 0.
// - chars points at the length byte; the text follows it and a NUL follows
//   the text. The length byte is min(length, 255).
// - capacity is length + 2 for records built at run time and equals length
//   for literal records laid down in data1 (which are never freed).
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
static_assert(sizeof(StringRecord) == 16, "string records are 16 bytes");
static_assert(__builtin_offsetof(StringRecord, chars) == 4);
static_assert(__builtin_offsetof(StringRecord, capacity) == 8);
static_assert(__builtin_offsetof(StringRecord, length) == 12);

}  // namespace zq
