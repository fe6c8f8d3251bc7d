// Variants (see variant.h) and their entry routines.
#include "object/variant.h"

#include <cstring>

#include "base/abi/boundary.h"
#include "base/raise.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/object_lifecycle.h"
#include "values/number_text.h"
#include "values/string_handle.h"

namespace zq {
namespace {

// Boxes a value in an instance of the built-in Variant class and unboxes it again. The variant_of
// routines go through make, which sets the type code and copies the value's bytes; the variant_to
// routines switch on that code before reading the bytes back as the matching C++ type. A string or
// object gains a reference when stored and another when read out, and destroy_variant drops the
// stored one.
VariantObject* as_variant(Object* o) { return reinterpret_cast<VariantObject*>(o); }
const VariantObject* as_variant(const Object* o) { return reinterpret_cast<const VariantObject*>(o); }

// T must match the type code, and v must not be null. The copy takes sizeof(T) bytes from the
// start of the value field.
template <class T>
T value_of(const Object* v) {
  T t;
  std::memcpy(&t, as_variant(v)->value, sizeof t);
  return t;
}

// T may be at most 8 bytes. A 4-byte value fills the first half, and the rest stays zero from
// create_instance.
template <class T>
Object* make(int32_t type, T value) {
  Object* o = new_builtin_instance(static_cast<int>(BuiltinClass::Variant));
  VariantObject* v = as_variant(o);
  v->type = type;
  std::memcpy(v->value, &value, sizeof value);
  return o;
}

void destroy_variant(Object* o, ClassRecord*) {
  VariantObject* v = as_variant(o);
  if (v->type == kVariantString) string_unlock(value_of<StringRecord*>(o));
  if (v->type == kVariantObject) unlock_object(value_of<Object*>(o));
  // With the type back at nil, the released pointer no longer counts as a held reference.
  v->type = kVariantNil;
}

[[noreturn]] void mismatch() { raise_builtin_exception(BuiltinException::TypeMismatch); }

// Runs during static initialisation; the comma expression drops the call's result and yields true.
// Variants get a destructor but no constructor, since make fills the fields.
const bool kLifecycleInstalled =
    (set_builtin_lifecycle(BuiltinClass::Variant, nullptr,
                           reinterpret_cast<Code>(&abi::Wrap<&destroy_variant>::call)),
     true);

}  // namespace

Object* new_builtin_instance(int id) {
  // Registration must come before builtin_class is asked for the record, so a variant can be made
  // before other code has registered the classes.
  if (!builtin_classes_registered()) register_builtin_classes();
  (void)kLifecycleInstalled;
  return create_instance(builtin_class(static_cast<BuiltinClass>(id)));
}

Object* variant_of_int(int32_t v) { return make(kVariantInteger, v); }
// Stored as a 4-byte 1 or 0, because the conversions read a boolean back as int32_t.
Object* variant_of_boolean(bool v) { return make(kVariantBoolean, int32_t{v ? 1 : 0}); }
Object* variant_of_double(double v) { return make(kVariantDouble, v); }
Object* variant_of_string(StringRecord* s) {
  // This reference belongs to the variant; the caller keeps its own.
  string_lock(s);
  return make(kVariantString, s);
}
Object* variant_of_object(Object* o) {
  lock_object(o);
  return make(kVariantObject, o);
}
Object* variant_nil() { return make(kVariantNil, int32_t{0}); }

int32_t variant_type(const Object* v) { return v ? as_variant(v)->type : 0; }

// No text is parsed: a string variant holding "12" raises, as do nil and object variants and a
// null reference (type 0).
int32_t variant_to_int(const Object* v) {
  switch (variant_type(v)) {
    case kVariantInteger: return value_of<int32_t>(v);
    case kVariantDouble: return numtext::fp_to_int(value_of<double>(v));
    case kVariantBoolean: return value_of<int32_t>(v) != 0 ? 1 : 0;
    default: mismatch();
  }
}

bool variant_to_boolean(const Object* v) {
  switch (variant_type(v)) {
    case kVariantInteger:
    case kVariantBoolean: return value_of<int32_t>(v) != 0;
    // NaN equals nothing, so it converts to true; 0.0 and -0.0 give false.
    case kVariantDouble: return !(value_of<double>(v) == 0.0);
    default: mismatch();
  }
}

double variant_to_double(const Object* v) {
  switch (variant_type(v)) {
    case kVariantInteger: return value_of<int32_t>(v);
    case kVariantDouble: return value_of<double>(v);
    case kVariantBoolean: return value_of<int32_t>(v) != 0 ? 1.0 : 0.0;
    default: mismatch();
  }
}

StringRecord* variant_to_string(const Object* v) {
  switch (variant_type(v)) {
    case kVariantInteger: return StringHandle::from_int(value_of<int32_t>(v)).detach();
    case kVariantDouble: return StringHandle::from(numtext::str(value_of<double>(v))).detach();
    case kVariantBoolean: return StringHandle::from(value_of<int32_t>(v) != 0 ? "True" : "False").detach();
    case kVariantString: {
      StringRecord* s = value_of<StringRecord*>(v);
      // The caller shares the stored record, so it needs a reference that outlives the variant.
      string_lock(s);
      return s;
    }
    default: mismatch();
  }
}

Object* variant_to_object(const Object* v) {
  // A null reference has type 0 and raises here, while an object variant that holds null passes
  // and returns null.
  if (variant_type(v) != kVariantObject) mismatch();
  Object* o = value_of<Object*>(v);
  lock_object(o);
  return o;
}

namespace entry {

Object* intToVariant(int32_t v) { return variant_of_int(v); }
Object* booleanToVariant(Bool32 v) { return variant_of_boolean(as_bool(v)); }
Object* doubleToVariant(double v) { return variant_of_double(v); }
Object* stringToVariant(StringRecord* s) { return variant_of_string(s); }
Object* objectToVariant(Object* o) { return variant_of_object(o); }
Object* getNilVariant() { return variant_nil(); }
int32_t VarType(Object* v) { return variant_type(v); }
bool IsNumeric(Object* v) {
  const int32_t t = variant_type(v);
  return t == kVariantInteger || t == kVariantDouble;
}
bool IsNull(Object* v) { return variant_type(v) == kVariantNil; }
int32_t variantToInt(Object* v) { return variant_to_int(v); }
bool variantToBoolean(Object* v) { return variant_to_boolean(v); }
double variantToDouble(Object* v) { return variant_to_double(v); }
StringRecord* variantToString(Object* v) { return variant_to_string(v); }
Object* variantToObject(Object* v) { return variant_to_object(v); }

}  // namespace entry
}  // namespace zq
