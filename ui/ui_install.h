// The window subsystem's part of start-up: the window procedures, the
// message-loop hooks and the services it needs from above.
#pragma once
#include "platform/win32.h"

namespace zq::ui {

// Procedures of the runtime's two window classes.
WNDPROC frame_procedure();
WNDPROC pane_procedure();

// Forgets every window and pane (tests start each case afresh).
void reset_windows_for_tests();

}  // namespace zq::ui
