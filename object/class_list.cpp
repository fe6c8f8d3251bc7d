// The class list and the building of class records.
//
// Invariants: see class_list.h. Records come from the small-block
// allocator, are zeroed before use and are never released.
#include "object/class_list.h"

#include <cstring>

#include "base/allocator.h"
#include "base/fatal.h"
#include "values/string_handle.h"

namespace zq {
namespace {
// Takes zeroed memory for class records and the records hanging from them, and threads each one
// into a singly linked list. A new class is initialised first and entered second, because
// initialising wipes its link. The append functions share one template that walks to the tail,
// while the push functions replace the head directly. The state shared by all classes is the list
// head below, which class_list_enter replaces.
ClassRecord* g_class_list = nullptr;

template <typename R>
R* append_to(R*& head) {
  R* r = static_cast<R*>(record_allocate(sizeof(R)));
  // Points at the pointer to fill, first the head and then each next field, so an empty list needs
  // no special case.
  R** link = &head;
  while (*link) link = &(*link)->next;
  *link = r;
  return r;
}
}  // namespace

void* record_allocate(int32_t size) {
  void* p = mem::allocate(size);
  if (!p) fatal_out_of_memory();
  std::memset(p, 0, static_cast<size_t>(size));
  return p;
}

ClassRecord* class_list_head() { return g_class_list; }

void class_record_init(ClassRecord* c) {
  // Also clears next_class, so running this on a record already entered would cut the older
  // classes off the list.
  std::memset(c, 0, sizeof(*c));
  c->tag = kClassTag;
  c->instance_size = 24;
  c->reserved = -1;
}

void class_list_enter(ClassRecord* c) {
  c->next_class = g_class_list;
  g_class_list = c;
}

ClassRecord* new_class_record() {
  auto* c = static_cast<ClassRecord*>(record_allocate(sizeof(ClassRecord)));
  class_record_init(c);
  class_list_enter(c);
  return c;
}

StringRecord* keep_name(std::string_view text) {
  if (text.empty()) return nullptr;
  return StringHandle::from(text).detach();
}

StringRecord* keep_record(StringRecord* borrowed) {
  string_lock(borrowed);
  return borrowed;
}

PropertyRecord* append_property(ClassRecord* c) { return append_to(c->properties); }
MemberRecord* append_member(ClassRecord* c) { return append_to(c->methods); }
EventRecord* append_event(ClassRecord* c) { return append_to(c->events); }

HookRecord* push_hook(ClassRecord* c, StringRecord* name, int32_t key, Code code) {
  auto* h = static_cast<HookRecord*>(record_allocate(sizeof(HookRecord)));
  // No reference is taken here; the one the record holds must come with the argument, as from
  // keep_name or keep_record.
  h->name = name;
  h->key = key;
  h->code = code;
  h->next = c->hooks;
  c->hooks = h;
  return h;
}

MenuHandlerRecord* push_menu_handler(ClassRecord* c, StringRecord* name, Code code) {
  auto* m = static_cast<MenuHandlerRecord*>(record_allocate(sizeof(MenuHandlerRecord)));
  m->name = name;
  m->code = code;
  m->next = c->menu_handlers;
  c->menu_handlers = m;
  return m;
}

InterfaceRecord* push_interface(ClassRecord* c, ClassRecord* iface) {
  auto* r = static_cast<InterfaceRecord*>(record_allocate(sizeof(InterfaceRecord)));
  r->iface = iface;
  r->next = c->interfaces;
  c->interfaces = r;
  return r;
}

}  // namespace zq
