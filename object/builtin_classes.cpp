// The built-in classes: static records, registration and the name index.
//
// Invariants: see builtin_classes.h. Built-in lists are built in table
// order; event descriptions get their records; built-in hooks have key 0.
// A method routine bound after linking relinks, so interface tables never
// keep the routine it replaced.
#include "object/builtin_classes.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/abi/boundary.h"
#include "loader/entry_table.h"
#include "base/exit_status.h"
#include "object/builtin_catalogue.h"
#include "object/builtin_layout.h"
#include "object/class_linker.h"
#include "object/class_list.h"
#include "object/class_lookup.h"
#include "object/field_access.h"
#include "object/intrinsic_types.h"
#include "object/pane_hooks.h"
#include "base/app_message.h"
#include "platform/win32.h"
#include "values/named_table.h"

namespace zq {
namespace {
using namespace catalogue;

// Holds the fixed array of built-in class records and fills it from the catalogue. Before main the
// records are only blanked and put in the class list; register_builtin_classes then runs
// fill_record once for each table entry and afterwards replays the bindings that waited in
// pending(). Type, superclass and interface references become addresses into g_records, so they
// can point at records filled later. Routines installed by other code go straight into the records
// once g_registered is set, and otherwise wait in pending() or g_lifecycle. Lookups by class name
// use name_index(), which fill_record populates.
constexpr int32_t kCount = static_cast<int32_t>(BuiltinClass::Count);
ClassRecord g_records[kCount];
bool g_registered = false;
// While this is null, zq_quit_action does no more than run the item's own handler.
void (*g_quit_requester)() = nullptr;

// Constructor and destructor codes are kept outside the records, so a pair set before registration
// is still there when fill_record copies it in.
struct Lifecycle {
  Code ctor = nullptr;
  Code dtor = nullptr;
  bool set = false;
};
Lifecycle g_lifecycle[kCount];

// One bind_internal_routine call made before registration. The member name is an owned string
// because the caller's string_view need not outlive the call.
struct PendingBinding {
  BuiltinClass id;
  std::string member;
  MemberPart part;
  Code code;
};
// A function-local static is built on first use, so a binding made from another file's static
// initialiser still finds a constructed vector.
std::vector<PendingBinding>& pending() {
  static std::vector<PendingBinding> p;
  return p;
}

NamedTable<ClassRecord*>& name_index() {
  static NamedTable<ClassRecord*> t;
  return t;
}

// Entered in the class list before main, as empty records.
struct StaticInit {
  StaticInit() {
    for (auto& r : g_records) {
      class_record_init(&r);
      r.builtin = 1;
      class_list_enter(&r);
    }
  }
} g_static_init;

// The address of this trap doubles as a marker: apply_binding compares a method's code with it to
// tell whether the method is still unbound.
extern "C" void zq_internal_routine_missing() {
  fatal_app_exit("A routine of the runtime that this program uses is not available.", kExitMissingRoutine);
}

extern "C" void zq_quit_enable_menu(Object* item) {
  if (item) field_write<uint8_t>(item, layout::MenuItem::kEnabled, 1);
}

// The requester runs when the item has no Action handler or the handler returns false; a handler
// that returns true stops the quit. The result is 1 either way.
extern "C" uint32_t zq_quit_action(Object* item) {
  const EventRecord* own = builtin_event(BuiltinClass::QuitMenuItem, "Action");
  const HookRecord* h = find_event_handler(item, own);
  bool handled = h && abi::call_compiled_bool(h->code, {abi::word(item)});
  if (!handled && g_quit_requester) g_quit_requester();
  return 1;
}

// A class reference yields the record's address even before that record is filled, so classes may
// refer to each other in any table order. TypeKind::None gives null.
const void* type_of(TypeRef t) {
  switch (t.kind) {
    case TypeKind::Intrinsic: return intrinsic_type(static_cast<Intrinsic>(t.index));
    case TypeKind::Class: return &g_records[t.index];
    default: return nullptr;
  }
}

Code field_getter(int32_t width) {
  switch (width) {
    case 8: return reinterpret_cast<Code>(&zq_field8_get);
    case 16: return reinterpret_cast<Code>(&zq_field16_get);
    default: return reinterpret_cast<Code>(&zq_field32_get);
  }
}
Code field_setter(int32_t width) {
  switch (width) {
    case 8: return reinterpret_cast<Code>(&zq_field8_set);
    case 16: return reinterpret_cast<Code>(&zq_field16_set);
    default: return reinterpret_cast<Code>(&zq_field32_set);
  }
}

// An entry name missing from the table yields the trap instead of null, so the program ends only
// if that routine is called. Kind None gives null. The getter flag matters only for Field.
Code routine_of(const AccessorRef& a, bool getter) {
  switch (a.kind) {
    case AccessorKind::Entry: {
      void* r = find_entry_linear(a.entry);
      return r ? r : reinterpret_cast<Code>(&zq_internal_routine_missing);
    }
    case AccessorKind::Field: return getter ? field_getter(a.width) : field_setter(a.width);
    case AccessorKind::Internal: return reinterpret_cast<Code>(&zq_internal_routine_missing);
    default: return nullptr;
  }
}

Code hook_code(HookKind k) {
  switch (k) {
    case HookKind::CreatePane: return reinterpret_cast<Code>(&zq_create_pane_handler);
    case HookKind::QuitEnableMenu: return reinterpret_cast<Code>(&zq_quit_enable_menu);
    case HookKind::QuitAction: return reinterpret_cast<Code>(&zq_quit_action);
  }
  return nullptr;
}

// Members are appended to the record's lists, so a second run on the same record would duplicate
// them; the g_registered test in register_builtin_classes prevents that.
void fill_record(const ClassDesc& s) {
  ClassRecord* c = &g_records[static_cast<int32_t>(s.id)];
  c->tag = kClassTag;
  c->name = keep_name(s.name);
  c->second_name = keep_name(s.second_name);
  c->builtin = 1;
  c->second_flag = s.second_flag ? 1 : 0;
  c->instance_size = s.instance_size;
  c->super = s.super == BuiltinClass::None ? nullptr : &g_records[static_cast<int32_t>(s.super)];
  c->is_interface = s.is_interface ? 1 : 0;
  const Lifecycle& lc = g_lifecycle[static_cast<int32_t>(s.id)];
  c->constructor = lc.ctor;
  c->destructor = lc.dtor;

  for (int32_t i = 0; i < s.prop_count; ++i) {
    const PropertyDesc& p = s.props[i];
    PropertyRecord* r = append_property(c);
    r->name = keep_name(p.name);
    r->type = type_of(p.type);
    r->flags = p.flags;
    r->getter = routine_of(p.getter, true);
    r->setter = routine_of(p.setter, false);
    r->parameter = p.parameter;
  }
  for (int32_t i = 0; i < s.method_count; ++i) {
    const MethodDesc& m = s.methods[i];
    MemberRecord* r = append_member(c);
    r->name = keep_name(m.name);
    r->desc.name = m.name;
    r->desc.result_type = type_of(m.result);
    if (m.param_count > 0) {
      auto* params = static_cast<ParamEntry*>(record_allocate(m.param_count * static_cast<int32_t>(sizeof(ParamEntry))));
      for (int32_t j = 0; j < m.param_count; ++j) {
        params[j].name = m.params[j].name;
        params[j].type = type_of(m.params[j].type);
      }
      r->desc.params = params;
    }
    r->desc.param_count = m.param_count;
    r->desc.code = routine_of(m.routine, false);
  }
  for (int32_t i = 0; i < s.event_count; ++i) {
    EventDesc& e = s.events[i];
    EventRecord* r = append_event(c);
    r->name = keep_name(e.name);
    r->params = keep_name(e.params);
    r->result = keep_name(e.result);
    // Written back into the catalogue entry, which is why the events pointer in ClassDesc is not
    // const.
    e.record = r;
  }
  // hook_tail addresses the link to fill next: first the list head, then the next field of the
  // hook just added. This keeps table order without walking the list.
  HookRecord** hook_tail = &c->hooks;
  for (int32_t i = 0; i < s.hook_count; ++i) {
    auto* h = static_cast<HookRecord*>(record_allocate(sizeof(HookRecord)));
    h->name = keep_name(s.hooks[i].event);
    h->key = 0;
    h->code = hook_code(s.hooks[i].kind);
    *hook_tail = h;
    hook_tail = &h->next;
  }
  for (int32_t i = s.interface_count - 1; i >= 0; --i) {
    push_interface(c, &g_records[static_cast<int32_t>(s.interfaces[i])]);
  }
  // Classes with an empty name stay out of the index. An indexed entry needs a non-null name,
  // since its first character is read here.
  if (s.indexed && s.name[0]) name_index().insert(s.name, c);
}

MemberRecord* find_own_member(ClassRecord* c, std::string_view name) {
  for (MemberRecord* m = c->methods; m; m = m->next) {
    if (name_is(m->name, name)) return m;
  }
  return nullptr;
}
PropertyRecord* find_own_property(ClassRecord* c, std::string_view name) {
  for (PropertyRecord* p = c->properties; p; p = p->next) {
    if (name_is(p->name, name)) return p;
  }
  return nullptr;
}

// A method binding goes to every overload of that name still on the trap. With two unbound
// overloads, one call sets both; a second call finds no trap left and replaces only the first in
// the list.
bool apply_binding(BuiltinClass id, std::string_view member, MemberPart part, Code code) {
  ClassRecord* c = &g_records[static_cast<int32_t>(id)];
  if (part == MemberPart::Method) {
    bool any = false;
    for (MemberRecord* m = c->methods; m; m = m->next) {
      if (name_is(m->name, member) && m->desc.code == reinterpret_cast<Code>(&zq_internal_routine_missing)) {
        m->desc.code = code;
        any = true;
      }
    }
    if (!any) {
      if (MemberRecord* m = find_own_member(c, member)) {
        m->desc.code = code;
        any = true;
      }
    }
    return any;
  }
  PropertyRecord* p = find_own_property(c, member);
  if (!p) return false;
  (part == MemberPart::Getter ? p->getter : p->setter) = code;
  return true;
}
}  // namespace

ClassRecord* builtin_class(BuiltinClass id) {
  int32_t i = static_cast<int32_t>(id);
  return (i >= 0 && i < kCount) ? &g_records[i] : nullptr;
}

bool builtin_classes_registered() { return g_registered; }

// Bindings are replayed only after all records are filled, because apply_binding searches member
// lists that do not exist earlier.
void register_builtin_classes() {
  if (g_registered) return;
  for (int32_t i = 0; i < kCount; ++i) fill_record(kClassDescs[i]);
  g_registered = true;
  for (const auto& b : pending()) apply_binding(b.id, b.member, b.part, b.code);
  pending().clear();
}

ClassRecord* find_builtin_class(std::string_view name) {
  ClassRecord* const* r = name_index().find(name);
  return r ? *r : nullptr;
}

// Searches the class's own events and not its superclass's. The event list is empty before
// registration, so the result is null until then.
const EventRecord* builtin_event(BuiltinClass id, std::string_view name) {
  ClassRecord* c = builtin_class(id);
  if (!c) return nullptr;
  for (const EventRecord* e = c->events; e; e = e->next) {
    if (name_is(e->name, name)) return e;
  }
  return nullptr;
}

bool bind_internal_routine(BuiltinClass id, std::string_view member, MemberPart part, Code code) {
  if (!builtin_class(id)) return false;
  if (g_registered) {
    if (!apply_binding(id, member, part, code)) return false;
    // Interface tables copy method codes when classes are linked: rebuild
    // them so that a routine installed after linking is reached through them.
    if (part == MemberPart::Method && link_generation() > 0) link_all_classes();
    return true;
  }
  pending().push_back({id, std::string(member), part, code});
  return true;
}

// Both codes are replaced together, so a caller changing one must pass the other again. An id out
// of range is ignored.
void set_builtin_lifecycle(BuiltinClass id, Code constructor, Code destructor) {
  int32_t i = static_cast<int32_t>(id);
  if (i < 0 || i >= kCount) return;
  g_lifecycle[i] = {constructor, destructor, true};
  if (g_registered) {
    g_records[i].constructor = constructor;
    g_records[i].destructor = destructor;
  }
}

void set_quit_requester(void (*request)()) { g_quit_requester = request; }

}  // namespace zq
