// The button controls: see buttons.h.
#include "ui/buttons.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/abi/abi_types.h"
#include "base/abi/boundary.h"
#include "base/abi/unwind.h"
#include "base/raise.h"
#include "entry_decls.h"
#include "graphics/font_cache.h"
#include "object/builtin_classes.h"
#include "object/class_lookup.h"
#include "object/field_access.h"
#include "object/object_handle.h"
#include "object/object_lifecycle.h"
#include "object/pane_hooks.h"
#include "ui/pane.h"
#include "ui/ui_objects.h"
#include "ui/window_frame.h"
#include "values/name_compare.h"
#include "values/string_handle.h"

namespace zq::ui {
namespace {
using namespace button_field;

// Wraps the platform's BUTTON window for three kinds of control and carries clicks, focus and
// check changes to the program. make_button_pane builds the two nested panes and ties them to the
// control object, whose fields keep the caption, text style, flags and receiver lists. A click
// enters through control_notify and goes on to press or set_check, which run the events and tell
// the lists; an assignment to Value joins that path in value_set. For check boxes and radio
// buttons kBusy stops notifications from nesting. install_buttons has to run first, since it
// registers the pane makers, destructors and receiver routines.
enum class Kind { Push, Check, Radio };

using Receivers = std::vector<ObjectHandle>;  // newest first

Object* require(Object* o) {
  if (!o) raise_builtin_exception(BuiltinException::NilObject);
  return o;
}

// The field holds a pointer to a heap list that belongs to the control. It stays null until the
// first receiver is added, so code that just reads or removes passes make = false and treats null
// as an empty list.
Receivers* receivers(Object* c, int32_t field, bool make) {
  auto* r = field_read<Receivers*>(c, field);
  if (!r && make) {
    r = new Receivers();
    field_write<Receivers*>(c, field, r);
  }
  return r;
}

// A nil receiver is ignored before the list is made. The same receiver may be added twice and is
// then told twice.
void add_receiver(Object* c, int32_t field, Object* receiver) {
  if (!receiver) return;
  Receivers* r = receivers(c, field, true);
  r->insert(r->begin(), ObjectHandle::adopt(receiver));
}

// Takes out one entry, the newest match. With A, B and A added in that order the list reads A, B,
// A, and removing A leaves B, A. An unknown receiver or a missing list changes nothing.
void remove_receiver(Object* c, int32_t field, Object* receiver) {
  Receivers* r = receivers(c, field, false);
  if (!r) return;
  auto it = std::find_if(r->begin(), r->end(), [&](const ObjectHandle& h) { return h.get() == receiver; });
  if (it != r->end()) r->erase(it);
}

// The field is cleared before the delete because dropping the last reference to a receiver can run
// its destructor, which must not find a half-freed list through the control.
void free_receivers(Object* c, int32_t field) {
  Receivers* r = receivers(c, field, false);
  field_write<Receivers*>(c, field, nullptr);
  delete r;
}

// Tells every receiver of the list `method` (looked up by name).
void tell(Object* c, int32_t field, const char* method) {
  Receivers* r = receivers(c, field, false);
  if (!r) return;
  Receivers copy = *r;  // receivers may remove themselves
  for (ObjectHandle& h : copy) {
    // The search starts at the receiver's own class and climbs through its supers, so an override
    // wins, and a member without code is passed over. The break leaves just the class loop; the
    // next receiver follows. A receiver whose classes lack the method is skipped silently.
    for (const ClassRecord* k = h->cls; k; k = k->super) {
      const MemberRecord* m = k->methods;
      while (m && !(name_is(m->name, method) && m->desc.code)) m = m->next;
      if (m) {
        abi::call_compiled_deferred(m->desc.code, {abi::word(h.get())});
        break;
      }
    }
  }
}

class ButtonPane;

// The outer "ZQ_Pane" pane: the control's pane.
class OuterPane : public Pane {
 public:
  using Pane::Pane;
  // Null until make_button_pane sets it, and null again once the button pane has run closing_self,
  // so users test it first.
  ButtonPane* button = nullptr;
  void set_bounds(Rect16 r, bool redraw) override;
  void switch_off() override {
    // Passes the order down to the button pane, which clears its check mark if it is a radio
    // button. switch_off_group works on outer panes and relies on this step.
    for (Pane* c : children()) c->switch_off();
  }
  HWND native_handle() override;
};

// A focused push button of this very window takes the look; focus in another window or on another
// kind of control leaves it to default_button. When that answers null, no button equals the marked
// pane and each push button it reaches goes back to the plain look.
void default_look(WindowFrame* f) {
  if (!f) return;
  Pane* focused = focused_pane();
  Pane* look = (focused && focused->frame() == f && focused->wants_return()) ? focused : f->default_button();
  f->mark_default(look);
}

class ButtonPane : public Pane {
 public:
  ButtonPane(OuterPane* outer, Kind k) : Pane(outer), kind(k), outer_(outer) {}
  Kind kind;
  // The window procedure that push_button_proc replaced. It is set for push buttons only and stays
  // null for the other kinds.
  WNDPROC saved_proc = nullptr;
  // True just while control_notify hands focus on; it lets can_focus accept a radio button that is
  // not checked yet.
  bool focusing_by_click = false;

