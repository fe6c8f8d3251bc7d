// Runtime initialisation.
//
// Invariants: see runtime_init.h.
#include "loader/runtime_init.h"

#include <string>
#include <utility>

#include "entry_decls.h"
#include "base/app_message.h"
#include "base/exit_status.h"
#include "loader/linker.h"
#include "loader/program.h"
#include "loader/project_class_table.h"
#include "loader/project_objects.h"
#include "loader/project_settings.h"
#include "loader/runtime_init_hooks.h"
#include "graphics/picture_object.h"
#include "base/abi/boundary.h"
#include "object/builtin_classes.h"
#include "object/class_linker.h"
#include "object/class_lookup.h"
#include "object/object_handle.h"
#include "object/program_classes.h"

namespace zq {
namespace {
// Set once the application object exists and before its Open handler runs; a failed start leaves
// it false.
bool g_initialised = false;
// Never destroyed: the application object lives until the process ends,
// and its destructors must not run during the C++ run-time's exit.
ObjectHandle& app_object() {
  static ObjectHandle& h = *new ObjectHandle();
  return h;
}

// Until the window subsystem installs its procedures, windows of these
// classes answer every message with 0.
LRESULT CALLBACK quiet_window_proc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The hooks are read here, once, so window_proc and pane_proc must be installed before
// runtime_init runs.
void register_window_classes(HINSTANCE instance) {
  const RuntimeInitHooks& h = runtime_init_hooks();
  struct {
    const char* name;
    WNDPROC proc;
  } classes[] = {{"ZQWindow", h.window_proc}, {"ZQ_Pane", h.pane_proc}};
  for (auto& c : classes) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = c.proc ? c.proc : quiet_window_proc;
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.lpszClassName = c.name;
    RegisterClassA(&wc);
  }
}
}  // namespace

RuntimeInitHooks& runtime_init_hooks() {
  // The lambda runs on the first call only, so the picture hook is in place before a subsystem
  // adds or replaces others through the returned reference.
  static RuntimeInitHooks h = [] {
    RuntimeInitHooks made;
    made.attach_picture = graphics::attach_project_picture;
    return made;
  }();
  return h;
}

// The returned Status fails in two places, the class table and the project objects. Both come
// before the application object is made, so no Open handler has run when the caller sees an error.
Status runtime_init(const ProgramImage& image, uint32_t table_address, HINSTANCE instance) {
  if (g_initialised) return {};
  const RuntimeInitHooks& hooks = runtime_init_hooks();

  register_window_classes(instance);
  OleInitialize(nullptr);
  register_builtin_classes();
  if (hooks.install_plugins) hooks.install_plugins();
  set_default_font(DefaultFont{"System", 12});
  bind_pending_plugin_imports();

  auto table = build_program_classes(image, table_address);
  if (!table) return Error{table.error()};
  // The program's classes are published before linking, so that link_all_classes runs with them in
  // place.
  set_program_classes(table->classes);
  link_all_classes();

  Status objects = make_project_objects(image, table->objects_address, instance);
  if (!objects) return Error{objects.error()};

  if (app_settings().mdi && hooks.open_mdi_frame) hooks.open_mdi_frame(app_settings().mdi_caption);

  // A negative application_index means the program has no application class of its own, and the
  // built-in one is used.
  ClassRecord* app_class = table->application_index >= 0 ? table->classes[table->application_index]
                                                         : builtin_class(BuiltinClass::Application);
  app_object() = ObjectHandle::take(create_instance(app_class));
  // Set before the Open call, so that a RuntimeInit reached from the handler returns at once.
  g_initialised = true;

  const HookRecord* open = find_event_handler(app_object().get(), builtin_event(BuiltinClass::Application, "Open"));
  // A missing handler, or one without code, is skipped and start-up still succeeds.
  if (open && open->code) abi::call_compiled(open->code, {abi::word(app_object().get())});
  return {};
}

Object* application_object() { return app_object().get(); }
bool runtime_initialised() { return g_initialised; }

void reset_runtime_init_for_tests() {
  g_initialised = false;
  app_object().reset();
  set_project_objects({});
  set_program_classes({});
  set_app_settings({});
}

}  // namespace zq

namespace zq::entry {

// On failure the process ends here, so control does not return to the compiled program with a
// half-built class table.
void RuntimeInit(void* project_class_table) {
  if (runtime_initialised()) return;
  const LoadedProgram& p = loaded_program();
  ProgramImage image{p.data_base, p.data_size, p.code_base, p.code_size};
  Status s = runtime_init(image, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(project_class_table)),
                          p.instance);
  if (!s) {
    show_app_message("The application could not be started because its class table is damaged: " + s.error() + ".");
    ExitProcess(kExitLoadFailed);
  }
}

Object* RuntimeProjectObject(int32_t index) {
  // The object is locked before it is handed out; RuntimePictureReference shares this path and so
  // does the same.
  Object* o = project_object(index);
  lock_object(o);
  return o;
}

Object* RuntimePictureReference(int32_t index) { return RuntimeProjectObject(index); }

}  // namespace zq::entry
