// Graphics objects for windows and panes: a port whose surface is a native
// window's client area, optionally at an offset inside it.
//
// Invariants:
// - Outside a paint the surface draws on the window's DC from GetDC; between
//   window_graphics_begin_paint and window_graphics_end_paint on the DC the
//   caller got from BeginPaint. Both calls release the port first if it is
//   current, so it never keeps a DC across the switch.
// - The DC is set to TA_BASELINE and its viewport origin to minus the
//   offset while the port holds it; a paint DC gets its alignment and
//   viewport origin back when the port gives it up.
// - After window_graphics_detach (the window is being destroyed) the
//   Graphics object stays valid and draws nothing.
// - Other code that draws on the window's DC calls release_current_port()
//   (drawing_port.h) first.
#pragma once
#include <cstdint>
#include <string_view>

#include "object/object.h"
#include "platform/win32.h"

namespace zq::graphics {

// The text settings a window frame or pane gives its port.
struct PortTextSettings {
  std::string_view font = "System";
  int32_t size = 12;
  uint8_t style = 0;  // bold 1, italic 2, underline 4, condensed 8
};

// A new Graphics object (count 1) drawing on hwnd's client area. offset is
// the surface's left and top inside its window (a pane's position; 0, 0
// for a window): drawing entries add it to every coordinate and the DC's
// viewport origin takes it away again.
Object* new_window_graphics(HWND hwnd, POINT offset, const PortTextSettings& text);
void window_graphics_set_offset(Object* graphics, POINT offset);
void window_graphics_begin_paint(Object* graphics, HDC paint_dc);
void window_graphics_end_paint(Object* graphics);
void window_graphics_detach(Object* graphics);

}  // namespace zq::graphics
