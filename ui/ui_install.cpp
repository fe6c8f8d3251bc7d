// Start-up wiring of the window subsystem: see ui_install.h.
#include "ui/ui_install.h"

#include "ui/pane.h"
#include "ui/ui_services.h"
#include "ui/window_frame.h"

namespace zq::ui {

UiServices& ui_services() {
  static UiServices s;
  return s;
}

WNDPROC frame_procedure() { return &frame_window_proc; }
WNDPROC pane_procedure() { return &pane_window_proc; }

void reset_windows_for_tests() {
  close_all_windows();
  set_focused_pane(nullptr);
  modal_stack().clear();
}

}  // namespace zq::ui
