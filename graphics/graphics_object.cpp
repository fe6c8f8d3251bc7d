// The Graphics object: see graphics_object.h.
#include "graphics/graphics_object.h"

#include "base/abi/boundary.h"
#include "object/builtin_classes.h"
#include "object/builtin_layout.h"
#include "object/field_access.h"
#include "object/object_lifecycle.h"

namespace zq::graphics {
namespace {

// Ties the lifetime of a drawing port to its Graphics object: new_graphics stores a new port in
// the object, and the registered destructor deletes it. The last field starts at 36 and takes 4
// bytes, which must end exactly at the object's size.
static_assert(kGraphicsLastPageField + 4 == layout::Graphics::kSize, "the Graphics object is 40 bytes");

void destroy_graphics(Object* g) {
  delete field_read<DrawingPort*>(g, kGraphicsPortField);
  field_write<DrawingPort*>(g, kGraphicsPortField, nullptr);
}

// The initialiser registers destroy_graphics during static initialisation; the bool exists only to
// make that run.
const bool g_installed = [] {
  set_builtin_lifecycle(BuiltinClass::Graphics, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_graphics>::call));
  return true;
}();

}  // namespace

Object* new_graphics(std::unique_ptr<Surface> surface) {
  Object* g = create_instance(builtin_class(BuiltinClass::Graphics));
  field_write<DrawingPort*>(g, kGraphicsPortField, new DrawingPort(std::move(surface)));
  return g;
}

DrawingPort* port_of(Object* graphics) {
  return graphics ? field_read<DrawingPort*>(graphics, kGraphicsPortField) : nullptr;
}

}  // namespace zq::graphics
