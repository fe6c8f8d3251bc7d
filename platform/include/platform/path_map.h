// Linux only: where Windows paths meet the POSIX file system. Every file
// call of the layer takes its path through here.
//
// Invariants:
// - Every drive letter names the POSIX root: 'C:\dir\f.txt', '\dir\f.txt'
//   and 'D:\dir\f.txt' all map to '/dir/f.txt'; 'C:f.txt' and 'f.txt' are
//   relative to the working directory. Windows paths handed back to callers
//   are absolute 'C:\...' paths, so the two directions are inverses.
// - Backslashes and slashes both separate; repeated separators collapse;
//   trailing dots and spaces of a name are dropped, as Windows drops them.
//   The '\\?\' and '\\.\' prefixes are accepted before a drive path;
//   network paths ('\\server\share') have no mapping (ERROR_BAD_NETPATH).
// - Text is in the ANSI code page on the Windows side and UTF-8 on the
//   POSIX side. A POSIX name that is not valid UTF-8 reaches the Windows
//   side byte for byte, and the case-insensitive lookup finds it again.
// - Letter case: each component that does not exist as written is looked
//   up without regard to case (ANSI upper-casing) among the entries of the
//   folder resolved so far; an exact match always wins. Components after
//   the first missing one are kept as written.
// - Special folders live under the user's home folder ($HOME), or under the
//   working directory when there is no home; the layer creates them on
//   first use.
#pragma once
#include <string>

#include "platform/win32_types.h"

namespace platform {

// The POSIX path for a Windows path. On failure returns false and sets the
// Windows error code in *error (ERROR_PATH_NOT_FOUND for an empty path,
// ERROR_BAD_NETPATH for a network path).
bool windows_to_posix(const char* windows_path, std::string* posix_path, DWORD* error);

// The Windows path ('C:\...') for a POSIX path; a relative path is taken
// from the working directory.
std::string posix_to_windows(const std::string& posix_path);

// A POSIX directory entry name as the Windows side sees it (ANSI code page).
std::string posix_name_to_ansi(const std::string& name);

// The Windows error code for a POSIX errno value of a file operation.
DWORD error_from_errno(int e);

enum class SpecialFolder {
  Windows,      // the Windows directory
  System,       // the system directory
  Temp,         // the temporary folder ($TMPDIR or /tmp)
  Desktop,      // the desktop folder
  Programs,     // the start menu's programs
  Startup,      // the programs started at log-on
  Fonts,        // the user's fonts
};
// The POSIX path of a special folder, created if missing; empty when it
// cannot be made.
std::string special_folder(SpecialFolder which);

// Copies a result text into a Win32 output buffer: returns the length
// without the terminator when it fits, otherwise the size needed including
// the terminator (the convention of GetTempPathA, GetCurrentDirectoryA...).
DWORD copy_out(const std::string& text, LPSTR buffer, DWORD size);

}  // namespace platform
