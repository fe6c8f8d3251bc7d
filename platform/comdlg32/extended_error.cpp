// CommDlgExtendedError (see extended_error.h).
#include "extended_error.h"

#include "platform/commdlg.h"

namespace {
// Holds each thread's dialog error code, which the dialogs set and CommDlgExtendedError reads
// without clearing.
thread_local DWORD t_error = 0;
}

namespace zq::platform {
void set_dialog_error(DWORD code) { t_error = code; }
}  // namespace zq::platform

extern "C" DWORD WINAPI CommDlgExtendedError() { return t_error; }
