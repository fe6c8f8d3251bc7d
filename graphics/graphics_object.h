// The Graphics object: a drawing port pointer at +24, then Copies (+28),
// FirstPage (+32) and LastPage (+36), the last three set for printer pages
// only and 0 otherwise.
//
// Invariants:
// - A Graphics object owns its port (made with it, destroyed by its
//   destructor); the port owns its surface.
// - port_of gives null for a null object or one whose port is gone, and
//   every entry treats that as nothing to draw on.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/drawing_port.h"
#include "graphics/surface.h"
#include "object/object.h"

namespace zq::graphics {

constexpr int32_t kGraphicsPortField = 24;
constexpr int32_t kGraphicsCopiesField = 28;
constexpr int32_t kGraphicsFirstPageField = 32;
constexpr int32_t kGraphicsLastPageField = 36;

// A new Graphics object (count 1) with a new port on the surface.
Object* new_graphics(std::unique_ptr<Surface> surface);
DrawingPort* port_of(Object* graphics);

}  // namespace zq::graphics
