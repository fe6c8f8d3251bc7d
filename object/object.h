// The object header: the 24 bytes every object of the language begins with.
//
// Invariants:
// - The layout is shared with compiled code: reference count at +0, class
//   record at +4, live-list neighbours at +8 and +12, two base words at +16
//   and +20; instance fields follow at byte positions the compiler fixes.
// - An object is allocated with its class's instance size rounded up to 4,
//   and every byte after the header is zero when it is created.
// - refcount counts the holders; while an object is being destroyed it holds
//   kDestroyingCount, so locks and unlocks made by destructors never start a
//   second destruction.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zq {

struct ClassRecord;

struct Object {
  int32_t refcount;
  ClassRecord* cls;
  Object* prev;
  Object* next;
  uint32_t base[2];

  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this); }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};
static_assert(sizeof(Object) == 24, "the object header is 24 bytes");
static_assert(offsetof(Object, refcount) == 0);
static_assert(offsetof(Object, cls) == 4);
static_assert(offsetof(Object, prev) == 8);
static_assert(offsetof(Object, next) == 12);
static_assert(offsetof(Object, base) == 16);

constexpr int32_t kObjectHeaderSize = 24;
// Held by an object while its destructors run (far from 0 and 1 both ways).
constexpr int32_t kDestroyingCount = 0x3FFFFFFF;

}  // namespace zq