  Object* ctl() const { return control; }
  // Asks the native button, not the Value field, so it also sees changes made by handlers a moment
  // ago. Without a window the answer is false.
  bool checked() { return hwnd && SendMessageA(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // Both panes count: the control's show and enable commands go to the outer pane, while the focus
  // and the default look concern the inner one.
  bool usable() { return enabled && is_shown() && outer_->enabled && outer_->is_shown(); }

  // An unchecked radio button refuses focus unless the platform has just given it focus, so moving
  // through a group by focus stops at the selected button.
  bool can_focus() override {
    if (!usable()) return false;
    return kind != Kind::Radio || checked() || focusing_by_click;
  }
  void take_focus() override {
    // The test avoids a second SetFocus when the platform has already moved the focus here and
    // push_button_proc is merely passing the news on.
    if (hwnd && GetFocus() != hwnd) SetFocus(hwnd);
    if (kind == Kind::Push) default_look(frame());
  }
  void lose_focus() override {
    if (kind == Kind::Push) default_look(frame());
  }
  bool wants_return() override { return kind == Kind::Push; }
  // Answers this pane only while the button can be used, so a hidden or disabled button gives up
  // its role without its Default flag being changed. cancel_button follows the same rule.
  Pane* default_button() override {
    return (kind == Kind::Push && read_flag(ctl(), kDefault) && usable()) ? this : nullptr;
  }
  Pane* cancel_button() override {
    return (kind == Kind::Push && read_flag(ctl(), kCancel) && usable()) ? this : nullptr;
  }
  // Compares the type bits of the window style with the wanted look and sends BM_SETSTYLE only on
  // a difference, because the message also redraws the button and this runs at each focus change.
  void mark_default(Pane* p) override {
    if (kind != Kind::Push || !hwnd) return;
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD want = (p == this) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((style & BS_TYPEMASK) != want) SendMessageA(hwnd, BM_SETSTYLE, want, TRUE);
  }
  void press() override;
  void switch_off() override {
    if (kind == Kind::Radio) set_check(false);
  }
  void control_notify(int code) override;
  HWND native_handle() override { return hwnd; }
  void set_check(bool v);
  void set_font() override;
  // Taken from the font cache by set_font and given back exactly once, on replacement or in
  // closing_self.
  HFONT font = nullptr;

 protected:
  void closing_self() override {
    graphics::give_back_font(font);
    font = nullptr;
    // Undoes what make_button_pane attached to the window: first the replaced procedure, then the
    // property that leads back to this pane. Messages that still arrive afterwards must not reach
    // a dying object.
    if (saved_proc && hwnd) SetWindowLongA(hwnd, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(saved_proc)));
    if (hwnd) RemovePropA(hwnd, "ZQInstance");
    // The outer pane may outlive this one, and its set_bounds and native_handle follow this
    // pointer.
    if (outer_ && outer_->button == this) outer_->button = nullptr;
  }

 private:
  void check_state_change();
  void switch_off_group();
  OuterPane* outer_;
};

TextStyleFields style_fields(Kind k);

// The font made from the control's text-style record, set on the button.
void ButtonPane::set_font() {
  Object* c = ctl();
  if (!c || !hwnd) return;
  TextStyleFields f = style_fields(kind);
  StringHandle name = StringHandle::adopt(field_read<StringRecord*>(c, f.font));
  int32_t size = field_read<int16_t>(c, f.size);
  uint8_t style = (read_flag(c, f.bold) ? graphics::kStyleBold : 0) | (read_flag(c, f.italic) ? graphics::kStyleItalic : 0) |
                  (read_flag(c, f.underline) ? graphics::kStyleUnderline : 0);
  // An empty font name falls back to System and a size of zero or less to 12, so a control whose
  // style was never filled in still gets a font.
  HFONT made = graphics::take_font(name.empty() ? std::string_view("System") : name.view(), size > 0 ? size : 12, style);
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
  // The old font is given back after WM_SETFONT has switched the button to the new one; in the
  // other order the button could draw with a font that is already gone.
  graphics::give_back_font(std::exchange(font, made));
}

void OuterPane::set_bounds(Rect16 r, bool redraw) {
  // The button gets the same rectangle as the outer pane, so the two stay congruent after each
  // move.
  if (button) button->set_bounds(r, redraw);
  Pane::set_bounds(r, redraw);
}

// Answers the BUTTON window instead of the outer pane's own, or null when the button pane is gone.
HWND OuterPane::native_handle() { return button ? button->hwnd : nullptr; }

void ButtonPane::press() {
  Object* c = ctl();
  if (!c || kind != Kind::Push) return;
  // The reference keeps the control alive through both steps, since a receiver or the Action
  // handler may drop the last other one. Receivers hear of the press before the Action event runs.
  ObjectHandle hold = ObjectHandle::adopt(c);
  tell(c, kActionReceivers, "PerformAction");
  call_event(c, BuiltinClass::PushButton, "Action");
}

void ButtonPane::check_state_change() {
  Object* c = ctl();
  ObjectHandle hold = ObjectHandle::adopt(c);
  // Value is stored even when the control is busy; only the notifications are skipped then. Say a
  // DataChanged receiver turns a freshly checked box off: the nested call stores false and returns
  // here, and the outer call goes on with its single Action event.
  write_flag(c, kValue, checked());
  if (read_flag(c, kBusy)) return;
  write_flag(c, kBusy, true);
  tell(c, kCheckDataReceivers, "DataChanged");
  call_event(c, BuiltinClass::CheckBox, "Action");
  // The flag is read again because handlers may have changed it. In the example above it is false
  // by now, so the off list is told although the sequence began with a check.
  tell(c, read_flag(c, kValue) ? kCheckOnReceivers : kCheckOffReceivers, "PerformAction");
  write_flag(c, kBusy, false);
}

void ButtonPane::switch_off_group() {
  Pane* parent = outer_->parent();
  if (!parent) return;
  std::vector<Pane*> siblings = parent->children();
  Pane* enclosing = nullptr;
  // Finds the innermost sibling around this button, such as a group box. A candidate replaces the
  // current one only if it is smaller in both directions: a box of 300 by 200 gives way to one of
  // 100 by 80.
  for (Pane* s : siblings) {
    if (s == outer_ || !s->rect.encloses(outer_->rect)) continue;
    if (!enclosing || (s->rect.width() < enclosing->rect.width() && s->rect.height() < enclosing->rect.height()))
      enclosing = s;
  }
  for (Pane* s : siblings) {
    // The group number keeps buttons on other tab panels out of it, and the enclosing pane itself
    // is left alone.
    if (s == outer_ || s == enclosing || s->group != outer_->group) continue;
    if (enclosing && !enclosing->rect.encloses(s->rect)) continue;
    // Switching a sibling off tells its receivers, and one of them may close this button. The
    // reference turns null then, and the loop must end before outer_ is read again.
    PaneRef alive(this);
    s->switch_off();
    if (!alive.get()) return;
  }
}

void ButtonPane::set_check(bool v) {
  Object* c = ctl();
  if (!c || !hwnd) return;
  // Two guards for two lifetimes: hold keeps the control object usable to the end, so kBusy can be
  // cleared, while alive reports whether the pane survived the handlers.
  ObjectHandle hold = ObjectHandle::adopt(c);
  PaneRef alive(this);
  SendMessageA(hwnd, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
  if (kind == Kind::Check) {
    check_state_change();
    return;
  }
  // The new button is marked before the others are cleared, so handlers run by the clearing
  // already find it selected.
  if (v) switch_off_group();
  if (!alive.get()) return;
  // Asks the native button instead of trusting v, because a handler run by switch_off_group may
  // have selected another button meanwhile.
  if (checked()) {
    write_flag(c, kValue, true);
    if (read_flag(c, kBusy)) return;
    write_flag(c, kBusy, true);
    call_event(c, BuiltinClass::RadioButton, "Action");
    tell(c, kRadioOnReceivers, "PerformAction");
    write_flag(c, kBusy, false);
  } else {
    write_flag(c, kValue, false);
    // Switching off tells receivers but runs no Action event. While busy it stores the value
    // alone.
    if (!read_flag(c, kBusy)) tell(c, kRadioOffReceivers, "PerformAction");
  }
}

void ButtonPane::control_notify(int code) {
  if (code == BN_CLICKED) {
    switch (kind) {
      case Kind::Push: press(); break;
      // The native styles do not toggle by themselves, so a click on an unchecked box finds
      // checked() false and sets true. A radio button always asks for true; a click can't switch
      // it off.
      case Kind::Check: set_check(!checked()); break;
      case Kind::Radio: set_check(true); break;
    }
  } else if (code == BN_SETFOCUS && kind != Kind::Push) {
    // BN_SETFOCUS is sent only by buttons with BS_NOTIFY, which the check and radio styles carry.
    // Push buttons learn of focus in push_button_proc instead.
    focusing_by_click = true;
    give_focus(this);
    focusing_by_click = false;
  }
}

LRESULT CALLBACK push_button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* p = static_cast<ButtonPane*>(pane_from_property(hwnd));
  // Without a pane there is no saved procedure to forward to, so the message gets the default
  // handling.
  if (!p) return DefWindowProcA(hwnd, msg, wp, lp);
  // Read before give_focus can run handlers, so the forwarding below does not depend on the pane
  // still being there.
  WNDPROC saved = p->saved_proc;
  // Focus that the platform moved by itself, for instance by a click, is brought in line with the
  // runtime's focused pane. When the runtime began the change, focused_pane() already equals p and
  // this step is left out.
  if (msg == WM_SETFOCUS && !p->closing) {
    if (focused_pane() != p) {
      set_focused_pane(nullptr);
      give_focus(p);
    }
    default_look(p->frame());
  }
  return CallWindowProcA(saved, hwnd, msg, wp, lp);
}

// Check boxes and radio buttons share one layout of style fields; push buttons have their own.
TextStyleFields style_fields(Kind k) { return k == Kind::Push ? kPushStyle : kCheckStyle; }

void make_button_pane(Object* c, Kind kind) {
  // A second call leaves an existing pane as it is, and without a native window to sit in, the
  // control goes on with its stored values alone.
  if (pane_of_control(c)) return;
  WindowFrame* f = field_read<WindowFrame*>(c, control_field::kFrame);
  if (!f || !f->hwnd) return;
  auto* outer = new OuterPane(f);
  outer->control = c;
  outer->rect = read_rect(c, control_field::kBounds);
  outer->create_native("ZQ_Pane", "", 0, kind == Kind::Check ? 0 : WS_EX_TRANSPARENT);
  auto* b = new ButtonPane(outer, kind);
  outer->button = b;
  b->control = c;
  b->rect = outer->rect;
  StringHandle caption = StringHandle::adopt(field_read<StringRecord*>(c, kCaption));
  // Indexed by Kind, so the order must match the enum.
  static const DWORD kStyles[] = {BS_PUSHBUTTON, BS_CHECKBOX | BS_NOTIFY, BS_RADIOBUTTON | BS_NOTIFY};
  b->create_native("BUTTON", caption.c_view(), kStyles[static_cast<int>(kind)], 0);
  if (b->hwnd) {
    // The property comes before the procedure is replaced, because push_button_proc finds its pane
    // through the window and would otherwise treat early messages as paneless.
    SetPropA(b->hwnd, "ZQInstance", b);
    b->set_font();
    if (kind == Kind::Push) {
      b->saved_proc = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(static_cast<uint32_t>(
          SetWindowLongA(b->hwnd, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&push_button_proc))))));
    } else if (read_flag(c, kValue)) {
      // Sent straight to the window and not through set_check, so showing the stored Value runs no
      // events and leaves the other buttons of the group alone.
      SendMessageA(b->hwnd, BM_SETCHECK, BST_CHECKED, 0);
    }
  }
  field_write<Pane*>(c, control_field::kPane, outer);
  if (kind == Kind::Push) {
    if (!f->building) default_look(f);  // once for the whole window after its pane pass
    if (!read_flag(c, control_field::kVisible)) outer->command(kCmdHide);
  }
}

