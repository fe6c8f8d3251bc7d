// Raising the language's exceptions from inside the runtime: see exceptions.h.
#include "object/exceptions.h"

#include <atomic>
#include <utility>

#include "base/abi/unwind.h"
#include "base/fatal.h"
#include "base/raise.h"
#include "object/builtin_classes.h"
#include "object/class_lookup.h"
#include "object/object_lifecycle.h"
#include "object/program_classes.h"
#include "values/string_handle.h"

namespace zq {

namespace {

BuiltinClass class_of(BuiltinException kind) {
  switch (kind) {
    case BuiltinException::NilObject: return BuiltinClass::NilObjectException;
    case BuiltinException::IllegalCast: return BuiltinClass::IllegalCastException;
    case BuiltinException::StackOverflow: return BuiltinClass::StackOverflowException;
    case BuiltinException::TypeMismatch: return BuiltinClass::TypeMismatchException;
    case BuiltinException::OutOfBounds: return BuiltinClass::OutOfBoundsException;
    case BuiltinException::End: return BuiltinClass::EndException;
  }
  // A kind with none of the cases above becomes a RuntimeException, so the raise still has a class
  // to instantiate.
  return BuiltinClass::RuntimeException;
}

[[noreturn]] void raise_builtin(BuiltinException kind) { raise_new_exception(class_of(kind)); }

// The slot is emptied before the release: a destructor the release runs
// finds the slot already 0.
void release_string_slot(uint32_t* slot) {
  auto* s = reinterpret_cast<StringRecord*>(static_cast<uintptr_t>(std::exchange(*slot, 0u)));
  string_unlock(s);
}
void release_object_slot(uint32_t* slot) {
  auto* o = reinterpret_cast<Object*>(static_cast<uintptr_t>(std::exchange(*slot, 0u)));
  unlock_object(o);
}
bool is_instance(Object* e, uint32_t class_index) {
  ClassRecord* target = program_class(static_cast<int32_t>(class_index));
  // A nil object, or an index that yields no class record, matches no handler; both are tested
  // before e->cls is read.
  return e && target && class_is_a(e->cls, target);
}

[[noreturn]] void unhandled(Object* e) {
  // Compares the class itself, not its ancestry: an instance of a subclass of EndException does
  // not count as quitting.
  bool quitting = e && e->cls == builtin_class(BuiltinClass::EndException);
  end_by_unhandled_exception(exception_class_name(e), quitting);
}

}  // namespace

std::string exception_class_name(const Object* e) {
  for (const ClassRecord* c = e ? e->cls : nullptr; c; c = c->super) {
    // A class with a null or empty name is passed over for its super class; nil, or a chain
    // without any name, ends at the fixed text below.
    if (c->name && c->name->length > 0)
      return std::string(c->name->text(), static_cast<size_t>(c->name->length));
  }
  return "RuntimeException";
}

void raise_new_exception(BuiltinClass id) {
  // A raise may come before the built-in classes are registered, and the next line needs the class
  // record to create the instance.
  if (!builtin_classes_registered()) register_builtin_classes();
  throw abi::LanguageUnwind{create_instance(builtin_class(id))};
}

void raise_object(Object* e) {
  if (!e) raise_new_exception(BuiltinClass::NilObjectException);
  // The exception needs a reference of its own: frames that unwind may give up theirs while the
  // object is still in flight.
  lock_object(e);
  throw abi::LanguageUnwind{e};
}

void install_exception_runtime() {
  static std::atomic<bool> installed{false};
  // The exchange lets one caller through, so the hooks are set once; a later call returns at once.
  if (installed.exchange(true)) return;
  abi::set_exception_hooks(abi::ExceptionHooks{
      abi::WalkHooks{release_string_slot, release_object_slot, is_instance}, unlock_object, unhandled});
  set_builtin_raise(raise_builtin);
  abi::install_unwind_terminate_handler();
}

}  // namespace zq
