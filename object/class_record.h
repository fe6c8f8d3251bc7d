// The class record and the records hanging from it.
//
// Invariants:
// - Every record here has the exact layout that program classes, built-in
//   classes and plugin classes share (class record 104 bytes); offsets are
//   pinned below.
// - Records are never freed: class records, their lists and the names they
//   hold live for the whole process (each name string record holds one
//   reference owned by its record).
// - Lists are singly linked through `next`. Methods, properties and events
//   keep declaration order; hooks, menu handlers and interfaces of program
//   classes are built by insertion at the head.
// - Interface method tables have count = methods + 1 entries, entry 0 empty;
//   a table is either complete or absent (null), never half filled.
#pragma once
#include <cstddef>
#include <cstdint>

#include "values/string_record.h"

namespace zq {

using Code = const void*;

struct ClassRecord;

// A parameter type: intrinsic type description, class record, or a record of
// kind 1 compared by value.
struct TypeRecord {
  int32_t kind;
  uint32_t a;
  uint32_t b;
};
static_assert(sizeof(TypeRecord) == 12);

// One entry of a method's parameter list (seven words).
struct ParamEntry {
  const char* name;
  const void* type;  // TypeRecord-shaped: intrinsic type or class record
  uint32_t zero[5];
};
static_assert(sizeof(ParamEntry) == 28);
static_assert(offsetof(ParamEntry, type) == 4);

// The 96-byte method description, copied into each member record.
struct MethodDescription {
  const char* name;
  const void* result_type;
  const ParamEntry* params;
  int32_t param_count;
  Code code;
  uint32_t flags;             // bit value 8: a method of an interface
  int32_t interface_number;   // 1-based within an interface, else 0
  uint8_t opaque[68];
};
static_assert(sizeof(MethodDescription) == 96);
static_assert(offsetof(MethodDescription, result_type) == 4);
static_assert(offsetof(MethodDescription, params) == 8);
static_assert(offsetof(MethodDescription, param_count) == 12);
static_assert(offsetof(MethodDescription, code) == 16);
constexpr uint32_t kMemberOfInterface = 8;

struct MemberRecord {
  MemberRecord* next;
  StringRecord* name;
  MethodDescription desc;
};
static_assert(sizeof(MemberRecord) == 104);
static_assert(offsetof(MemberRecord, name) == 4);
static_assert(offsetof(MemberRecord, desc) == 8);

struct PropertyRecord {
  PropertyRecord* next;
  StringRecord* name;
  const void* type;
  uint32_t flags;
  Code getter;
  Code setter;
  int32_t parameter;
};
static_assert(sizeof(PropertyRecord) == 28);
static_assert(offsetof(PropertyRecord, type) == 8);
static_assert(offsetof(PropertyRecord, getter) == 16);
static_assert(offsetof(PropertyRecord, setter) == 20);
static_assert(offsetof(PropertyRecord, parameter) == 24);

struct EventRecord {
  EventRecord* next;
  StringRecord* name;
  StringRecord* params;
  StringRecord* result;
  uint32_t zero[4];
};
static_assert(sizeof(EventRecord) == 32);
static_assert(offsetof(EventRecord, params) == 8);
static_assert(offsetof(EventRecord, result) == 12);

struct HookRecord {
  HookRecord* next;
  StringRecord* name;
  int32_t key;
  Code code;
};
static_assert(sizeof(HookRecord) == 16);
static_assert(offsetof(HookRecord, key) == 8);
static_assert(offsetof(HookRecord, code) == 12);

struct MenuHandlerRecord {
  MenuHandlerRecord* next;
  StringRecord* name;
  Code code;
};
static_assert(sizeof(MenuHandlerRecord) == 12);
static_assert(offsetof(MenuHandlerRecord, code) == 8);

struct InterfaceRecord {
  InterfaceRecord* next;
  ClassRecord* iface;
  Code* table;   // null, or `count` entries with entry 0 empty
  int32_t count;
};
static_assert(sizeof(InterfaceRecord) == 16);
static_assert(offsetof(InterfaceRecord, iface) == 4);
static_assert(offsetof(InterfaceRecord, table) == 8);
static_assert(offsetof(InterfaceRecord, count) == 12);

constexpr uint32_t kClassTag = 3;

struct ClassRecord {
  uint32_t tag;
  ClassRecord* super;
  Code* method_table;
  uint32_t link_stamp;
  int32_t method_table_size;
  StringRecord* name;
  StringRecord* second_name;
  uint8_t builtin;
  uint8_t second_flag;
  uint8_t pad0[2];
  ClassRecord* next_class;
  int32_t instance_size;
  uint32_t zero1[3];
  int32_t reserved;
  uint32_t zero2;
  PropertyRecord* properties;
  MemberRecord* methods;
  EventRecord* events;
  HookRecord* hooks;
  MenuHandlerRecord* menu_handlers;
  InterfaceRecord* interfaces;
  uint8_t is_interface;
  uint8_t pad1[3];
  Code constructor;
  Code destructor;
  uint8_t plugin_flags[2];
  uint8_t pad2[2];
  uint32_t zero3;
};
static_assert(sizeof(ClassRecord) == 104, "class records are 104 bytes");
static_assert(offsetof(ClassRecord, super) == 4);
static_assert(offsetof(ClassRecord, method_table) == 8);
static_assert(offsetof(ClassRecord, link_stamp) == 12);
static_assert(offsetof(ClassRecord, method_table_size) == 16);
static_assert(offsetof(ClassRecord, name) == 20);
static_assert(offsetof(ClassRecord, second_name) == 24);
static_assert(offsetof(ClassRecord, builtin) == 28);
static_assert(offsetof(ClassRecord, second_flag) == 29);
static_assert(offsetof(ClassRecord, next_class) == 32);
static_assert(offsetof(ClassRecord, instance_size) == 36);
static_assert(offsetof(ClassRecord, reserved) == 52);
static_assert(offsetof(ClassRecord, properties) == 60);
static_assert(offsetof(ClassRecord, methods) == 64);
static_assert(offsetof(ClassRecord, events) == 68);
static_assert(offsetof(ClassRecord, hooks) == 72);
static_assert(offsetof(ClassRecord, menu_handlers) == 76);
static_assert(offsetof(ClassRecord, interfaces) == 80);
static_assert(offsetof(ClassRecord, is_interface) == 84);
static_assert(offsetof(ClassRecord, constructor) == 88);
static_assert(offsetof(ClassRecord, destructor) == 92);
static_assert(offsetof(ClassRecord, plugin_flags) == 96);

// Name of a string record as a view (empty for null).
inline const char* record_text(const StringRecord* s) { return s ? s->text() : ""; }
inline size_t record_length(const StringRecord* s) { return s ? static_cast<size_t>(s->length) : 0; }

}  // namespace zq
