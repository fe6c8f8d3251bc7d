// Generic field accessors of the entry table: object fields and the
// invalidating setters that plugin controls use for their properties.
//
// Invariants:
// - A field position is a byte offset into the object, a constant the
//   compiled code or a property table passes.
// - Setters take the reference to the new value before giving up the old
//   one, so storing the value a field already holds keeps it alive.
// - The invalidating setters store exactly as the plain setters do, then ask
//   a control's pane to redraw.
// - A nil object raises NilObjectException instead of touching memory.
#include <cstring>

#include "entry_decls.h"
#include "base/fatal.h"
#include "base/raise.h"
#include "object/field_access.h"
#include "object/object_lifecycle.h"
#include "object/pane_hooks.h"
#include "values/string_handle.h"

namespace zq {
namespace {
// A field of no object: the language's nil object error, never a wild write.
Object* require(Object* o) {
  if (!o) raise_builtin_exception(BuiltinException::NilObject);
  return o;
}
}  // namespace
}  // namespace zq

namespace zq::entry {

Object* objGetter(Object* o, int32_t position) {
  require(o);
  Object* v = field_read<Object*>(o, position);
  lock_object(v);
  return v;
}

void objSetter(Object* o, int32_t position, Object* value) { store_object_field(require(o), position, value); }

void intInvalidateSetter(Object* o, int32_t position, int32_t value) {
  require(o);
  field_write<int32_t>(o, position, value);
  request_pane_redraw(o);
}

void boolInvalidateSetter(Object* o, int32_t position, Bool32 value) {
  require(o);
  field_write<uint8_t>(o, position, static_cast<uint8_t>(value & 0xFF));
  request_pane_redraw(o);
}

void stringInvalidateSetter(Object* o, int32_t position, StringRecord* value) {
  store_string_field(require(o), position, value);
  request_pane_redraw(o);
}

void objInvalidateSetter(Object* o, int32_t position, Object* value) {
  store_object_field(require(o), position, value);
  request_pane_redraw(o);
}

}  // namespace zq::entry
