// The built-in classes: their static class records, their registration and
// the class name index.
//
// Invariants:
// - Every built-in class has one static record, initialised and entered in
//   the class list before main runs; registration (once) fills it from the
//   catalogue and enters the named, indexed classes into the class name
//   index. A later registration under the same name replaces the earlier.
// - Internal routines, constructors and destructors of built-in classes are
//   installed by their subsystems through bind_internal_routine and
//   set_builtin_lifecycle, before or after registration; until then an
//   internal routine is a trap that ends the program with a message. A
//   method bound after the classes were linked reaches the interface method
//   tables too (they are rebuilt).
#pragma once
#include <string_view>

#include "object/builtin_class_ids.h"
#include "object/class_record.h"

namespace zq {

ClassRecord* builtin_class(BuiltinClass id);
// Fills the built-in class records and the class name index (idempotent).
void register_builtin_classes();
bool builtin_classes_registered();
// Lookup in the class name index (case-insensitive); null when absent.
ClassRecord* find_builtin_class(std::string_view name);
// The event record a built-in class declares under that name, or null.
const EventRecord* builtin_event(BuiltinClass id, std::string_view name);

// Binds an internal routine of a built-in class: a method, or the getter or
// setter of a property, by name. Returns false when the class has no such
// member.
enum class MemberPart { Method, Getter, Setter };
bool bind_internal_routine(BuiltinClass id, std::string_view member, MemberPart part, Code code);
void set_builtin_lifecycle(BuiltinClass id, Code constructor, Code destructor);

// The application's quit request (the event loop installs it).
void set_quit_requester(void (*request)());

}  // namespace zq
