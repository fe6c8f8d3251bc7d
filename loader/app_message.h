// The runtime's own message boxes: caption "ZQ App", an OK button, owned by
// the current owner window (none before the first window exists).
#pragma once
#include <string_view>

namespace zq {
void show_app_message(std::string_view text);
}
