// Entry routines that hand out the runtime's system objects: the
// application object, System, keyboard and resource-fork objects, the
// system cursors, and the application's cursor setter.
//
// Invariants:
// - Every object result carries one reference for the caller; System,
//   keyboard, resource-fork and cursor objects are new on each call, the
//   application object is the one runtime initialisation made (null before).
// - The cursor setter takes the new cursor's reference before giving up the
//   old one, so setting the cursor already held keeps it alive.
#include "entry_decls.h"
#include "loader/runtime_init.h"
#include "object/builtin_classes.h"
#include "object/mouse_cursor.h"
#include "object/object_lifecycle.h"

namespace zq {

Object* new_mouse_cursor(HCURSOR cursor) {
  Object* o = create_instance(builtin_class(BuiltinClass::MouseCursor));
  field_write<HCURSOR>(o, kMouseCursorHandle, cursor);
  return o;
}

}  // namespace zq

namespace zq::entry {

Object* getAppObject() {
  Object* app = application_object();
  lock_object(app);
  return app;
}

Object* getSystemObject() { return create_instance(builtin_class(BuiltinClass::SystemClass)); }

Object* getKeyboardObject() { return create_instance(builtin_class(BuiltinClass::SysKeyboard)); }

Object* appResourceForkGetter(Object*, int32_t) {
  return create_instance(builtin_class(BuiltinClass::UnnamedResourceFork));
}

void appMouseCursorSetter(Object* app, int32_t, Object* cursor) {
  if (app) store_object_field(app, layout::Application::kMouseCursor, cursor);
}

Object* getArrowCursor() { return new_mouse_cursor(LoadCursorA(nullptr, IDC_ARROW)); }
Object* getWatchCursor() { return new_mouse_cursor(LoadCursorA(nullptr, IDC_WAIT)); }
Object* getIBeamCursor() { return new_mouse_cursor(LoadCursorA(nullptr, IDC_IBEAM)); }

}  // namespace zq::entry
