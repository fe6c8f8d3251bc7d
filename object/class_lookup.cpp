// Lookups on objects and classes.
//
// Invariants: see class_lookup.h.
#include "object/class_lookup.h"

#include "values/name_compare.h"

namespace zq {

// Answers membership, event and method code questions by walking from a class through super and
// scanning the lists of each record on the way. Name tests end in this function, which reads a
// null record as empty text, while classes, interfaces and events are matched by address.
// vtable_code differs: it indexes the table of the object's own class without a walk.
bool name_is(const StringRecord* a, std::string_view b) {
  return name_equal(std::string_view(record_text(a), record_length(a)), b);
}

bool names_equal(const StringRecord* a, const StringRecord* b) {
  return name_is(a, std::string_view(record_text(b), record_length(b)));
}

bool class_is_a(const ClassRecord* c, const ClassRecord* target) {
  for (; c; c = c->super) {
    if (c == target) return true;
  }
  return false;
}

bool class_implements(const ClassRecord* c, const ClassRecord* iface) {
  for (; c; c = c->super) {
    for (const InterfaceRecord* r = c->interfaces; r; r = r->next) {
      if (r->iface == iface) return true;
    }
  }
  return false;
}

bool class_casts_to(const ClassRecord* c, const ClassRecord* target) {
  if (!target) return false;
  // An interface never turns up in a super chain, so class_is_a could not find it.
  return target->is_interface ? class_implements(c, target) : class_is_a(c, target);
}

const HookRecord* find_event_handler(const ClassRecord* c, const EventRecord* e) {
  if (!e) return nullptr;
  const HookRecord* found = nullptr;
  for (; c; c = c->super) {
    for (const EventRecord* q = c->events; q; q = q->next) {
      // Events are checked before hooks, so hooks in the class that declares e are not considered
      // for it; only those of more derived classes are.
      if (q == e) return found;
      // A different event of the same name hides e from the classes below. If C extends B, B
      // extends A, and both A and B declare the name, a hook in C serves B's event and is dropped
      // here when A's is sought.
      if (names_equal(q->name, e->name)) found = nullptr;
    }
    for (const HookRecord* h = c->hooks; h; h = h->next) {
      if (names_equal(h->name, e->name)) found = h;
    }
  }
  return nullptr;
}

const HookRecord* find_event_handler(const Object* o, const EventRecord* e) {
  return o ? find_event_handler(o->cls, e) : nullptr;
}

const EventRecord* find_event_record(const ClassRecord* c, std::string_view name) {
  for (; c; c = c->super) {
    for (const EventRecord* q = c->events; q; q = q->next) {
      if (name_is(q->name, name)) return q;
    }
  }
  return nullptr;
}

Code find_hook_code(const Object* o, int32_t key) {
  if (!o) return nullptr;
  for (const ClassRecord* c = o->cls; c; c = c->super) {
    for (const HookRecord* h = c->hooks; h; h = h->next) {
      // The first match ends the walk, so a derived class's hook overrides one with the same key
      // in a super class.
      if (h->key == key) return h->code;
    }
  }
  return nullptr;
}

Code vtable_code(const Object* o, int32_t method_number) {
  const ClassRecord* c = o->cls;
  if (!c->method_table || method_number < 0 || method_number >= c->method_table_size) return nullptr;
  return c->method_table[method_number];
}

Code interface_vtable_code(const Object* o, int32_t method_number, const ClassRecord* iface) {
  if (!o || !iface) return nullptr;
  for (const ClassRecord* c = o->cls; c; c = c->super) {
    for (const InterfaceRecord* r = c->interfaces; r; r = r->next) {
      if (r->iface != iface) continue;
      // Interface methods count from 1: with two methods count is 3, numbers 1 and 2 give code,
      // and 0 reads the empty entry.
      if (!r->table || method_number < 0 || method_number >= r->count) return nullptr;
      return r->table[method_number];
    }
  }
  return nullptr;
}

}  // namespace zq
