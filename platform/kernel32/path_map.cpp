// Windows paths to POSIX paths and back (see platform/path_map.h).
#define _FILE_OFFSET_BITS 64  // 64-bit sizes, offsets and directory cookies on i386
#include "platform/path_map.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win32.h"

namespace platform {
namespace {

// ANSI text to UTF-8 (the whole path at once, so a 932 trail byte that
// equals '\' is never taken for a separator).
std::string ansi_to_utf8(const char* text) {
  // With length -1 the count includes the terminator, so "a" gives 2. A result of 0 means the
  // conversion failed, and the text is then returned byte for byte.
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return text;
  std::vector<WCHAR> wide(static_cast<size_t>(n));
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  if (m <= 0) return text;
  std::string out(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, out.data(), m, nullptr, nullptr);
  // m counts the terminator, which must not stay in the string: appending to it later would leave
  // a NUL in the middle of the path.
  out.resize(static_cast<size_t>(m - 1));
  return out;
}

std::string upper_ansi(std::string s) {
  if (!s.empty()) CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

// lstat does not follow links, so a dangling symbolic link counts as existing and keeps its exact
// name.
bool exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// The entry of folder `dir` that names `component` without regard to case,
// or empty when there is none.
std::string find_folded(const std::string& dir, const std::string& component) {
  // A folder that cannot be opened gives the same empty result as one without a match.
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  // Both sides go through the ANSI code page before upper-casing, so in 1252 accented letters fold
  // too. An entry with unmappable characters is compared in its '?' form, the form
  // posix_name_to_ansi gives out for it.
  std::string want = upper_ansi(posix_name_to_ansi(component));
  std::string found;
  while (dirent* e = readdir(d)) {
    if (upper_ansi(posix_name_to_ansi(e->d_name)) == want) {
      // Keeps the spelling on disk, not the folded one. If several entries differ only in case,
      // the first one readdir returns wins.
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::string home_folder() {
  const char* h = std::getenv("HOME");
  if (h && *h == '/') return h;
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

bool make_folders(const std::string& path) {
  // Creates each prefix in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the empty
  // prefix before a leading slash.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  // EEXIST is also reported for a plain file, so success needs this last check that the path is a
  // folder.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string posix_name_to_ansi(const std::string& name) {
  // Only this sizing call needs the strict flag: it rejects invalid UTF-8 before the second call
  // runs.
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.c_str(), -1, nullptr, 0);
  if (n <= 0) return name;  // not UTF-8: byte for byte
  std::vector<WCHAR> wide(static_cast<size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, wide.data(), n);
  int m = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  if (m <= 0) return name;
  std::string out(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, out.data(), m, nullptr, nullptr);
  out.resize(static_cast<size_t>(m - 1));
  return out;
}

// Succeeds for paths that do not exist too. *posix_path is set only on success and *error only on
// failure.
bool windows_to_posix(const char* windows_path, std::string* posix_path, DWORD* error) {
  if (!windows_path || !*windows_path) {
    *error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  std::string p = ansi_to_utf8(windows_path);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  // These prefixes also start with two slashes, so they must go before the network path test
  // below.
  if (p.size() >= 4 && p.compare(0, 4, "//?/") == 0) p.erase(0, 4);
  else if (p.size() >= 4 && p.compare(0, 4, "//./") == 0) p.erase(0, 4);
  if (p.size() >= 2 && p[0] == '/' && p[1] == '/') {
    *error = ERROR_BAD_NETPATH;
    return false;
  }
  bool absolute = false;
  size_t at = 0;
  // The drive letter is dropped: "C:\x" and "D:\x" both give "/x", while "C:x" stays relative to
  // the current folder.
  if (p.size() >= 2 && p[1] == ':' && ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z')) {
    at = 2;
    if (at < p.size() && p[at] == '/') absolute = true;
  } else if (!p.empty() && p[0] == '/') {
    absolute = true;
  }
  bool trailing_slash = p.size() > at && p.back() == '/';

  // Split into components, dropping empty ones and Windows' trailing dots
  // and spaces (but never "." or "..").
  std::vector<std::string> parts;
  size_t i = at;
  // When i equals the size, the component is empty and gets dropped, so a trailing slash adds
  // nothing to parts.
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string c = p.substr(i, j - i);
    if (c != "." && c != "..") {
      while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.pop_back();
    }
    if (!c.empty()) parts.push_back(c);
    i = j + 1;
  }

  std::string out = absolute ? "/" : "";
  // Cleared at the first component with no match. Nothing below a missing folder can be looked up,
  // so the rest keeps the caller's spelling: with only "/docs" on disk, "C:\Docs\New\A.txt" gives
  // "/docs/New/A.txt".
  bool resolving = true;
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string& c = parts[k];
    std::string dir = out;
    std::string candidate = out + c;
    // An exact match wins over a folded one.
    if (resolving && c != "." && c != ".." && !exists(candidate)) {
      std::string folded = find_folded(dir.empty() ? "." : dir, c);
      if (!folded.empty()) candidate = out + folded;
      else resolving = false;
    }
    out = candidate;
    if (k + 1 < parts.size()) out += '/';
  }
  // "C:" alone has no components and means the current folder.
  if (out.empty()) out = ".";
  if (trailing_slash && out.back() != '/') out += '/';
  *posix_path = out;
  return true;
}

std::string posix_to_windows(const std::string& posix_path) {
  std::string p = posix_path;
  if (p.empty() || p[0] != '/') {
    char buf[4096];
    std::string cwd = getcwd(buf, sizeof buf) ? buf : "/";
    if (p.empty() || p == ".") p = cwd;
    else p = (cwd == "/" ? "" : cwd) + "/" + (p.compare(0, 2, "./") == 0 ? p.substr(2) : p);
  }
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string c = p.substr(i, j - i);
    // Resolved by text alone, without following links; at the root it has no effect. From
    // "/home/u", "../b" gives "C:\home\b".
    if (c == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!c.empty() && c != ".") {
      parts.push_back(c);
    }
    i = j + 1;
  }
  std::string out = "C:";
  for (const std::string& c : parts) out += "\\" + posix_name_to_ansi(c);
  // The root needs its backslash, because windows_to_posix reads a bare "C:" as the current
  // folder.
  if (out.size() == 2 || (!p.empty() && p.back() == '/')) out += '\\';
  return out;
}

DWORD error_from_errno(int e) {
  switch (e) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    default: return ERROR_INVALID_PARAMETER;
  }
}

std::string special_folder(SpecialFolder which) {
  std::string path;
  switch (which) {
    case SpecialFolder::Temp: {
      const char* t = std::getenv("TMPDIR");
      path = (t && *t == '/') ? t : "/tmp";
      while (path.size() > 1 && path.back() == '/') path.pop_back();
      break;
    }
    case SpecialFolder::Windows: path = home_folder() + "/.zq/windows"; break;
    case SpecialFolder::System: path = home_folder() + "/.zq/windows/system32"; break;
    case SpecialFolder::Desktop: path = home_folder() + "/Desktop"; break;
    case SpecialFolder::Programs: path = home_folder() + "/.zq/start menu/programs"; break;
    case SpecialFolder::Startup: path = home_folder() + "/.zq/start menu/programs/startup"; break;
    case SpecialFolder::Fonts: path = home_folder() + "/.local/share/fonts"; break;
  }
  // Asking for a folder also creates it; an empty string means that failed.
  return make_folders(path) ? path : std::string();
}

// Returns the length without the NUL on success, otherwise the size needed with it, leaving the
// buffer untouched. For "C:\" a size of 4 returns 3, and a size of 3 returns 4.
DWORD copy_out(const std::string& text, LPSTR buffer, DWORD size) {
  DWORD n = static_cast<DWORD>(text.size());
  if (!buffer || size <= n) return n + 1;
  std::memcpy(buffer, text.c_str(), n + 1);
  return n;
}

}  // namespace platform
