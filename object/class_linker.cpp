// Class linking.
//
// Invariants: see class_linker.h. Interface tables come from the allocator,
// zeroed; an old table is given back before a new one is built.
#include "object/class_linker.h"

#include <cstring>

#include "base/allocator.h"
#include "object/class_list.h"
#include "object/class_lookup.h"

namespace zq {
namespace {
uint32_t g_generation = 0;

int32_t method_count(const ClassRecord* c) {
  int32_t n = 0;
  for (const MemberRecord* m = c->methods; m; m = m->next) ++n;
  return n;
}

const MemberRecord* find_member(const ClassRecord* c, const StringRecord* name) {
  for (; c; c = c->super) {
    for (const MemberRecord* m = c->methods; m; m = m->next) {
      if (names_equal(m->name, name)) return m;
    }
  }
  return nullptr;
}

// A member of a program class without a parameter description: the compiler
// has matched its signature already.
bool undescribed_program_member(const MemberRecord* m, bool builtin) {
  return !builtin && m->desc.params == nullptr && m->desc.param_count == 0;
}

// When either side is such a member only the name counts (an interface of
// the program met by an inherited built-in method, or a built-in interface
// met by a program method); otherwise counts and types must agree.
bool signatures_match(const MemberRecord* want, bool want_builtin, const MemberRecord* have, bool have_builtin) {
  if (undescribed_program_member(want, want_builtin) || undescribed_program_member(have, have_builtin)) return true;
  if (want->desc.param_count != have->desc.param_count) return false;
  for (int32_t i = 0; i < want->desc.param_count; ++i) {
    const void* a = want->desc.params ? want->desc.params[i].type : nullptr;
    const void* b = have->desc.params ? have->desc.params[i].type : nullptr;
    if (!same_type(a, b)) return false;
  }
  return true;
}

const ClassRecord* owner_of(const ClassRecord* c, const MemberRecord* m) {
  for (; c; c = c->super) {
    for (const MemberRecord* x = c->methods; x; x = x->next) {
      if (x == m) return c;
    }
  }
  return nullptr;
}

void drop_table(InterfaceRecord* r) {
  if (r->table) mem::release(r->table, r->count * 4);
  r->table = nullptr;
}

bool link_interface(ClassRecord* k, InterfaceRecord* r, std::vector<LinkFailure>& failures) {
  drop_table(r);
  const ClassRecord* iface = r->iface;
  if (!iface) return false;
  int32_t count = method_count(iface) + 1;
  auto* table = static_cast<Code*>(record_allocate(count * 4));
  int32_t i = 1;
  for (const MemberRecord* m = iface->methods; m; m = m->next, ++i) {
    const MemberRecord* found = find_member(k, m->name);
    const ClassRecord* owner = found ? owner_of(k, found) : nullptr;
    if (!found || !signatures_match(m, iface->builtin != 0, found, owner && owner->builtin)) {
      mem::release(table, count * 4);
      failures.push_back({k, iface, std::string(record_text(m->name), record_length(m->name))});
      return false;
    }
    table[i] = found->desc.code;
  }
  r->table = table;
  r->count = count;
  return true;
}

bool link_class(ClassRecord* k, std::vector<LinkFailure>& failures) {
  if (k->is_interface || k->link_stamp == g_generation) return true;
  k->link_stamp = g_generation;
  bool ok = true;
  for (InterfaceRecord* r = k->interfaces; r; r = r->next) {
    if (!link_interface(k, r, failures)) ok = false;
  }
  if (!ok) return false;
  if (!k->builtin && k->super && k->super->link_stamp != g_generation) {
    link_class(k->super, failures);
  }
  return true;
}
}  // namespace

bool same_type(const void* a, const void* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  const auto* ta = static_cast<const TypeRecord*>(a);
  const auto* tb = static_cast<const TypeRecord*>(b);
  return ta->kind == 1 && tb->kind == 1 && ta->a == tb->a && ta->b == tb->b;
}

uint32_t link_generation() { return g_generation; }

std::vector<LinkFailure> link_all_classes() {
  for (ClassRecord* c = class_list_head(); c; c = c->next_class) {
    int32_t n = 1;
    for (MemberRecord* m = c->methods; m; m = m->next) {
      if (c->is_interface) {
        m->desc.interface_number = n++;
        m->desc.flags |= kMemberOfInterface;
      } else {
        m->desc.interface_number = 0;
        m->desc.flags &= ~kMemberOfInterface;
      }
    }
  }
  ++g_generation;
  std::vector<LinkFailure> failures;
  for (ClassRecord* c = class_list_head(); c; c = c->next_class) link_class(c, failures);
  return failures;
}

}  // namespace zq
