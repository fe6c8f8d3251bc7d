// Text-style records of controls (TextFont, TextSize, Bold, Italic,
// Underline) as values, and the wrapped-control pane that shows one.
//
// Invariants:
// - A TextStyle is a copy: comparing two tells whether a pane must redraw.
// - A font name that is empty means "System"; a size that is not positive
//   means 12.
// - A WrappedPane owns one use of its font in the font cache from the first
//   apply_font until it closes; closing gives the font back and removes the
//   "ZQInstance" property from its native window.
#pragma once
#include <cstdint>
#include <string>

#include "object/object.h"
#include "platform/win32.h"
#include "ui/pane.h"
#include "ui/ui_objects.h"

namespace zq::ui {

struct TextStyle {
  std::string font;
  int32_t size = 12;
  bool bold = false, italic = false, underline = false;
  bool operator==(const TextStyle& o) const {
    return font == o.font && size == o.size && bold == o.bold && italic == o.italic && underline == o.underline;
  }
  bool operator!=(const TextStyle& o) const { return !(*this == o); }
  uint8_t style_bits() const;
};

TextStyle read_text_style(const Object* c, const TextStyleFields& f);
// One more use of the cache's font for s (see graphics/font_cache.h).
HFONT take_style_font(const TextStyle& s);

// A pane that is a standard Windows control ("BUTTON", "COMBOBOX", "EDIT").
class WrappedPane : public Pane {
 public:
  using Pane::Pane;
  // Creates the control at rect and marks it with "ZQInstance".
  bool create_wrapped(const char* cls, const char* text, DWORD style, DWORD ex_style);
  // Sets the font of s on the control (WM_SETFONT, redrawn), giving back
  // the one it replaces.
  void apply_font(const TextStyle& s);
  HWND native_handle() override { return hwnd; }

 protected:
  void closing_self() override;

 private:
  HFONT font_ = nullptr;
};

// Shared by the text controls' accessors.
Object* require_control(Object* c);

}  // namespace zq::ui
