// Event calls and class tests of the window subsystem: see ui_objects.h.
#include "ui/ui_objects.h"

#include <vector>

#include "base/abi/boundary.h"
#include "base/abi/unwind.h"
#include "object/builtin_classes.h"
#include "object/class_lookup.h"
#include "object/object_lifecycle.h"

namespace zq::ui {

bool is_a(const Object* o, BuiltinClass c) { return o && class_is_a(o->cls, builtin_class(c)); }
bool is_control(const Object* o) { return is_a(o, BuiltinClass::Control); }
bool is_window(const Object* o) { return is_a(o, BuiltinClass::Window); }

// A hook record without code counts as no handler, the same test call_event makes before it calls.
bool has_event_handler(const Object* o, BuiltinClass declaring, const char* name) {
  if (!o) return false;
  const HookRecord* h = find_event_handler(o, builtin_event(declaring, name));
  return h && h->code;
}

bool call_event(Object* o, BuiltinClass declaring, const char* name, std::initializer_list<uint32_t> extra,
                uint32_t* result) {
  if (!o) return false;
  const HookRecord* h = find_event_handler(o, builtin_event(declaring, name));
  if (!h || !h->code) return false;
  // The object itself is the handler's first word and the extras follow in order, so one extra
  // gives two arguments.
  std::vector<uint32_t> args;
  args.reserve(extra.size() + 1);
  args.push_back(abi::word(o));
  args.insert(args.end(), extra.begin(), extra.end());
  // The object stays alive while its own handler runs, whatever it closes.
  lock_object(o);
  uint32_t r = 0;
  // There is at least one argument, the object. The default case passes exactly three, so callers
  // may give no more than two extras.
  switch (args.size()) {
    case 1: r = abi::call_compiled_deferred(h->code, {args[0]}); break;
    case 2: r = abi::call_compiled_deferred(h->code, {args[0], args[1]}); break;
    default: r = abi::call_compiled_deferred(h->code, {args[0], args[1], args[2]}); break;
  }
  unlock_object(o);
  // With no handler *result stays untouched, so callers set their own starting value.
  if (result) *result = r;
  return true;
}

bool call_event_bool(Object* o, BuiltinClass declaring, const char* name, std::initializer_list<uint32_t> extra) {
  uint32_t r = 0;
  // Only the low byte answers: a result of 0x100 reads as false, 0x101 as true.
  return call_event(o, declaring, name, extra, &r) && (r & 0xFF) != 0;
}

}  // namespace zq::ui
