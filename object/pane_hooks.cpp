// Pane hooks.
//
// Invariants: see pane_hooks.h. At most a few dozen makers: a small vector.
#include "object/pane_hooks.h"

#include <utility>
#include <vector>

#include "object/builtin_classes.h"
#include "object/class_lookup.h"

namespace zq {
namespace {
// Maps built-in classes to pane routines and holds one redraw routine. A handler call climbs the
// object's super chain to the nearest built-in class listed here, and a redraw request goes
// through after the class check. Setting either again replaces the earlier routine.
std::vector<std::pair<const ClassRecord*, PaneMaker>>& makers() {
  static std::vector<std::pair<const ClassRecord*, PaneMaker>> m;
  return m;
}
PaneRedraw g_redraw = nullptr;
}  // namespace

void set_pane_maker(const ClassRecord* builtin_class, PaneMaker maker) {
  for (auto& e : makers()) {
    if (e.first == builtin_class) {
      e.second = maker;
      return;
    }
  }
  makers().emplace_back(builtin_class, maker);
}

void set_pane_redraw(PaneRedraw redraw) { g_redraw = redraw; }

extern "C" void zq_create_pane_handler(Object* control) {
  if (!control) return;
  for (const ClassRecord* c = control->cls; c; c = c->super) {
    if (!c->builtin) continue;
    for (auto& e : makers()) {
      if (e.first == c) {
        // A null maker still ends the search, so no ancestor's maker runs for that class.
        if (e.second) e.second(control);
        return;
      }
    }
  }
}

void request_pane_redraw(Object* o) {
  if (!o || !g_redraw) return;
  if (!class_is_a(o->cls, builtin_class(BuiltinClass::Control))) return;
  g_redraw(o);
}

}  // namespace zq
