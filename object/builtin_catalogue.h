// The shapes of the static description tables from which the built-in
// class records are filled at registration.
//
// Invariants:
// - One ClassDesc per BuiltinClass, in registration order (kClassDescs).
// - A TypeRef names an intrinsic type, a built-in class, or nothing.
// - An AccessorRef names an entry routine, a generic field accessor of a
//   width, an internal routine, or nothing.
// - EventDesc::record is filled with the event record built from it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "object/builtin_class_ids.h"
#include "object/class_record.h"

namespace zq {

enum class Intrinsic : int32_t { String, Integer, Boolean, Single, Double, Form, Color, Count };

namespace catalogue {

enum class TypeKind : uint8_t { None, Intrinsic, Class };
struct TypeRef {
  TypeKind kind;
  int32_t index;
};
constexpr TypeRef kNoType{TypeKind::None, 0};
constexpr TypeRef intrinsic(Intrinsic i) { return {TypeKind::Intrinsic, static_cast<int32_t>(i)}; }
constexpr TypeRef klass(BuiltinClass c) { return {TypeKind::Class, static_cast<int32_t>(c)}; }

enum class AccessorKind : uint8_t { None, Entry, Field, Internal };
struct AccessorRef {
  AccessorKind kind;
  int32_t width;       // Field: 8, 16 or 32
  const char* entry;   // Entry: the entry-table name
};
constexpr AccessorRef acc_none() { return {AccessorKind::None, 0, nullptr}; }
constexpr AccessorRef acc_entry(const char* name) { return {AccessorKind::Entry, 0, name}; }
constexpr AccessorRef acc_field(int32_t width) { return {AccessorKind::Field, width, nullptr}; }
constexpr AccessorRef acc_internal() { return {AccessorKind::Internal, 0, nullptr}; }

// Three 10-bit field positions: the control's own field and the field in
// each of the two kinds of pane.
constexpr int32_t pane_fields(int32_t object_field, int32_t pane_a, int32_t pane_b) {
  return object_field | (pane_a << 10) | (pane_b << 20);
}

struct PropertyDesc {
  const char* name;
  TypeRef type;
  AccessorRef getter;
  AccessorRef setter;
  int32_t parameter;
  uint32_t flags;
};

struct ParamDesc {
  const char* name;
  TypeRef type;
};

struct MethodDesc {
  const char* name;
  const ParamDesc* params;
  int32_t param_count;
  TypeRef result;
  AccessorRef routine;  // None for the methods of an interface
};

struct EventDesc {
  const char* name;
  const char* params;
  const char* result;
  int32_t event_id;
  uint32_t flags;
  EventRecord* record;
};

enum class HookKind : uint8_t { CreatePane, QuitEnableMenu, QuitAction };
struct HookDesc {
  const char* event;
  HookKind kind;
};

struct ClassDesc {
  BuiltinClass id;
  const char* name;
  const char* second_name;
  BuiltinClass super;
  int32_t instance_size;
  bool second_flag;
  bool has_constructor;
  bool has_destructor;
  bool is_interface;
  bool indexed;
  const PropertyDesc* props;
  int32_t prop_count;
  const MethodDesc* methods;
  int32_t method_count;
  EventDesc* events;
  int32_t event_count;
  const BuiltinClass* interfaces;
  int32_t interface_count;
  const HookDesc* hooks;
  int32_t hook_count;
};

extern ClassDesc kClassDescs[];

}  // namespace catalogue
}  // namespace zq
