// SHELL32 for the Linux build: opening documents with the desktop's
// opener, and the paths of the shell's special folders.
//
// Invariants:
// - ShellExecuteA starts `xdg-open` with the document as its one argument
//   (posix_spawnp, never a shell command line), so no byte of a path is
//   ever read as shell syntax; it does not wait for the opener, and the
//   opener is reaped when it ends. Results follow Win32: a value above 32
//   is success; 2 (file not found), 31 (no association: no opener, or a
//   verb other than "open") otherwise.
// - SHGetFolderPathA gives Windows paths of folders under the user's home
//   (platform/path_map.h); the recycle bin and the control panel are not
//   folders of the file system and fail with E_FAIL.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ole32.h"
#include "platform/win32_types.h"

#define CSIDL_PROGRAMS 0x0002
#define CSIDL_CONTROLS 0x0003
#define CSIDL_STARTUP 0x0007
#define CSIDL_BITBUCKET 0x000a
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_FONTS 0x0014
#define SHGFP_TYPE_CURRENT 0
#ifndef E_FAIL
#define E_FAIL (static_cast<HRESULT>(0x80004005L))
#endif
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

extern "C" {
HINSTANCE WINAPI ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
HRESULT WINAPI SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
}

namespace platform::headless {
// Replaces starting the opener (tests): the argument vector goes to the
// function instead, which returns whether the start succeeded. Empty
// function: start it for real.
void set_launcher(std::function<bool(const std::vector<std::string>&)> launcher);
}