// The cast holds only for the three button classes, whose control pane is made by
// make_button_pane.
ButtonPane* button_pane(Object* c) {
  auto* outer = static_cast<OuterPane*>(pane_of_control(c));
  return outer ? outer->button : nullptr;
}

// Releases what the object's fields hold. The kind decides which fields are lists, so a wrong kind
// would read other data as pointers.
void destroy_button(Object* c, Kind kind) {
  store_string_field(c, kCaption, nullptr);
  store_string_field(c, style_fields(kind).font, nullptr);
  if (kind == Kind::Push) {
    free_receivers(c, kActionReceivers);
  } else if (kind == Kind::Check) {
    free_receivers(c, kCheckDataReceivers);
    free_receivers(c, kCheckOnReceivers);
    free_receivers(c, kCheckOffReceivers);
  } else {
    free_receivers(c, kRadioOnReceivers);
    free_receivers(c, kRadioOffReceivers);
  }
}

void destroy_push(Object* c) {
  // The pane goes first because its clicks tell the very lists that destroy_button frees. The
  // check and radio destructors keep the same order.
  if (Pane* p = pane_of_control(c)) p->close();
  destroy_button(c, Kind::Push);
}
void destroy_check(Object* c) {
  if (Pane* p = pane_of_control(c)) p->close();
  destroy_button(c, Kind::Check);
}
void destroy_radio(Object* c) {
  if (Pane* p = pane_of_control(c)) p->close();
  destroy_button(c, Kind::Radio);
}

