// Connects the window subsystem to start-up and the event loop: see
// ui_wiring.h.
#include "loader/ui_wiring.h"

#include "base/app_message.h"
#include "loader/event_loop.h"
#include "loader/program.h"
#include "loader/project_objects.h"
#include "loader/project_settings.h"
#include "loader/runtime_init.h"
#include "loader/runtime_init_hooks.h"
#include "ui/buttons.h"
#include "ui/menus.h"
#include "ui/text_controls.h"
#include "ui/ui_install.h"
#include "ui/ui_services.h"
#include "ui/window_frame.h"

namespace zq {

// Must run before runtime_init, which reads the window procedures when it registers the window
// classes. Repeating it stores the same pointers again.
void install_window_subsystem() {
  ui::install_buttons();
  ui::install_text_controls();
  RuntimeInitHooks& h = runtime_init_hooks();
  h.window_proc = ui::frame_procedure();
  h.pane_proc = ui::pane_procedure();
  h.build_menu_bar = ui::build_menu_bar;
  // A string_view need not end in a NUL, so the caption is copied into a string that lives until
  // the call returns.
  h.open_mdi_frame = [](std::string_view caption) { ui::open_mdi_frame(std::string(caption).c_str()); };

  LoopPollers& p = loop_pollers();
  p.show_pending_windows = ui::show_pending_windows;
  p.needs_polling = ui::needs_polling;
  p.track_mouse = ui::track_mouse;
  p.preprocess_message = ui::preprocess_message;
  p.window_list_empty = ui::window_list_empty;
  p.close_all_windows = ui::close_all_windows;
  p.some_window_cancels_close = ui::some_window_cancels_close;
  p.close_described_windows = ui::close_described_windows;
  p.begin_modal = ui::begin_modal;
  p.modal_still_open = ui::modal_still_open;
  p.end_modal = ui::end_modal;

  ui::UiServices& s = ui::ui_services();
  s.project_object = project_object;
  // Gives the number of bytes from an address to the end of the program's data, or 0 outside it.
  // With base 1000 and size 100, address 1090 gives 10 and address 1100 gives 0.
  s.data_available = [](const void* at) -> size_t {
    const LoadedProgram& prog = loaded_program();
    auto* b = static_cast<const uint8_t*>(at);
    if (!prog.data_base || b < prog.data_base || b >= prog.data_base + prog.data_size) return 0;
    return static_cast<size_t>(prog.data_base + prog.data_size - b);
  };
  s.application = application_object;
  s.mdi_mode = [] { return app_settings().mdi; };
  // The quit flag is set only if request_quit() agrees; a false result leaves the event loop's
  // flag untouched.
  s.request_quit = [] {
    if (request_quit()) set_quit_flag();
  };
  s.show_message = [](const char* text) { show_app_message(text); };
}

}  // namespace zq
