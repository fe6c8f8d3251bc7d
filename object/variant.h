// The Variant object: one immutable value of any kind.
//
// Invariants:
// - Layout (a binary contract): the object header, the type code at +24,
//   four unused bytes, the 8-byte value at +32; 40 bytes in all.
// - A string (type 8) or object (type 13) value holds one reference, given
//   up by the destructor; nothing else in a variant changes after it is made.
// - Conversions the language does not allow raise typeMismatchException; a
//   nil reference converts like a nil variant.
#pragma once
#include <cstdint>

#include "object/object.h"
#include "values/string_record.h"

namespace zq {

enum VariantType : int32_t {
  kVariantNil = 1,
  kVariantInteger = 2,
  kVariantDouble = 5,
  kVariantString = 8,
  kVariantBoolean = 11,
  kVariantObject = 13,
};

struct VariantObject {
  Object header;
  int32_t type;
  int32_t unused;
  uint8_t value[8];
};
static_assert((sizeof(VariantObject) == 40 && offsetof(VariantObject, type) == 24 &&
              offsetof(VariantObject, value) == 32) || sizeof(void*) != 4);

// New variants with one reference for the caller; borrowed arguments gain
// a reference of their own.
Object* variant_of_int(int32_t v);
Object* variant_of_boolean(bool v);
Object* variant_of_double(double v);
Object* variant_of_string(StringRecord* s);
Object* variant_of_object(Object* o);
Object* variant_nil();

int32_t variant_type(const Object* v);  // 0 for a nil reference
int32_t variant_to_int(const Object* v);
bool variant_to_boolean(const Object* v);
double variant_to_double(const Object* v);
StringRecord* variant_to_string(const Object* v);  // one reference for the caller
Object* variant_to_object(const Object* v);        // one reference for the caller

// A new instance of a built-in class, the classes registered first if needed.
Object* new_builtin_instance(int id);

}  // namespace zq
