// Reading and writing fields of objects by byte position.
//
// Invariants:
// - Fields are read and written with memcpy: positions need no alignment.
// - store_object_field / store_string_field lock the new value before
//   unlocking the old one (self-assignment safe); the field owns one
//   reference to its value.
// - The 8- and 16-bit getters sign-extend.
#pragma once
#include <cstdint>
#include <cstring>

#include "object/object.h"
#include "values/string_record.h"

namespace zq {

template <typename T>
inline T field_read(const Object* o, int32_t position) {
  T v;
  std::memcpy(&v, o->bytes() + position, sizeof(T));
  return v;
}
template <typename T>
inline void field_write(Object* o, int32_t position, T v) {
  std::memcpy(o->bytes() + position, &v, sizeof(T));
}

void store_object_field(Object* o, int32_t position, Object* value);
void store_string_field(Object* o, int32_t position, StringRecord* value);
// A string field's value with one more reference, as getters hand it out.
StringRecord* load_string_field(const Object* o, int32_t position);

// The generic field accessors of property tables (not entry routines).
extern "C" {
int32_t zq_field32_get(Object* o, int32_t position);
void zq_field32_set(Object* o, int32_t position, int32_t value);
int32_t zq_field16_get(Object* o, int32_t position);
void zq_field16_set(Object* o, int32_t position, int32_t value);
int32_t zq_field8_get(Object* o, int32_t position);
void zq_field8_set(Object* o, int32_t position, int32_t value);
}

}  // namespace zq
