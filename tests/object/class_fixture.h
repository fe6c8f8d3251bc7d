// Hand-built class records for tests: program-style classes with members,
// events, hooks and interfaces, and a trace of constructor and destructor
// calls made through the boundary.
#pragma once
#include <string>
#include <vector>

#include "object/class_list.h"
#include "object/class_record.h"
#include "object/object.h"

namespace zq::testing {

inline ClassRecord* make_class(const char* name, ClassRecord* super = nullptr, int32_t size = 24) {
  ClassRecord* c = new_class_record();
  c->name = keep_name(name);
  c->super = super;
  c->instance_size = size;
  return c;
}

inline ClassRecord* make_interface(const char* name, std::vector<const char*> methods) {
  ClassRecord* c = make_class(name);
  c->is_interface = 1;
  for (const char* m : methods) append_member(c)->name = keep_name(m);
  return c;
}

inline MemberRecord* add_method(ClassRecord* c, const char* name, const void* code) {
  MemberRecord* m = append_member(c);
  m->name = keep_name(name);
  m->desc.code = code;
  return m;
}

inline EventRecord* add_event(ClassRecord* c, const char* name) {
  EventRecord* e = append_event(c);
  e->name = keep_name(name);
  return e;
}

inline HookRecord* add_hook(ClassRecord* c, const char* event, const void* code, int32_t key = 0) {
  return push_hook(c, keep_name(event), key, code);
}

}  // namespace zq::testing
