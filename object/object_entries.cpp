// Entry routines of the object runtime: creation, counting, membership,
// casts, method tables and program event handlers.
//
// Invariants:
// - Arguments are borrowed; an object result carries one reference for the
//   caller.
// - Class indexes name slots of the program class table; an index outside it
//   or an empty slot is never dereferenced.
// - Exceptions are raised only by RuntimeNilObject and RuntimeCheckCast
//   (and RuntimeNewObject for a class that does not exist).
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "base/abi/unwind.h"
#include "object/exceptions.h"
#include "object/class_lookup.h"
#include "base/fatal.h"
#include "base/raise.h"
#include "object/object_lifecycle.h"
#include "object/program_classes.h"

namespace zq::entry {

Object* RuntimeNewObject(int32_t index) {
  ClassRecord* c = program_class(index);
  if (!c) raise_builtin_exception(BuiltinException::NilObject);
  return create_instance(c);
}

void RuntimeLockObject(Object* o) { lock_object(o); }

void RuntimeUnlockObject(Object* o) { unlock_object(o); }

// The raising entries are never inlined (see exception_entries.cpp).
__attribute__((noinline)) void RuntimeNilObject() {
  abi::raise_from_entry_body(new_builtin_exception(BuiltinClass::NilObjectException));
}

bool RuntimeObjectIsa(Object* o, int32_t index) {
  ClassRecord* target = program_class(index);
  return o && target && class_is_a(o->cls, target);
}

__attribute__((noinline)) void RuntimeCheckCast(Object* o, int32_t index) {
  if (!o) return;
  if (class_casts_to(o->cls, program_class(index))) return;
  abi::raise_from_entry_body(new_builtin_exception(BuiltinClass::IllegalCastException));
}

void* RuntimeFindHookCode(Object* o, int32_t key) {
  return const_cast<void*>(find_hook_code(o, key));
}

void* FindVTableCode(Object* o, int32_t method_number) {
  if (!o) raise_builtin_exception(BuiltinException::NilObject);
  return const_cast<void*>(vtable_code(o, method_number));
}

void* FindInterfaceVTableCode(Object* o, int32_t method_number, int32_t interface_index) {
  return const_cast<void*>(interface_vtable_code(o, method_number, program_class(interface_index)));
}

}  // namespace zq::entry
