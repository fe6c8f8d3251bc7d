// EditField, thin for now: a wrapped "EDIT" control that takes the font of
// the text-style record and the Text when it is made.
//
// Invariants:
// - The text-style record reaches the control only when the pane is made;
//   later assignments are stored (the pane's set-font does nothing).
// - Text: with a pane the control's window text (the setter also stores
//   the string); without pane the stored string.
// - Border, MultiLine and ScrollBar are stored and used when the pane is
//   made.
#include <string>
#include <vector>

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
constexpr TextStyleFields kStyle = kRecordAt88;

class EditPane : public WrappedPane {
 public:
  using WrappedPane::WrappedPane;
  bool can_focus() override { return enabled && is_shown() && hwnd; }
  void take_focus() override {
    if (hwnd && GetFocus() != hwnd) SetFocus(hwnd);
  }
  void control_notify(int code) override {
    if (code == EN_SETFOCUS && focused_pane() != this) give_focus(this);
  }
  void set_text(std::string_view text) {
    if (hwnd) SetWindowTextA(hwnd, std::string(text).c_str());
  }
  std::string text() const {
    if (!hwnd) return {};
    std::vector<char> buf(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1);
    int n = GetWindowTextA(hwnd, buf.data(), static_cast<int>(buf.size()));
    return std::string(buf.data(), static_cast<size_t>(n > 0 ? n : 0));
  }
};

EditPane* edit_pane(Object* c) { return c ? dynamic_cast<EditPane*>(pane_of_control(c)) : nullptr; }

void make_edit_pane(Object* c) {
  if (pane_of_control(c)) return;
  WindowFrame* f = field_read<WindowFrame*>(c, control_field::kFrame);
  if (!f || !f->hwnd) return;
  auto* p = new EditPane(f);
  p->control = c;
  p->rect = read_rect(c, control_field::kBounds);
  bool multi = read_flag(c, kEditMultiLine);
  DWORD style = multi ? (ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL) : ES_AUTOHSCROLL;
  DWORD ex = read_flag(c, kEditBorder) ? WS_EX_CLIENTEDGE : 0;
  StringHandle text = StringHandle::adopt(field_read<StringRecord*>(c, kEditText));
  if (p->create_wrapped("EDIT", text.c_view(), style, ex)) p->apply_font(read_text_style(c, kStyle));
  field_write<Pane*>(c, control_field::kPane, p);
}

void destroy_edit_field(Object* c) {
  if (Pane* p = pane_of_control(c)) p->close();
  store_string_field(c, kStyle.font, nullptr);
  store_string_field(c, kEditText, nullptr);
}

}  // namespace

void install_edit_field() {
  set_pane_maker(builtin_class(BuiltinClass::EditField), &make_edit_pane);
  set_builtin_lifecycle(BuiltinClass::EditField, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_edit_field>::call));
}

}  // namespace zq::ui

namespace zq::entry {
using namespace zq::ui;
using namespace zq::ui::text_field;

StringRecord* editTextGetter(Object* c, int32_t) {
  if (EditPane* p = edit_pane(require_control(c))) return StringHandle::from(p->text()).detach();
  return load_string_field(c, kEditText);
}
void editTextSetter(Object* c, int32_t, StringRecord* v) {
  store_string_field(require_control(c), kEditText, v);
  if (EditPane* p = edit_pane(c)) p->set_text(std::string_view(record_text(v), record_length(v)));
}

StringRecord* editTextFontGetter(Object* c, int32_t) {
  return load_string_field(require_control(c), kRecordAt88.font);
}
void editTextFontSetter(Object* c, int32_t, StringRecord* v) { store_string_field(require_control(c), kRecordAt88.font, v); }
int32_t editTextSizeGetter(Object* c, int32_t) { return field_read<int16_t>(require_control(c), kRecordAt88.size); }
void editTextSizeSetter(Object* c, int32_t, int32_t v) {
  field_write<int16_t>(require_control(c), kRecordAt88.size, static_cast<int16_t>(v));
}
#define ZQ_EDIT_FLAG(Name, field)                                                                   \
  bool edit##Name##Getter(Object* c, int32_t) { return read_flag(require_control(c), field); }       \
  void edit##Name##Setter(Object* c, int32_t, Bool32 v) { write_flag(require_control(c), field, as_bool(v)); }
ZQ_EDIT_FLAG(Bold, kRecordAt88.bold)
ZQ_EDIT_FLAG(Italic, kRecordAt88.italic)
ZQ_EDIT_FLAG(Underline, kRecordAt88.underline)
ZQ_EDIT_FLAG(Border, kEditBorder)
ZQ_EDIT_FLAG(MultiLine, kEditMultiLine)
ZQ_EDIT_FLAG(ScrollBar, kEditScrollBar)
#undef ZQ_EDIT_FLAG

}  // namespace zq::entry
