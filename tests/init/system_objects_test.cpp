// The system objects handed out by entry routines: the application object,
// System, keyboard and resource-fork objects, system cursors, and the
// application's cursor.
#include <gtest/gtest.h>

#include "entry_decls.h"
#include "loader/runtime_init.h"
#include "object/builtin_classes.h"
#include "object/builtin_layout.h"
#include "object/field_access.h"
#include "object/mouse_cursor.h"
#include "object/object_handle.h"
#include "tests/init/image_builder.h"

using namespace zq;
namespace fx = zq::image_fixture;

// The application object is one shared object that each call returns with one more reference,
// while the other getters make a new object per call. The test uses no fixture and resets the
// runtime itself at both ends.
TEST(SystemObjects, ApplicationObjectIsSharedOthersAreNew) {
  reset_runtime_init_for_tests();
  EXPECT_EQ(entry::getAppObject(), nullptr);
  fx::Image im;
  ASSERT_TRUE(runtime_init(im.image(), fx::class_table(im, {}, {}), nullptr).ok());
  Object* a = entry::getAppObject();
  Object* b = entry::getAppObject();
  EXPECT_EQ(a, b);
  // One reference is the runtime's own and two came from the getter calls above.
  EXPECT_EQ(a->refcount, 3);
  entry::RuntimeUnlockObject(a);
  entry::RuntimeUnlockObject(b);

  struct Case {
    Object* (*make)();
    BuiltinClass cls;
  } cases[] = {{entry::getSystemObject, BuiltinClass::SystemClass},
               {entry::getKeyboardObject, BuiltinClass::SysKeyboard},
               {[] { return entry::appResourceForkGetter(application_object(), 0); },
                BuiltinClass::UnnamedResourceFork}};
  for (const Case& c : cases) {
    // take() adopts the reference that the getter returned and adds none, so the count below is 1
    // and the handle releases it.
    ObjectHandle x = ObjectHandle::take(c.make());
    ObjectHandle y = ObjectHandle::take(c.make());
    EXPECT_NE(x.get(), y.get());
    EXPECT_EQ(x->cls, builtin_class(c.cls));
    EXPECT_EQ(x->refcount, 1);
  }
  reset_runtime_init_for_tests();
}

TEST(SystemObjects, ApplicationCursorSetterKeepsTheHeldCursor) {
  reset_runtime_init_for_tests();
  fx::Image im;
  ASSERT_TRUE(runtime_init(im.image(), fx::class_table(im, {}, {}), nullptr).ok());
  Object* app = application_object();
  Object* arrow = entry::getArrowCursor();
  EXPECT_EQ(mouse_cursor_handle(arrow), LoadCursorA(nullptr, IDC_ARROW));
  entry::appMouseCursorSetter(app, 0, arrow);
  entry::RuntimeUnlockObject(arrow);  // the application holds the only reference
  // Sets the cursor that is already held, with a count of 1. A setter that released the old cursor
  // before adding a reference to the new one would destroy it here.
  entry::appMouseCursorSetter(app, 0, arrow);
  EXPECT_EQ(arrow->refcount, 1);
  Object* got = entry::objGetter(app, layout::Application::kMouseCursor);
  EXPECT_EQ(got, arrow);
  // The getter added a reference for the caller. It has to go back before the field is cleared, or
  // the cursor would outlive the application's hold on it.
  entry::RuntimeUnlockObject(got);
  // Null is accepted and drops the last reference, so arrow must not be used from here on.
  entry::appMouseCursorSetter(app, 0, nullptr);
  EXPECT_EQ(field_read<Object*>(app, layout::Application::kMouseCursor), nullptr);

  ObjectHandle wait = ObjectHandle::take(entry::getWatchCursor());
  ObjectHandle ibeam = ObjectHandle::take(entry::getIBeamCursor());
  EXPECT_EQ(mouse_cursor_handle(wait.get()), LoadCursorA(nullptr, IDC_WAIT));
  EXPECT_EQ(mouse_cursor_handle(ibeam.get()), LoadCursorA(nullptr, IDC_IBEAM));
  reset_runtime_init_for_tests();
}
