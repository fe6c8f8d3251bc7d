// StaticText: a "ZQ_Pane" window the runtime draws itself, holding its own
// copies of the text, alignment, colour, MultiLine and text style.
//
// Invariants:
// - The control's fields are the stored values; the pane's copies are what
//   is drawn. Every setter stores into the control and, with a pane, brings
//   the pane's copy up to date and invalidates it (the style and colour
//   setters only when the copy changed).
// - A StaticText without pane only stores.
#include <string>

#include "base/abi/boundary.h"
#include "entry_decls.h"
#include "graphics/color.h"
#include "graphics/drawing_port.h"
#include "graphics/font_cache.h"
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

class TextPane : public Pane {
 public:
  using Pane::Pane;
  std::string text;
  int32_t align = 0;
  int32_t color = 0;
  bool multi_line = false;
  TextStyle style;

  void draw(HDC dc) override {
    if (!hwnd || text.empty()) return;
    graphics::release_current_port();
    RECT r{};
    GetClientRect(hwnd, &r);
    HFONT font = take_style_font(style);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    int old_mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_color = SetTextColor(dc, graphics::colorref_of_color(color));
    UINT old_align = SetTextAlign(dc, TA_TOP | TA_LEFT);
    UINT format = DT_NOPREFIX | (multi_line ? DT_WORDBREAK : DT_SINGLELINE);
    if (align == 1) format |= DT_CENTER;
    else if (align == 2) format |= DT_RIGHT;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SetTextAlign(dc, old_align);
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
    if (old) SelectObject(dc, old);
    graphics::give_back_font(font);
  }

  void take_values(Object* c) {
    StringHandle t = StringHandle::adopt(field_read<StringRecord*>(c, kStaticText));
    text = std::string(t.view());
    align = field_read<int16_t>(c, kStaticAlign);
    color = field_read<int32_t>(c, kStaticColor);
    multi_line = read_flag(c, kStaticMultiLine);
    style = read_text_style(c, kStaticStyle);
  }
};

TextPane* text_pane(Object* c) { return c ? dynamic_cast<TextPane*>(pane_of_control(c)) : nullptr; }

void make_text_pane(Object* c) {
  if (pane_of_control(c)) return;
  WindowFrame* f = field_read<WindowFrame*>(c, control_field::kFrame);
  if (!f || !f->hwnd) return;
  auto* p = new TextPane(f);
  p->control = c;
  p->rect = read_rect(c, control_field::kBounds);
  p->take_values(c);
  p->create_native("ZQ_Pane", "", 0, WS_EX_TRANSPARENT);
  field_write<Pane*>(c, control_field::kPane, p);
}

// The control's style record copied into the pane; redrawn when it differs.
void restyle(Object* c) {
  TextPane* p = text_pane(c);
  if (!p) return;
  TextStyle now = read_text_style(c, kStaticStyle);
  if (now == p->style) return;
  p->style = now;
  p->invalidate();
}

void destroy_static_text(Object* c) {
  if (Pane* p = pane_of_control(c)) p->close();
  store_string_field(c, kStaticText, nullptr);
  store_string_field(c, kStaticStyle.font, nullptr);
}

}  // namespace

void install_static_text() {
  set_pane_maker(builtin_class(BuiltinClass::StaticText), &make_text_pane);
  set_builtin_lifecycle(BuiltinClass::StaticText, nullptr,
                        reinterpret_cast<Code>(&abi::Wrap<&destroy_static_text>::call));
}

}  // namespace zq::ui

namespace zq::entry {
using namespace zq::ui;

void staticCaptionSetter(Object* c, int32_t field, StringRecord* v) {
  store_string_field(require_control(c), field, v);
  if (TextPane* p = text_pane(c)) {
    p->text = std::string(record_text(v), record_length(v));
    p->invalidate();
  }
}

void staticTextAlignSetter(Object* c, int32_t field, int32_t v) {
  field_write<int16_t>(require_control(c), field, static_cast<int16_t>(v));
  if (TextPane* p = text_pane(c)) {
    p->align = static_cast<int16_t>(v);
    p->invalidate();
  }
}

void staticTextColorSetter(Object* c, int32_t field, int32_t v) {
  field_write<int32_t>(require_control(c), field, v);
  if (TextPane* p = text_pane(c); p && p->color != v) {
    p->color = v;
    p->invalidate();
  }
}

void staticTextFontSetter(Object* c, int32_t field, StringRecord* v) {
  store_string_field(require_control(c), field, v);
  restyle(c);
}

void staticTextSizeSetter(Object* c, int32_t field, int32_t v) {
  field_write<int16_t>(require_control(c), field, static_cast<int16_t>(v));
  restyle(c);
}

void staticAttributeSetter(Object* c, int32_t field, Bool32 v) {
  write_flag(require_control(c), field, as_bool(v));
  restyle(c);
}

}  // namespace zq::entry
