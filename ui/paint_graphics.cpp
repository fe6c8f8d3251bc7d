// Graphics objects of window frames: see paint_graphics.h.
#include "ui/paint_graphics.h"

#include "graphics/window_graphics.h"
#include "ui/window_frame.h"

namespace zq::ui {

Object* make_paint_graphics(WindowFrame* frame, HDC paint_dc) {
  if (!frame || !frame->hwnd) return nullptr;
  Object* g = graphics::new_window_graphics(frame->hwnd, POINT{0, 0}, graphics::PortTextSettings{});
  if (g && paint_dc) graphics::window_graphics_begin_paint(g, paint_dc);
  return g;
}

void end_paint_graphics(Object* g) {
  if (!g) return;
  graphics::window_graphics_end_paint(g);
  graphics::window_graphics_detach(g);  // a handler may keep it: it draws nothing after the paint
}

Object* make_window_graphics(WindowFrame* frame) { return make_paint_graphics(frame, nullptr); }

void detach_window_graphics(Object* g) {
  if (g) graphics::window_graphics_detach(g);
}

}  // namespace zq::ui
