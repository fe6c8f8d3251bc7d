// Reading and writing fields of objects by byte position.
//
// Invariants: see field_access.h.
#include "object/field_access.h"

#include "object/object_lifecycle.h"
#include "values/string_handle.h"

namespace zq {

void store_object_field(Object* o, int32_t position, Object* value) {
  lock_object(value);
  Object* old = field_read<Object*>(o, position);
  field_write<Object*>(o, position, value);
  // Released last, when the field already holds the new value: a destructor that this release runs
  // finds the new value there, not a pointer to the object being destroyed.
  unlock_object(old);
}

void store_string_field(Object* o, int32_t position, StringRecord* value) {
  string_lock(value);
  StringRecord* old = field_read<StringRecord*>(o, position);
  field_write<StringRecord*>(o, position, value);
  string_unlock(old);
}

StringRecord* load_string_field(const Object* o, int32_t position) {
  StringRecord* s = field_read<StringRecord*>(o, position);
  string_lock(s);
  return s;
}

extern "C" {
int32_t zq_field32_get(Object* o, int32_t position) { return field_read<int32_t>(o, position); }
// Copies the 32 bits without touching a reference count, so a field that owns an object or string
// has to go through the store functions above.
void zq_field32_set(Object* o, int32_t position, int32_t value) { field_write<int32_t>(o, position, value); }
int32_t zq_field16_get(Object* o, int32_t position) { return field_read<int16_t>(o, position); }
void zq_field16_set(Object* o, int32_t position, int32_t value) {
  // Keeps only the low 16 bits: 40000 is stored as 0x9C40, and zq_field16_get returns it as
  // -25536.
  field_write<int16_t>(o, position, static_cast<int16_t>(value));
}
int32_t zq_field8_get(Object* o, int32_t position) { return field_read<int8_t>(o, position); }
void zq_field8_set(Object* o, int32_t position, int32_t value) {
  // Keeps only the low byte: 200 is stored as 0xC8 and reads back as -56.
  field_write<int8_t>(o, position, static_cast<int8_t>(value));
}
}

}  // namespace zq
