// The Graphics object a window's Paint handler draws with.
//
// Invariants:
// - The result carries one reference for the caller, or is nil while the
//   drawing layer offers no Graphics for a window surface; Paint handlers
//   are called either way.
#pragma once
#include "object/object.h"
#include "platform/win32.h"

namespace zq::ui {

class WindowFrame;

// A Graphics drawing on the frame's client area through dc (during paint),
// or on the frame's window when dc is null (the Graphics property).
Object* make_paint_graphics(WindowFrame* frame, HDC dc);

}  // namespace zq::ui
