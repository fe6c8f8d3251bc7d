// Text-style records and wrapped-control panes: see text_style.h.
#include "ui/text_style.h"

#include <utility>

#include "base/raise.h"
#include "graphics/font_cache.h"
#include "object/field_access.h"
#include "ui/text_controls.h"
#include "values/string_handle.h"

namespace zq::ui {

uint8_t TextStyle::style_bits() const {
  return (bold ? graphics::kStyleBold : 0) | (italic ? graphics::kStyleItalic : 0) |
         (underline ? graphics::kStyleUnderline : 0);
}

// The font name is copied into the TextStyle, so the result keeps no tie to the control's string.
// The size is stored as 16 bits in the object and widened here. Raw values are kept: an empty name
// or a size of 0 is replaced only in take_style_font, so an empty name and "System" compare as
// different styles though they ask for the same font.
TextStyle read_text_style(const Object* c, const TextStyleFields& f) {
  TextStyle s;
  StringHandle name = StringHandle::adopt(field_read<StringRecord*>(c, f.font));
  s.font = std::string(name.view());
  s.size = field_read<int16_t>(c, f.size);
  s.bold = read_flag(c, f.bold);
  s.italic = read_flag(c, f.italic);
  s.underline = read_flag(c, f.underline);
  return s;
}

HFONT take_style_font(const TextStyle& s) {
  return graphics::take_font(s.font.empty() ? std::string_view("System") : std::string_view(s.font),
                             s.size > 0 ? s.size : 12, s.style_bits());
}

bool WrappedPane::create_wrapped(const char* cls, const char* text, DWORD style, DWORD ex_style) {
  if (!create_native(cls, text, style, ex_style)) return false;
  SetPropA(hwnd, "ZQInstance", this);
  return true;
}

void WrappedPane::apply_font(const TextStyle& s) {
  if (!hwnd) return;
  // The new font is taken and set before the old one goes back, so the control is not left drawing
  // with a returned font. On the first call the exchange yields null.
  HFONT made = take_style_font(s);
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
  graphics::give_back_font(std::exchange(font_, made));
}

void WrappedPane::closing_self() {
  graphics::give_back_font(std::exchange(font_, nullptr));
  // The property is removed only while it still names this pane.
  if (hwnd && pane_from_property(hwnd) == this) RemovePropA(hwnd, "ZQInstance");
}

Object* require_control(Object* c) {
  if (!c) raise_builtin_exception(BuiltinException::NilObject);
  return c;
}

}  // namespace zq::ui

namespace zq::ui {

void install_text_controls() {
  static bool done = false;
  if (done) return;
  done = true;
  install_static_text();
  install_group_box();
  install_popup_menu();
  install_edit_field();
}

}  // namespace zq::ui
