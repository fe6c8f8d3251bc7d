// PopupMenu: a wrapped "COMBOBOX" (a drop-down list) whose pane keeps its
// own copy of the text-style record.
//
// Invariants:
// - The text-style accessors are pane-mirrored: a setter writes the control's
//   record and, with a pane, the pane's copy (then sets the copy's font on
//   the control and invalidates); a getter reads the pane's copy when there
//   is a pane, else the control's record.
// - InitialValue is consumed when the pane is made: its lines (separated by
//   carriage returns) become the rows, and the field is emptied.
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

#ifndef _WIN32
#include "platform/winuser_combobox.h"
#endif

namespace zq::ui {
namespace {
using namespace text_field;
constexpr TextStyleFields kStyle = kRecordAt88;
constexpr int kDropDownExtra = 200;

class PopupPane : public WrappedPane {
 public:
  using WrappedPane::WrappedPane;
  TextStyle style;  // the pane's copy

  void set_bounds(Rect16 r, bool redraw) override {
    Pane::set_bounds(r, false);
    if (hwnd) MoveWindow(hwnd, r.left, r.top, r.width(), r.height() + kDropDownExtra, redraw);
  }
  void restyle() {
    apply_font(style);
    invalidate();
  }
};

PopupPane* popup_pane(Object* c) { return c ? dynamic_cast<PopupPane*>(pane_of_control(c)) : nullptr; }

void add_initial_rows(HWND combo, std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string_view::npos) end = text.size();
    std::string row(text.substr(start, end - start));
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    start = end + 1;
  }
}

void make_popup_pane(Object* c) {
  if (pane_of_control(c)) return;
  WindowFrame* f = field_read<WindowFrame*>(c, control_field::kFrame);
  if (!f || !f->hwnd) return;
  auto* p = new PopupPane(f);
  p->control = c;
  p->rect = read_rect(c, control_field::kBounds);
  p->style = read_text_style(c, kStyle);
  if (p->create_wrapped("COMBOBOX", "", WS_VSCROLL | CBS_DROPDOWNLIST, 0)) {
    p->apply_font(p->style);
    StringHandle initial = StringHandle::adopt(field_read<StringRecord*>(c, kPopupInitialValue));
    add_initial_rows(p->hwnd, initial.view());
  }
  store_string_field(c, kPopupInitialValue, nullptr);
  field_write<Pane*>(c, control_field::kPane, p);
}

void destroy_popup_menu(Object* c) {
  if (Pane* p = pane_of_control(c)) p->close();
  store_string_field(c, kStyle.font, nullptr);
  store_string_field(c, kPopupInitialValue, nullptr);
  store_object_field(c, kPopupProvider, nullptr);
}

// The record the getters read: the pane's copy, else the control's.
TextStyle current_style(Object* c) {
  if (PopupPane* p = popup_pane(c)) return p->style;
  return read_text_style(c, kStyle);
}

template <typename Change>
void change_style(Object* c, Change change) {
  require_control(c);
  if (PopupPane* p = popup_pane(c)) {
    change(p->style);
    p->restyle();
  }
}

}  // namespace

void install_popup_menu() {
  set_pane_maker(builtin_class(BuiltinClass::PopupMenu), &make_popup_pane);
  set_builtin_lifecycle(BuiltinClass::PopupMenu, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_popup_menu>::call));
}

}  // namespace zq::ui

namespace zq::entry {
using namespace zq::ui;
using zq::ui::text_field::kRecordAt88;

StringRecord* popupTextFontGetter(Object* c, int32_t) {
  require_control(c);
  if (popup_pane(c)) return StringHandle::from(current_style(c).font).detach();
  return load_string_field(c, kRecordAt88.font);
}
void popupTextFontSetter(Object* c, int32_t, StringRecord* v) {
  store_string_field(require_control(c), kRecordAt88.font, v);
  change_style(c, [&](TextStyle& s) { s.font = std::string(record_text(v), record_length(v)); });
}
int32_t popupTextSizeGetter(Object* c, int32_t) { return current_style(require_control(c)).size; }
void popupTextSizeSetter(Object* c, int32_t, int32_t v) {
  field_write<int16_t>(require_control(c), kRecordAt88.size, static_cast<int16_t>(v));
  change_style(c, [&](TextStyle& s) { s.size = static_cast<int16_t>(v); });
}
#define ZQ_POPUP_FLAG(Name, member)                                                            \
  bool popup##Name##Getter(Object* c, int32_t) { return current_style(require_control(c)).member; } \
  void popup##Name##Setter(Object* c, int32_t, Bool32 v) {                                    \
    write_flag(require_control(c), kRecordAt88.member, as_bool(v));                            \
    change_style(c, [&](TextStyle& s) { s.member = as_bool(v); });                             \
  }
ZQ_POPUP_FLAG(Bold, bold)
ZQ_POPUP_FLAG(Italic, italic)
ZQ_POPUP_FLAG(Underline, underline)
#undef ZQ_POPUP_FLAG

}  // namespace zq::entry