// Sys$CheckBoxAction / Sys$RadioButtonAction: the button (one reference) and
// which list (0 on, 1 off).
constexpr int32_t kPartButton = 24, kPartList = 28;
void destroy_part(Object* o) { store_object_field(o, kPartButton, nullptr); }

int32_t part_field(Object* part) {
  Object* b = field_read<Object*>(part, kPartButton);
  bool off = field_read<int32_t>(part, kPartList) != 0;
  // A check box uses its own pair of lists; anything else is taken for a radio button. Both
  // callers have made sure the button is not nil.
  if (is_a(b, BuiltinClass::CheckBox)) return off ? kCheckOffReceivers : kCheckOnReceivers;
  return off ? kRadioOffReceivers : kRadioOnReceivers;
}
void part_add(Object* part, Object* receiver) {
  // The part keeps no list itself: receivers are entered in the button's list, so they stay
  // registered after the part is gone.
  if (Object* b = field_read<Object*>(require(part), kPartButton)) add_receiver(b, part_field(part), receiver);
}
void part_remove(Object* part, Object* receiver) {
  if (Object* b = field_read<Object*>(require(part), kPartButton)) remove_receiver(b, part_field(part), receiver);
}
void push_add(Object* c, Object* receiver) { add_receiver(require(c), kActionReceivers, receiver); }
void push_remove(Object* c, Object* receiver) { remove_receiver(require(c), kActionReceivers, receiver); }

