// Lookups on objects and classes: membership, casts, method tables,
// interface tables and event handlers.
//
// Invariants:
// - Class chains are walked most derived first through `super`; interfaces
//   are never in a chain, only in interface records.
// - Event handlers of built-in events are found by name (case-insensitive)
//   against the hook records of the chain, up to the class that declares the
//   event; handlers of program events by key.
// - No lookup allocates or changes anything.
#pragma once
#include <cstdint>
#include <string_view>

#include "object/class_record.h"
#include "object/object.h"

namespace zq {

bool class_is_a(const ClassRecord* c, const ClassRecord* target);
// True when a class of c's chain lists `iface` among its interfaces.
bool class_implements(const ClassRecord* c, const ClassRecord* iface);
// Membership as a cast sees it: interfaces through interface records,
// classes through the chain.
bool class_casts_to(const ClassRecord* c, const ClassRecord* target);

// The hook that handles event `e` for objects of class c, or null.
const HookRecord* find_event_handler(const ClassRecord* c, const EventRecord* e);
const HookRecord* find_event_handler(const Object* o, const EventRecord* e);
// The event record `name` that class c or a super class declares (the most
// derived declaration), or null.
const EventRecord* find_event_record(const ClassRecord* c, std::string_view name);
// The handler of a program event by key; 0 when none.
Code find_hook_code(const Object* o, int32_t key);

Code vtable_code(const Object* o, int32_t method_number);
Code interface_vtable_code(const Object* o, int32_t method_number, const ClassRecord* iface);

bool names_equal(const StringRecord* a, const StringRecord* b);
bool name_is(const StringRecord* a, std::string_view b);

}  // namespace zq
