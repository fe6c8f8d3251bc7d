// The error CommDlgExtendedError reports: one per thread, set by the last
// common dialog that ran on it (0 for success or a cancel).
#pragma once
#include "platform/win32_types.h"

namespace zq::platform {

void set_dialog_error(DWORD code);

}  // namespace zq::platform