Object* bound_part(Object* c, StringRecord* name, BuiltinClass part_class) {
  std::string_view n(record_text(name), record_length(name));
  int32_t list;
  // The name picks the list number that part_field reads back later: 0 for checked, 1 for
  // unchecked. Another name gives nil.
  if (name_equal(n, "getCheckedAction")) list = 0;
  else if (name_equal(n, "getUncheckedAction")) list = 1;
  else return nullptr;
  Object* part = create_instance(builtin_class(part_class));
  // The part holds the button from here until destroy_part. The part itself goes to the caller
  // with its creation reference.
  store_object_field(part, kPartButton, c);
  field_write<int32_t>(part, kPartList, list);
  return part;
}

template <auto Fn>
Code code_of() {
  return reinterpret_cast<Code>(&abi::Wrap<Fn>::call);
}

// Text-style accessors shared by the three kinds.
StringRecord* style_font_get(Object* c, Kind k) {
  return load_string_field(require(c), style_fields(k).font);
}
void style_font_set(Object* c, Kind k, StringRecord* v) {
  store_string_field(require(c), style_fields(k).font, v);
  if (ButtonPane* b = button_pane(c)) b->set_font();
}
int32_t style_size_get(Object* c, Kind k) { return field_read<int16_t>(require(c), style_fields(k).size); }
void style_size_set(Object* c, Kind k, int32_t v) {
  // The field has 16 bits. A size of 40000 is stored as -25536, which set_font then replaces by
  // 12.
  field_write<int16_t>(require(c), style_fields(k).size, static_cast<int16_t>(v));
  if (ButtonPane* b = button_pane(c)) b->set_font();
}
bool style_flag_get(Object* c, int32_t f) { return read_flag(require(c), f); }
void style_flag_set(Object* c, int32_t f, Bool32 v) {
  write_flag(require(c), f, as_bool(v));
  if (ButtonPane* b = button_pane(c)) b->set_font();
}

