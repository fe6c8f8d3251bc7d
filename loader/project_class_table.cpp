// The project class table.
//
// Invariants: see project_class_table.h. Class records built before an error
// stay in the class list (records are never freed) but the program class
// table is not set and the program does not run.
#include "loader/project_class_table.h"

#include <string>

#include "object/builtin_classes.h"
#include "object/class_list.h"
#include "object/class_lookup.h"

namespace zq {
namespace {
// Null until set_plugin_class_finder is called; until then a kind-1 name is looked up among the
// built-in classes alone, so the finder has to be set before the table is built.
PluginClassFinder g_plugin_finder = nullptr;

constexpr int32_t kMaxInstanceSize = 1 << 24;

// A built-in class wins over a plugin class of the same name. Null is an ordinary answer here: the
// caller stores it in the slot and goes on.
ClassRecord* find_named_class(StringRecord* name) {
  std::string_view n(record_text(name), record_length(name));
  if (n.empty()) return nullptr;
  if (ClassRecord* c = find_builtin_class(n)) return c;
  return g_plugin_finder ? g_plugin_finder(n) : nullptr;
}

Error entry_error(size_t i, const std::string& why) {
  return Error{"class entry " + std::to_string(i) + " " + why};
}

// Reads a kind-0 entry into a new class record; super is returned apart.
Result<int32_t> read_program_class(ImageReader& r, size_t i, std::vector<ClassRecord*>& slots) {
  // The reads follow the entry's layout, so their order is fixed. A failed reader gives zeros and
  // nulls, which is why one check after the whole run is enough before the values are judged.
  int32_t size = r.integer();
  StringRecord* name = r.string();
  int32_t super_index = r.integer();
  uint32_t has_init = r.word();
  const void* ctor = nullptr;
  const void* dtor = nullptr;
  // The two code words are present only when the flag is 1; reading them for a flag of 0 would
  // shift every later field by 8 bytes.
  if (has_init == 1) {
    ctor = r.code();
    dtor = r.code();
  }
  uint32_t iface_flag = r.word();
  if (!r.ok()) return Error{r.error()};
  int32_t n = static_cast<int32_t>(slots.size());
  if (size < 0 || size > kMaxInstanceSize) return entry_error(i, "has an impossible instance size");
  // -1 means no super class. An index may point forward to a class not built yet, so it is only
  // range-checked here and returned for the caller to link later.
  if (super_index < -1 || super_index >= n) return entry_error(i, "names a super class out of range");
  if (has_init > 1) return entry_error(i, "has a damaged initialiser flag");

  ClassRecord* c = new_class_record();
  slots[i] = c;
  c->name = keep_record(name);
  // Sizes below 24 are raised to 24: both 0 and 23 give 24, while 40 stays 40.
  c->instance_size = size < 24 ? 24 : size;
  c->constructor = ctor;
  c->destructor = dtor;
  c->is_interface = static_cast<uint8_t>(iface_flag & 0xFF);

  uint32_t k = r.count(4);
  for (uint32_t j = 0; j < k && r.ok(); ++j) {
    int32_t idx = r.integer();
    if (!r.ok()) break;
    if (idx < 0 || idx >= n) return entry_error(i, "names an interface out of range");
    // The interface's record is needed right now. A later entry's slot is still null and would be
    // mistaken for a name that was not found, so the order is enforced.
    if (static_cast<size_t>(idx) >= i) return entry_error(i, "implements an interface that comes after it");
    if (slots[idx]) push_interface(c, slots[idx]);
  }
  // An interface lists names only, 4 bytes each; a class lists a name and a code pointer, 8 bytes
  // each. The item size must match what the loop reads.
  uint32_t p = r.count(c->is_interface ? 4 : 8);
  for (uint32_t j = 0; j < p && r.ok(); ++j) {
    StringRecord* mname = r.string();
    const void* code = c->is_interface ? nullptr : r.code();
    if (!r.ok()) break;
    MemberRecord* m = append_member(c);
    m->name = keep_record(mname);
    m->desc.code = code;
  }
  uint32_t q = r.count(12);
  for (uint32_t j = 0; j < q && r.ok(); ++j) {
    StringRecord* ename = r.string();
    const void* code = r.code();
    int32_t key = r.integer();
    if (r.ok()) push_hook(c, keep_record(ename), key, code);
  }
  uint32_t rcount = r.count(8);
  for (uint32_t j = 0; j < rcount && r.ok(); ++j) {
    StringRecord* mname = r.string();
    const void* code = r.code();
    if (r.ok()) push_menu_handler(c, keep_record(mname), code);
  }
  uint32_t s = r.count(4);
  // Taken before the loop, because the loop moves the reader. The loop keeps none of the pointers;
  // it only checks each one, since the table is then used in place.
  uint32_t table = r.position();
  for (uint32_t j = 0; j < s && r.ok(); ++j) r.code();
  if (!r.ok()) return Error{r.error()};
  c->method_table_size = static_cast<int32_t>(s);
  c->method_table = s ? reinterpret_cast<Code*>(static_cast<uintptr_t>(table)) : nullptr;
  return super_index;
}

bool chain_loops(const ClassRecord* c, size_t limit) {
  size_t steps = 0;
  for (; c; c = c->super) {
    if (++steps > limit) return true;
  }
  return false;
}
}  // namespace

void set_plugin_class_finder(PluginClassFinder finder) { g_plugin_finder = finder; }

Result<ProjectTable> build_program_classes(const ProgramImage& image, uint32_t table_address) {
  ImageReader r(image, table_address, "the class table");
  uint32_t n = r.count(4);
  if (!r.ok()) return Error{r.error()};
  std::vector<uint32_t> entries(n);
  for (uint32_t i = 0; i < n; ++i) entries[i] = r.word();
  if (!r.ok()) return Error{r.error()};

  ProjectTable t;
  t.classes.assign(n, nullptr);
  // With all entry addresses read, the reader stands on the word after them, which is where the
  // object list starts.
  t.objects_address = r.position();
  std::vector<int32_t> supers(n, -1);
  std::vector<bool> is_program(n, false);

  for (uint32_t i = 0; i < n; ++i) {
    // Each entry gets its own reader, as entries are reached by address and need not lie one after
    // another.
    ImageReader e(image, entries[i], "class entry " + std::to_string(i));
    uint32_t kind = e.word();
    if (!e.ok()) return Error{e.error()};
    if (kind == 1) {
      StringRecord* name = e.string();
      if (!e.ok()) return Error{e.error()};
      t.classes[i] = find_named_class(name);
    } else if (kind == 0) {
      auto super = read_program_class(e, i, t.classes);
      if (!super) return Error{super.error()};
      supers[i] = super.value();
      is_program[i] = true;
    } else {
      return entry_error(i, "has an unknown kind " + std::to_string(kind));
    }
  }

  // Linking waits until all slots are filled, so a class may name a super class that comes later
  // in the table.
  for (uint32_t i = 0; i < n; ++i) {
    if (is_program[i] && supers[i] != -1) t.classes[i]->super = t.classes[supers[i]];
  }
  // A chain with more steps than this bound is taken for a cycle. The check must come before the
  // size pass below, whose walk along super would never end on a cycle.
  size_t limit = n + static_cast<size_t>(BuiltinClass::Count) + 1;
  for (uint32_t i = 0; i < n; ++i) {
    if (is_program[i] && chain_loops(t.classes[i], limit)) return entry_error(i, "is its own super class");
  }
  // Super classes first, so that every class is at least as big as its chain.
  for (uint32_t i = 0; i < n; ++i) {
    if (!is_program[i]) continue;
    std::vector<ClassRecord*> chain;
    for (ClassRecord* c = t.classes[i]; c; c = c->super) chain.push_back(c);
    // Walks from the root down, so a raised size carries on to the next class: sizes 40, 24, 24
    // from root to leaf become 40, 40, 40. Built-in records are left as they are.
    for (size_t j = chain.size(); j-- > 1;) {
      ClassRecord* sub = chain[j - 1];
      if (!sub->builtin && sub->instance_size < chain[j]->instance_size) sub->instance_size = chain[j]->instance_size;
    }
  }

  ClassRecord* application = builtin_class(BuiltinClass::Application);
  for (uint32_t i = 0; i < n; ++i) {
    // Later matches overwrite earlier ones, and -1 remains when no program class derives from
    // Application.
    if (is_program[i] && class_is_a(t.classes[i], application)) t.application_index = static_cast<int32_t>(i);
  }
  return t;
}

}  // namespace zq
