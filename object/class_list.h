// The class list and the building of class records.
//
// Invariants:
// - Every class record, built-in, plugin or program, is in one list, newest
//   first, linked through next_class; records are never removed.
// - A class record starts as tag 3, instance size 24, reserved -1, every
//   other field zero or empty.
// - append_* keep declaration order; push_* insert at the head of a list.
// - Names stored in records hold one reference for the record, forever.
#pragma once
#include <cstdint>
#include <string_view>

#include "object/class_record.h"

namespace zq {

ClassRecord* class_list_head();
// Initialises a record in place (does not enter it).
void class_record_init(ClassRecord* c);
// Enters an initialised record at the head of the class list.
void class_list_enter(ClassRecord* c);
// A new program class record from the allocator, initialised and entered.
ClassRecord* new_class_record();

// A string record for a name that a class record keeps forever (null for "").
StringRecord* keep_name(std::string_view text);
// Takes a reference for a record to a borrowed string (may be null).
StringRecord* keep_record(StringRecord* borrowed);

PropertyRecord* append_property(ClassRecord* c);
MemberRecord* append_member(ClassRecord* c);
EventRecord* append_event(ClassRecord* c);
HookRecord* push_hook(ClassRecord* c, StringRecord* name, int32_t key, Code code);
MenuHandlerRecord* push_menu_handler(ClassRecord* c, StringRecord* name, Code code);
InterfaceRecord* push_interface(ClassRecord* c, ClassRecord* iface);

// Memory for a record that lives as long as the process (zeroed).
void* record_allocate(int32_t size);

}  // namespace zq