StringRecord* caption_get(Object* c) {
  return load_string_field(require(c), kCaption);
}
void caption_set(Object* c, StringRecord* v) {
  store_string_field(require(c), kCaption, v);
  if (ButtonPane* b = button_pane(c); b && b->hwnd) {
    // The copy adds the closing zero the platform needs. A caption with a zero inside is stored
    // whole but shown just up to it.
    SetWindowTextA(b->hwnd, std::string(record_text(v), record_length(v)).c_str());
  }
}

void value_set(Object* c, Bool32 v) {
  // With a window the assignment acts like a click and can run events; without one it merely
  // stores the flag.
  if (ButtonPane* b = button_pane(require(c)); b && b->hwnd) {
    b->set_check(as_bool(v));  // Value follows the control's check state
  } else {
    write_flag(c, kValue, as_bool(v));
  }
}

}  // namespace

void update_default_look(WindowFrame* f) { default_look(f); }

void install_buttons() {
  // The flag makes later calls do nothing, so each routine is bound once.
  static bool done = false;
  if (done) return;
  done = true;
  set_pane_maker(builtin_class(BuiltinClass::PushButton), [](Object* c) { make_button_pane(c, Kind::Push); });
  set_pane_maker(builtin_class(BuiltinClass::CheckBox), [](Object* c) { make_button_pane(c, Kind::Check); });
  set_pane_maker(builtin_class(BuiltinClass::RadioButton), [](Object* c) { make_button_pane(c, Kind::Radio); });
  set_builtin_lifecycle(BuiltinClass::PushButton, nullptr, code_of<&destroy_push>());
  set_builtin_lifecycle(BuiltinClass::CheckBox, nullptr, code_of<&destroy_check>());
  set_builtin_lifecycle(BuiltinClass::RadioButton, nullptr, code_of<&destroy_radio>());
  set_builtin_lifecycle(BuiltinClass::SysCheckBoxAction, nullptr, code_of<&destroy_part>());
  set_builtin_lifecycle(BuiltinClass::SysRadioButtonAction, nullptr, code_of<&destroy_part>());
  bind_internal_routine(BuiltinClass::PushButton, "addActionNotificationReceiver", MemberPart::Method, code_of<&push_add>());
  bind_internal_routine(BuiltinClass::PushButton, "removeActionNotificationReceiver", MemberPart::Method,
                        code_of<&push_remove>());
  for (BuiltinClass k : {BuiltinClass::SysCheckBoxAction, BuiltinClass::SysRadioButtonAction}) {
    bind_internal_routine(k, "addActionNotificationReceiver", MemberPart::Method, code_of<&part_add>());
    bind_internal_routine(k, "removeActionNotificationReceiver", MemberPart::Method, code_of<&part_remove>());
  }
}

}  // namespace zq::ui

