// Applying description pairs: see property_apply.h.
#include "ui/property_apply.h"

#include "base/abi/boundary.h"
#include "base/abi/unwind.h"
#include "object/class_lookup.h"
#include "object/intrinsic_types.h"
#include "ui/ui_services.h"
#include "ui/window_description.h"
#include "values/string_handle.h"

namespace zq::ui {
namespace {
// Sets one property of an object from its text form. The lookup climbs from the object's own class
// through its superclasses and stops at the first match, so a subclass property hides an inherited
// one even if it has no setter. apply_pair then converts the text by the property's type and calls
// the setter; a pair it cannot resolve or convert leaves the object untouched.
const PropertyRecord* find_property(const ClassRecord* c, std::string_view name) {
  for (; c; c = c->super) {
    for (const PropertyRecord* p = c->properties; p; p = p->next) {
      if (name_is(p->name, name)) return p;
    }
  }
  return nullptr;
}
}  // namespace

void apply_pair(Object* o, std::string_view name, std::string_view value) {
  if (!o) return;
  const PropertyRecord* p = find_property(o->cls, name);
  if (!p || !p->setter || !p->type) return;
  uint32_t param = static_cast<uint32_t>(p->parameter);
  // The type pointer leads to either a class or an intrinsic type, so its first word is tested
  // before the cast below.
  if (*static_cast<const uint32_t*>(p->type) == kClassTag) {
    int32_t n = digits_parse(value);
    // Without a project_object service the setter still runs, with null.
    Object* v = (n != 0 && ui_services().project_object) ? ui_services().project_object(n) : nullptr;
    abi::call_compiled_deferred(p->setter, {abi::word(o), param, abi::word(v)});
    return;
  }
  const auto* t = static_cast<const IntrinsicType*>(p->type);
  if (t->kind != 0) return;
  uint32_t converted;
  if (t == intrinsic_type(Intrinsic::Integer) || t == intrinsic_type(Intrinsic::Color)) {
    converted = static_cast<uint32_t>(digits_parse(value));
  } else if (t == intrinsic_type(Intrinsic::Boolean)) {
    converted = boolean_text(value) ? 1 : 0;
  } else if (t->from_text) {
    StringHandle text = StringHandle::from(value);
    converted = t->from_text(text.get());
  } else {
    return;
  }
  abi::call_compiled_deferred(p->setter, {abi::word(o), param, converted});
  if (t->release) t->release(converted);
}

}  // namespace zq::ui
