// The runtime's own message boxes: caption "ZQ App", an OK button, owned by
// the current owner window (none before the first window exists).
#pragma once
#include <string_view>

namespace zq {
void show_app_message(std::string_view text);

// The runtime's fatal ends: the message (with the stop icon) and then the
// process ends with the given status. The one way the runtime gives up.
[[noreturn]] void fatal_app_exit(std::string_view text, int status);
}
