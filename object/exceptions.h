// Raising the language's exceptions from inside the runtime.
//
// Invariants:
// - A raise never returns. It adds the reference the exception travels with
//   (a new built-in exception travels with its creation reference) and
//   throws it as a LanguageUnwind: C++ frames unwind up to the nearest entry
//   routine, and from there the walk over the compiled frames finds the
//   handler (base/abi/unwind.h).
// - Raising nil raises a new NilObjectException instead.
// - install_exception_runtime (idempotent) connects the walk and the
//   built-in raise of base/raise.h to this floor: the program class table
//   for handler classes, object and string releases for the tables' slots,
//   and the unhandled end (message unless the class is EndException itself,
//   exit list, process end).
#pragma once
#include <string>

#include "object/builtin_class_ids.h"
#include "object/object.h"

namespace zq {

[[noreturn]] void raise_object(Object* e);  // e borrowed
[[noreturn]] void raise_new_exception(BuiltinClass id);
void install_exception_runtime();

// The class name the unhandled-exception message shows: the object's class,
// or its nearest named super class.
std::string exception_class_name(const Object* e);

}  // namespace zq
