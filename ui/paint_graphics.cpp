// The Paint handler's Graphics: see paint_graphics.h.
#include "ui/paint_graphics.h"

namespace zq::ui {

// PENDING GRAPHICS: the drawing layer's Graphics for a window surface is
// not available yet; Paint handlers receive nil until it is.
Object* make_paint_graphics(WindowFrame*, HDC) { return nullptr; }

}  // namespace zq::ui
