// GroupBox: a wrapped "BUTTON" of style BS_GROUPBOX whose window text is
// the Caption and whose font comes from the text-style record.
//
// Invariants:
// - The Caption field is the stored caption; with a pane the control's
//   window text follows every assignment.
// - Every text-style assignment, with a pane, sets the font made from the
//   whole record on the control at once (WM_SETFONT).
#include <string>

#include "base/abi/boundary.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/field_access.h"
#include "object/object_lifecycle.h"
#include "object/pane_hooks.h"
#include "ui/text_controls.h"
#include "ui/text_style.h"
#include "ui/window_frame.h"
#include "values/string_handle.h"

namespace zq::ui {
namespace {
using namespace text_field;
// Wraps a native group box for control objects. install_group_box registers the pane maker and the
// destroy hook for the class. From then on the object's fields hold the state, and the pane, once
// made, mirrors it. Setters write the field first and then push to the pane if there is one, so
// values assigned before the pane exists are picked up when it is made.
constexpr TextStyleFields kStyle = kRecordAt88;

class GroupPane : public WrappedPane {
 public:
  using WrappedPane::WrappedPane;
  void set_text(std::string_view text) {
    // The view need not end in a zero byte, so it is copied into a std::string first. The control
    // shows text only up to the first zero byte, while the field keeps the whole string.
    if (hwnd) SetWindowTextA(hwnd, std::string(text).c_str());
  }
};

// Gives null for a null object, for no pane and for a pane of another class, so callers need just
// one test.
GroupPane* group_pane(Object* c) { return c ? dynamic_cast<GroupPane*>(pane_of_control(c)) : nullptr; }

void make_group_pane(Object* c) {
  if (pane_of_control(c)) return;
  WindowFrame* f = field_read<WindowFrame*>(c, control_field::kFrame);
  // Without a native frame window there is no parent to create the control in. Nothing is stored,
  // so a later call can still make the pane.
  if (!f || !f->hwnd) return;
  auto* p = new GroupPane(f);
  p->control = c;
  p->rect = read_rect(c, control_field::kBounds);
  StringHandle caption = StringHandle::adopt(field_read<StringRecord*>(c, kGroupCaption));
  // The pane is stored below even if the control was not created, and the check at the top then
  // turns later calls away.
  if (p->create_wrapped("BUTTON", caption.c_view(), BS_GROUPBOX, 0)) p->apply_font(read_text_style(c, kStyle));
  field_write<Pane*>(c, control_field::kPane, p);
}

// Rereads the whole record, so a setter must store its value before calling this.
void restyle(Object* c) {
  if (GroupPane* p = group_pane(c)) p->apply_font(read_text_style(c, kStyle));
}

void destroy_group_box(Object* c) {
  if (Pane* p = pane_of_control(c)) p->close();
  store_string_field(c, kGroupCaption, nullptr);
  store_string_field(c, kStyle.font, nullptr);
}

}  // namespace

void install_group_box() {
  set_pane_maker(builtin_class(BuiltinClass::GroupBox), &make_group_pane);
  set_builtin_lifecycle(BuiltinClass::GroupBox, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_group_box>::call));
}

}  // namespace zq::ui

namespace zq::entry {
using namespace zq::ui;
using zq::ui::text_field::kGroupCaption;
using zq::ui::text_field::kRecordAt88;

StringRecord* groupCaptionGetter(Object* c, int32_t) {
  return load_string_field(require_control(c), kGroupCaption);
}
void groupCaptionSetter(Object* c, int32_t, StringRecord* v) {
  store_string_field(require_control(c), kGroupCaption, v);
  if (GroupPane* p = group_pane(c)) p->set_text(std::string_view(record_text(v), record_length(v)));
}

StringRecord* groupTextFontGetter(Object* c, int32_t) {
  return load_string_field(require_control(c), kRecordAt88.font);
}
void groupTextFontSetter(Object* c, int32_t, StringRecord* v) {
  store_string_field(require_control(c), kRecordAt88.font, v);
  restyle(c);
}
int32_t groupTextSizeGetter(Object* c, int32_t) { return field_read<int16_t>(require_control(c), kRecordAt88.size); }
// The size is kept in 16 bits: 12 stays 12, but 70000 is stored as 4464 (70000 - 65536).
void groupTextSizeSetter(Object* c, int32_t, int32_t v) {
  field_write<int16_t>(require_control(c), kRecordAt88.size, static_cast<int16_t>(v));
  restyle(c);
}
#define ZQ_GROUP_FLAG(Name, member)                                                            \
  bool group##Name##Getter(Object* c, int32_t) { return read_flag(require_control(c), kRecordAt88.member); } \
  void group##Name##Setter(Object* c, int32_t, Bool32 v) {                                    \
    write_flag(require_control(c), kRecordAt88.member, as_bool(v));                            \
    restyle(c);                                                                                \
  }
ZQ_GROUP_FLAG(Bold, bold)
ZQ_GROUP_FLAG(Italic, italic)
ZQ_GROUP_FLAG(Underline, underline)
#undef ZQ_GROUP_FLAG

}  // namespace zq::entry
