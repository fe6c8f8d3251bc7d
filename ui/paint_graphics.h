// The Graphics objects of window frames: the one a Paint handler draws
// with, and the window's persistent Graphics property.
//
// Invariants:
// - A paint Graphics draws through the BeginPaint DC between
//   make_paint_graphics and end_paint_graphics and carries one reference for
//   the caller.
// - A window's persistent Graphics draws on the frame's window outside
//   paints and is detached (drawing nothing, still valid) when the frame is
//   destroyed.
#pragma once
#include "object/object.h"
#include "platform/win32.h"

namespace zq::ui {

class WindowFrame;

Object* make_paint_graphics(WindowFrame* frame, HDC paint_dc);
void end_paint_graphics(Object* graphics);
// A Graphics on the frame's client area, outside paints (count 1).
Object* make_window_graphics(WindowFrame* frame);
void detach_window_graphics(Object* graphics);

}  // namespace zq::ui
