// Connects the window subsystem to start-up and the event loop.
#pragma once

namespace zq {

// Installs the window procedures, the loop's window hooks and the services
// the window subsystem asks the loader for. Idempotent.
void install_window_subsystem();

}  // namespace zq
