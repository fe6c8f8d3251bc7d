// Control table and templates of a window: see window_state.h.
#include "ui/window_state.h"

#include "object/field_access.h"
#include "ui/pane.h"
#include "ui/ui_objects.h"

namespace zq::ui {

// Hangs a window's controls and templates on a field of the Window object: ensure_window_state
// creates the state when first needed and window_state finds it again. Controls enter under a key,
// which array_key builds from a name and an index. Teardown detaches the state from the window
// before it releases the controls.
WindowState* window_state(Object* window) {
  return window ? field_read<WindowState*>(window, window_field::kControlTable) : nullptr;
}

WindowState& ensure_window_state(Object* window) {
  WindowState* s = window_state(window);
  if (!s) {
    s = new WindowState();
    field_write<WindowState*>(window, window_field::kControlTable, s);
  }
  return *s;
}

void free_window_state(Object* window) {
  WindowState* s = window_state(window);
  if (!s) return;
  // Cleared first, so a destructor run by clear_controls finds no state on this window.
  field_write<WindowState*>(window, window_field::kControlTable, nullptr);
  clear_controls(*s);
  delete s;
}

void enter_control(WindowState& s, const std::string& key, Object* c) {
  if (ObjectHandle* old = s.controls.find(key)) {
    if (old->get() == c) return;
    // The new control is in the table before the old pane closes, so code run by close() that
    // looks up the key finds c.
    ObjectHandle replaced = std::move(*old);
    *old = ObjectHandle::adopt(c);
    if (Pane* p = pane_of_control(replaced.get())) p->close();
    return;  // `replaced` releases the old control here
  }
  s.controls.insert(key, ObjectHandle::adopt(c));
}

void clear_controls(WindowState& s) {
  // Released after the table is empty: destructors that look at the table
  // see no released control.
  NamedTable<ObjectHandle> old = std::move(s.controls);
  s.controls = NamedTable<ObjectHandle>();
}

std::string array_key(std::string_view name, int32_t index) {
  // "Item" and 3 give "Item$3".
  return std::string(name) + "$" + std::to_string(index);
}

const ControlTemplate* find_template(const WindowState& s, std::string_view name) {
  for (const auto& t : s.templates) {
    if (name_equal(t.name, name)) return &t;
  }
  return nullptr;
}

std::vector<Object*> table_controls(Object* window) {
  std::vector<Object*> out;
  if (WindowState* s = window_state(window)) {
    s->controls.for_each([&](std::string_view, const ObjectHandle& h) { out.push_back(h.get()); });
  }
  return out;
}

}  // namespace zq::ui