namespace zq::entry {
using namespace zq::ui;
using namespace zq::ui::button_field;

StringRecord* pushButtonTitleGetter(Object* c, int32_t) { return caption_get(c); }
void pushButtonTitleSetter(Object* c, int32_t, StringRecord* v) { caption_set(c, v); }
StringRecord* checkBoxTitleGetter(Object* c, int32_t) { return caption_get(c); }
void checkBoxTitleSetter(Object* c, int32_t, StringRecord* v) { caption_set(c, v); }
StringRecord* radioTitleGetter(Object* c, int32_t) { return caption_get(c); }
void radioTitleSetter(Object* c, int32_t, StringRecord* v) { caption_set(c, v); }

bool pushButtonDefaultGetter(Object* c, int32_t) { return read_flag(require(c), kDefault); }
void pushButtonDefaultSetter(Object* c, int32_t, Bool32 v) {
  write_flag(require(c), kDefault, as_bool(v));
  // The look moves at once when Default changes. Cancel has no look of its own, so its setter
  // stores the flag and cancel_button reads it when asked.
  if (Pane* p = pane_of_control(c)) default_look(p->frame());
}
bool pushButtonCancelGetter(Object* c, int32_t) { return read_flag(require(c), kCancel); }
void pushButtonCancelSetter(Object* c, int32_t, Bool32 v) { write_flag(require(c), kCancel, as_bool(v)); }

bool checkBoxValueGetter(Object* c, int32_t) { return read_flag(require(c), kValue); }
void checkBoxValueSetter(Object* c, int32_t, Bool32 v) { value_set(c, v); }
bool radioValueGetter(Object* c, int32_t) { return read_flag(require(c), kValue); }
void radioValueSetter(Object* c, int32_t, Bool32 v) { value_set(c, v); }

bool checkBoxGetBoolean(Object* c) { return read_flag(require(c), kValue); }
void checkBoxSetBoolean(Object* c, Bool32 v) { value_set(c, v); }
void checkBoxAddDataNotificationReceiver(Object* c, Object* r) { add_receiver(require(c), kCheckDataReceivers, r); }
void checkBoxRemoveDataNotificationReceiver(Object* c, Object* r) { remove_receiver(require(c), kCheckDataReceivers, r); }
Object* checkBoxGetBoundPart(Object* c, StringRecord* name) { return bound_part(require(c), name, BuiltinClass::SysCheckBoxAction); }
Object* radioGetBoundPart(Object* c, StringRecord* name) { return bound_part(require(c), name, BuiltinClass::SysRadioButtonAction); }

// Pastes the prefix onto ten accessor names, as in pushButtonTextFontGetter. The setters apply the
// new font through set_font if a pane exists.
#define ZQ_STYLE_ENTRIES(prefix, kind)                                                                        \
  StringRecord* prefix##TextFontGetter(Object* c, int32_t) { return style_font_get(c, kind); }                 \
  void prefix##TextFontSetter(Object* c, int32_t, StringRecord* v) { style_font_set(c, kind, v); }              \
  int32_t prefix##TextSizeGetter(Object* c, int32_t) { return style_size_get(c, kind); }                       \
  void prefix##TextSizeSetter(Object* c, int32_t, int32_t v) { style_size_set(c, kind, v); }                    \
  bool prefix##BoldGetter(Object* c, int32_t) { return style_flag_get(c, style_fields(kind).bold); }            \
  void prefix##BoldSetter(Object* c, int32_t, Bool32 v) { style_flag_set(c, style_fields(kind).bold, v); }      \
  bool prefix##ItalicGetter(Object* c, int32_t) { return style_flag_get(c, style_fields(kind).italic); }        \
  void prefix##ItalicSetter(Object* c, int32_t, Bool32 v) { style_flag_set(c, style_fields(kind).italic, v); }  \
  bool prefix##UnderlineGetter(Object* c, int32_t) { return style_flag_get(c, style_fields(kind).underline); }  \
  void prefix##UnderlineSetter(Object* c, int32_t, Bool32 v) { style_flag_set(c, style_fields(kind).underline, v); }

ZQ_STYLE_ENTRIES(pushButton, Kind::Push)
ZQ_STYLE_ENTRIES(checkBox, Kind::Check)
ZQ_STYLE_ENTRIES(radio, Kind::Radio)
#undef ZQ_STYLE_ENTRIES

}  // namespace zq::entry
