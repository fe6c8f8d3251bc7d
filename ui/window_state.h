// What a Window object keeps besides its property values: the control table
// and the control templates.
//
// Invariants:
// - The state lives behind the Window object's control-table field from the
//   first control on, and is freed with the Window object.
// - The control table holds one reference to each control. Entering a
//   control under a key that is taken releases the control it replaces
//   (closing its pane first), so a replaced control is never leaked nor
//   left with a live pane.
// - Templates are newest first; one per distinct Name, taken from the first
//   control of that Name with all its pairs in order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "object/object_handle.h"
#include "values/named_table.h"
#include "ui/window_description.h"

namespace zq::ui {

struct ControlTemplate {
  std::string name;
  int32_t index = kNoIndex;
  int32_t class_index = 0;
  std::vector<PropertyPair> pairs;
};

struct WindowState {
  NamedTable<ObjectHandle> controls;
  std::vector<ControlTemplate> templates;  // newest first
};

WindowState* window_state(Object* window);          // null when none yet
WindowState& ensure_window_state(Object* window);
void free_window_state(Object* window);

// Enters c under key (one new reference), releasing a control it replaces.
void enter_control(WindowState& s, const std::string& key, Object* c);
// Empties the control table, releasing every control.
void clear_controls(WindowState& s);
std::string array_key(std::string_view name, int32_t index);
const ControlTemplate* find_template(const WindowState& s, std::string_view name);

// Controls of the table in insertion order (borrowed).
std::vector<Object*> table_controls(Object* window);

}  // namespace zq::ui
