// Building windows from their descriptions, and finding and cloning their
// controls: RuntimeCreateWindow, RuntimeControlFetch and its relatives.
//
// Invariants:
// - A description is read completely before anything is made; a damaged
//   one shows one message and makes no window.
// - A Window and a Control start Visible and Enabled, and a Control outside
//   any control array, before the stored pairs are applied, so pairs the
//   description leaves out keep those defaults.
// - The window is locked while it is being built: an Open handler that
//   closes it ends the Open pass at once, skips everything that needs the
//   frame, and RuntimeCreateWindow then answers nil with the instance
//   variable nil.
// - Controls hold their window only as a plain pointer (the window holds
//   them through the control table).
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/raise.h"

#include "base/abi/boundary.h"
#include "base/abi/unwind.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/class_lookup.h"
#include "object/field_access.h"
#include "object/mouse_cursor.h"
#include "object/object_handle.h"
#include "object/program_classes.h"
#include "ui/buttons.h"
#include "ui/pane.h"
#include "ui/property_apply.h"
#include "ui/ui_objects.h"
#include "ui/ui_services.h"
#include "ui/window_frame.h"
#include "ui/window_state.h"
#include "values/named_table.h"
#include "values/string_handle.h"

namespace zq::ui {
namespace {

// Turns a window description into a live window with its controls, and later finds or copies those
// controls by name. create_window works in fixed phases: read and check the description, make the
// window and its native frame, make the controls and enter them in the window's table, create the
// panes, bind, then run the Open events. It also keeps a template for each control name, from
// which clone_control makes further instances. Since program code runs in several phases, later
// steps check again whether the frame is still there.
void report(const std::string& text) {
  if (ui_services().show_message) ui_services().show_message(text.c_str());
}

// Has to run before any stored pair is applied, or it would overwrite what the pairs set. Objects
// that are not controls get their owner and nothing else, because the other fields exist only in
// controls.
void prepare_control(Object* c, Object* window) {
  field_write<Object*>(c, control_field::kOwner, window);
  if (!is_control(c)) return;
  write_flag(c, control_field::kPointerInside, false);
  field_write<Pane*>(c, control_field::kPane, nullptr);
  field_write<WindowFrame*>(c, control_field::kFrame, frame_of_window(window));
  field_write<Object*>(c, control_field::kWindow, window);
  write_flag(c, control_field::kVisible, true);
  write_flag(c, control_field::kEnabled, true);
  field_write<int32_t>(c, control_field::kIndex, kNoIndex);
  field_write<int32_t>(c, control_field::kArrayIndex, kNoIndex);
}

// The last Canvas of the table, in table order, that encloses c.
Object* containing_canvas(Object* window, Object* c) {
  Object* found = nullptr;
  Rect16 r = read_rect(c, control_field::kBounds);
  for (Object* o : table_controls(window)) {
    if (o != c && is_a(o, BuiltinClass::Canvas) && read_rect(o, control_field::kBounds).encloses(r)) found = o;
  }
  return found;
}

// After CreatePane: the stored values the pane takes.
void finish_pane(Object* c) {
  Pane* p = pane_of_control(c);
  // CreatePane may leave a control without a pane; make_button_pane, for one, gives up when the
  // frame has no native window.
  if (!p) return;
  p->control = c;
  // Radio buttons compare this number in switch_off_group, so it must be in place before one of
  // them is selected.
  p->group = field_read<int32_t>(c, control_field::kTabPanelIndex);
  p->cursor = mouse_cursor_handle(field_read<Object*>(c, control_field::kMouseCursor));
  if (!read_flag(c, control_field::kVisible)) p->command(kCmdHide);
  if (!read_flag(c, control_field::kEnabled)) p->command(kCmdDisable);
}

// Walks from the object's own class up through its supers, so the most derived method with code
// wins. A declaration without code does not hide an inherited method.
const MethodDescription* find_method(const Object* o, std::string_view name) {
  for (const ClassRecord* c = o ? o->cls : nullptr; c; c = c->super) {
    for (const MemberRecord* m = c->methods; m; m = m->next) {
      if (name_is(m->name, name) && m->desc.code) return &m->desc;
    }
  }
  return nullptr;
}

// getBoundPart(name) of a control, with one reference, or null.
ObjectHandle bound_part(Object* c, const std::string& part) {
  // An empty part name stands for the control itself. It is given a reference too, so callers can
  // treat both results alike.
  if (part.empty()) return ObjectHandle::adopt(c);
  const MethodDescription* m = find_method(c, "getBoundPart");
  if (!m) return {};
  StringHandle name = StringHandle::from(part);
  uint32_t r = abi::call_compiled_deferred(m->code, {abi::word(c), abi::word(name.get())});
  // The called method returns its object with a reference, which the handle takes over without
  // adding one. An unknown part arrives as nil and gives an empty handle.
  return ObjectHandle::take(reinterpret_cast<Object*>(static_cast<uintptr_t>(r)));
}

void make_binding(const std::vector<Object*>& table, const BindingEntry& b) {
  // Binding entries name controls by their position in the table. A number outside it gives null,
  // and a binding that fails at any step is dropped without disturbing the others.
  auto at = [&](int32_t n) -> Object* {
    return (n >= 0 && static_cast<size_t>(n) < table.size()) ? table[static_cast<size_t>(n)] : nullptr;
  };
  Object* source = at(b.source);
  Object* target = at(b.target);
  if (!source || !target) return;
  ObjectHandle s = bound_part(source, b.source_part);
  ObjectHandle t = bound_part(target, b.target_part);
  if (!s || !t) return;
  ClassRecord* cls = program_class(b.binder_class);
  if (!cls) return;
  ObjectHandle binder = ObjectHandle::take(create_instance(cls));
  // The class comes from the description, so it is checked before bind is called with this
  // argument list.
  if (!class_implements(binder->cls, builtin_class(BuiltinClass::BindingInterface))) return;
  if (const MethodDescription* m = find_method(binder.get(), "bind")) {
    // The local handle lets go of the binder after this call. It lives on only if bind made
    // something hold it, such as a receiver list.
    abi::call_compiled_deferred(m->code, {abi::word(binder.get()), abi::word(s.get()), abi::word(t.get())});
  }
}

}  // namespace

// The answer carries one reference for the caller, or is nil when the window could not be made or
// did not survive its Open events.
Object* create_window(const uint8_t* block, Object** instance_variable) {
  size_t available = 0;
  if (block && ui_services().data_available) {
    available = ui_services().data_available(block);
  } else if (block) {
    // With no service to ask, the size comes from the block: its first four bytes give the length
    // of the rest. A length of 120 makes 124 bytes available.
    uint32_t length;
    std::memcpy(&length, block, 4);
    available = size_t{length} + 4;
  }
  DescriptionResult read = read_window_description(block, available);
  if (!read.ok) {
    report("A window could not be created because its description is damaged: " + read.error + ".");
    return nullptr;
  }
  const WindowDescription& d = read.description;
  ClassRecord* cls = program_class(d.class_index);
  if (!cls || !class_is_a(cls, builtin_class(BuiltinClass::Window))) {
    report("A window could not be created because its description names a class that is not a window.");
    return nullptr;
  }
  ObjectHandle window = ObjectHandle::take(create_instance(cls));
  Object* w = window.get();
  // Set this early so that code run during the build can already reach the window through the
  // variable. The failing exits below set it back to nil.
  if (instance_variable) *instance_variable = w;  // no reference of its own (see the frame)
  write_flag(w, window_field::kVisible, true);

  for (const auto& p : d.pairs) apply_pair(w, p.name, p.value);

  // Frame kind, placement and bounds can all come from the stored pairs, so this has to follow
  // them.
  FrameChoice fc = frame_choice(field_read<int32_t>(w, window_field::kFrameKind));
  Rect16 bounds = place_bounds(read_rect(w, window_field::kBounds), field_read<int32_t>(w, window_field::kPlacement),
                               fc.default_placement, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  write_rect(w, window_field::kBounds, bounds);
  write_rect(w, window_field::kLastBounds, bounds);
  WindowState& state = ensure_window_state(w);

  auto* frame = new WindowFrame(w, fc.kind);
  StringHandle title = StringHandle::adopt(field_read<StringRecord*>(w, window_field::kTitle));
  if (!frame->create_native_window(std::string(title.view()), bounds, read_flag(w, window_field::kCloseBox),
                                   read_flag(w, window_field::kGrowIcon), read_flag(w, window_field::kZoomIcon))) {
    // The frame is attached before it is closed, although its native window failed. The window
    // object itself goes when the handle leaves scope.
    field_write<WindowFrame*>(w, window_field::kFrame, frame);
    frame->close_operation();
    if (instance_variable) *instance_variable = nullptr;
    return nullptr;
  }
  frame->attributes.emplace_back("RuntimeViewWindow", 1);
  frame->cursor = mouse_cursor_handle(field_read<Object*>(w, window_field::kMouseCursor));
  // Newest first.
  described_frames().insert(described_frames().begin(), frame);
  field_write<WindowFrame*>(w, window_field::kFrame, frame);
  frame->visible_flag = read_flag(w, window_field::kVisible);

  // Templates in creation order, indexed by Name; the window keeps them
  // newest first.
  std::vector<ControlTemplate> templates;
  NamedTable<bool> template_names;
  bool any_canvas = false;
  for (const ControlEntry& e : d.controls) {
    ClassRecord* ccls = program_class(e.class_index);
    if (!ccls) continue;
    ObjectHandle control = ObjectHandle::take(create_instance(ccls));
    Object* c = control.get();
    // The control first gets its defaults, then its pairs, and enters the table last, when its
    // name and index are known.
    prepare_control(c, w);
    int32_t index = kNoIndex;
    std::string name;
    for (const auto& p : e.pairs) {
      apply_pair(c, p.name, p.value);
      if (name_equal(p.name, "Index")) index = digits_parse(p.value);
      else if (name_equal(p.name, "Name")) name = p.value;
    }
    // insert succeeds once for each name, so a control array leaves one template, that of its
    // first element. Three controls named Item with indexes 0, 1 and 2 give a single template with
    // index 0.
    if (template_names.insert(name, true)) templates.push_back(ControlTemplate{name, index, e.class_index, e.pairs});
    // The control is not in the table yet, so only canvases described before it can be found. The
    // flag saves the search until there is one.
    if (is_control(c) && any_canvas) field_write<Object*>(c, control_field::kCanvas, containing_canvas(w, c));
    any_canvas = any_canvas || is_a(c, BuiltinClass::Canvas);
    field_write<int32_t>(c, control_field::kArrayIndex, index);
    // A control outside any array is entered under its plain name, an array element under a key
    // made of name and index.
    enter_control(state, index == kNoIndex ? name : array_key(name, index), c);
  }
  state.templates.assign(std::make_move_iterator(templates.rbegin()), std::make_move_iterator(templates.rend()));

  // While this is set, make_button_pane leaves the default look alone; it is settled once below,
  // when all buttons exist.
  frame->building = true;
  for (Object* c : table_controls(w)) {
    if (!is_control(c)) continue;
    call_event(c, BuiltinClass::Control, "CreatePane");
    finish_pane(c);
  }
  // Code run by CreatePane may have closed the window, so the frame is touched only if the window
  // still points to it.
  if (frame_of_window(w) == frame) {
    frame->building = false;
    update_default_look(frame);
  }
  if (read_flag(w, window_field::kHasBackColor)) {
    frame->has_back_color = true;
    frame->back_color = field_read<int32_t>(w, window_field::kBackColor);
  }

  // Bindings come after the panes and before Open, so Open handlers already work with bound
  // controls. The list is taken once, which keeps the positions in the entries steady while bind
  // methods run.
  std::vector<Object*> table = table_controls(w);
  for (const BindingEntry& b : d.bindings) make_binding(table, b);

  // The comparison must come first: closing_frame may be read only when the window still names
  // this frame.
  auto still_open = [&]() { return frame_of_window(w) == frame && frame && !frame->closing_frame; };
  for (Object* c : table_controls(w)) {
    if (!still_open()) break;
    if (!is_control(c)) continue;
    // An Open handler may remove its own control; the reference keeps the object until the event
    // has returned.
    ObjectHandle hold = ObjectHandle::adopt(c);
    call_event(c, BuiltinClass::Control, "Open");
  }
  // The window opens last, when its controls have run their own Open events.
  if (still_open()) call_event(w, BuiltinClass::Window, "Open");
  if (!still_open()) {
    if (instance_variable) *instance_variable = nullptr;
    return nullptr;  // `window` releases the creation reference
  }
  // Remembered only for a window that is handed out.
  frame->instance_variable = instance_variable;
  return window.release_to_caller();
}

// Makes another control from the template kept under this name and answers it with one reference,
// or nil if the window has no state, template or class for it.
Object* clone_control(Object* window, std::string_view name) {
  WindowState* s = window_state(window);
  if (!s) return nullptr;
  const ControlTemplate* found = find_template(*s, name);
  if (!found) return nullptr;
  ControlTemplate t = *found;  // handlers below may add templates
  ClassRecord* cls = program_class(t.class_index);
  if (!cls) return nullptr;
  ObjectHandle* first = s->controls.find(array_key(t.name, t.index));
  Object* first_control = first ? first->get() : nullptr;
  ObjectHandle control = ObjectHandle::take(create_instance(cls));
  Object* c = control.get();
  prepare_control(c, window);
  if (is_control(c) && first_control && is_control(first_control)) {
    // The copy takes over the parent canvas of the control it was modelled on and does not search
    // by position.
    field_write<Object*>(c, control_field::kCanvas, field_read<Object*>(first_control, control_field::kCanvas));
  }
  int32_t n = kNoIndex;
  std::string key;
  if (t.index == kNoIndex) {
    key = t.name + "*0";
  } else {
    // Takes the lowest free index: with 0, 1 and 3 in use the copy becomes 2.
    for (n = 0; s->controls.find(array_key(t.name, n)); ++n) {
    }
    key = array_key(t.name, n);
  }
  field_write<int32_t>(c, control_field::kArrayIndex, n);
  // Entered before the pairs and events, so that handlers can already find the copy by name.
  enter_control(*s, key, c);
  for (const auto& p : t.pairs) apply_pair(c, p.name, p.value);
  if (is_control(c)) {
    // Written after the pairs, so that an Index among the template's pairs can't replace the
    // number just chosen.
    field_write<int32_t>(c, control_field::kIndex, n);
    // A window without a frame gets no pane for the copy, yet its Open event still runs.
    if (frame_of_window(window)) {
      call_event(c, BuiltinClass::Control, "CreatePane");
      finish_pane(c);
    }
    call_event(c, BuiltinClass::Control, "Open");
  }
  return control.release_to_caller();
}

// Answers a borrowed pointer: the reference stays with the window's table. Null means no state or
// no such name.
Object* fetch_control(Object* window, std::string_view name) {
  WindowState* s = window_state(window);
  if (!s) return nullptr;
  ObjectHandle* h = s->controls.find(name);
  return h ? h->get() : nullptr;
}

}  // namespace zq::ui

namespace zq::entry {

Object* RuntimeCreateWindow(void* description, void* instance_variable) {
  return ui::create_window(static_cast<const uint8_t*>(description), static_cast<Object**>(instance_variable));
}

Object* RuntimeControlFetch(Object* window, StringRecord* name) {
  return ui::fetch_control(window, std::string_view(record_text(name), record_length(name)));
}

Object* RuntimeControlReference(Object* window, StringRecord* name) {
  Object* c = RuntimeControlFetch(window, name);
  // This is the difference to RuntimeControlFetch: the caller gets a reference of its own to
  // release.
  lock_object(c);
  return c;
}

Object* RuntimeControlArrayItemReference(Object* window, StringRecord* name, int32_t index) {
  // Looks under the same key that create_window used for array elements, so name and index must
  // both match.
  Object* c = ui::fetch_control(window, ui::array_key(std::string_view(record_text(name), record_length(name)), index));
  lock_object(c);
  return c;
}

Object* RuntimeCloneControlReference(Object* window, StringRecord* name) {
  if (!window) raise_builtin_exception(BuiltinException::NilObject);
  // No lock is needed here, because clone_control already passes on the creation reference.
  return ui::clone_control(window, std::string_view(record_text(name), record_length(name)));
}

}  // namespace zq::entry
