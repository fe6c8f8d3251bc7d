// Files and folders by path: attributes, copy, move, delete, folders, and
// the folders the system names (temporary, current, system, Windows).
//
// Invariants:
// - No call loses data when it fails: CopyFileA writes a new file beside
//   the target and renames it into place only when every byte is written;
//   a copy onto the same file fails (ERROR_SHARING_VIOLATION) and leaves it
//   whole; MoveFileA never replaces an existing target unless asked to
//   (MOVEFILE_REPLACE_EXISTING), and then never a read-only one.
// - A name that differs from an existing one only in letter case names that
//   file; moving a file onto such a name changes the case of its name.
#define _FILE_OFFSET_BITS 64  // 64-bit sizes, offsets and directory cookies on i386
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "file_internal.h"
#include "platform/path_map.h"

namespace {

bool fail(DWORD code) {
  SetLastError(code);
  return false;
}
bool fail_errno(const std::string& p) { return fail(platform::open_error(p, errno)); }

std::string folder_of(const std::string& p) {
  std::string s = p;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : s.substr(0, slash);
}

// The last component of a Windows path as written (ANSI), and mapped.
std::string literal_name(LPCSTR windows_path) {
  std::string w(windows_path);
  while (!w.empty() && (w.back() == '\\' || w.back() == '/')) w.pop_back();
  size_t cut = w.find_last_of("\\/:");
  std::string mapped;
  DWORD e;
  std::string name = cut == std::string::npos ? w : w.substr(cut + 1);
  if (!platform::windows_to_posix(name.c_str(), &mapped, &e)) return name;
  return mapped;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// rename without replacing: renameat2(RENAME_NOREPLACE), or link and
// unlink for files where the file system lacks it.
int rename_no_replace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
  if (syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /* RENAME_NOREPLACE */) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    if (link(from.c_str(), to.c_str()) != 0) return -1;
    return unlink(from.c_str());
  }
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from.c_str(), to.c_str());
}

// Copies the file `from` to `to` through a temporary file in to's folder.
bool copy_file(const std::string& from, const std::string& to, bool replace) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_LARGEFILE);
  if (in < 0) return fail_errno(from);
  struct stat st;
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in);
    return fail(ERROR_ACCESS_DENIED);
  }
  std::string tmp = folder_of(to) + "/.zq-copy-XXXXXX";
  int out = mkostemp(tmp.data(), O_CLOEXEC | O_LARGEFILE);
  if (out < 0) {
    int e = errno;
    close(in);
    return fail(platform::open_error(to, e));
  }
  bool ok = platform::copy_bytes(in, out);
  int e = errno;
  timespec times[2] = {st.st_atim, st.st_mtim};  // CopyFile keeps the last write time
  if (ok) {
    futimens(out, times);
    (void)fchmod(out, st.st_mode & 07777);  // the copy keeps READONLY as Windows' does
  }
  if (close(out) != 0 && ok) {
    ok = false;
    e = errno;
  }
  close(in);
  if (ok) {
    if (replace) ok = rename(tmp.c_str(), to.c_str()) == 0;
    else ok = rename_no_replace(tmp, to) == 0;
    e = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    return fail(e == EEXIST ? ERROR_FILE_EXISTS : platform::error_from_errno(e));
  }
  return true;
}

UINT system_folder(platform::SpecialFolder which, LPSTR buffer, UINT size) {
  std::string p = platform::special_folder(which);
  if (p.empty()) return fail(ERROR_PATH_NOT_FOUND), 0;
  return platform::copy_out(platform::posix_to_windows(p), buffer, size);
}

}  // namespace

extern "C" {

DWORD WINAPI GetFileAttributesA(LPCSTR path) {
  std::string p;
  if (!platform::map_path(path, &p)) return INVALID_FILE_ATTRIBUTES;
  platform::FileStatus s;
  if (!platform::file_status(p, &s)) return fail_errno(p), INVALID_FILE_ATTRIBUTES;
  return s.attributes;
}

BOOL WINAPI SetFileAttributesA(LPCSTR path, DWORD attributes) {
  std::string p;
  if (!platform::map_path(path, &p)) return FALSE;
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return fail_errno(p);
  mode_t mode = st.st_mode & 07777;
  if (!S_ISDIR(st.st_mode)) {
    if (attributes & FILE_ATTRIBUTE_READONLY) mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && chmod(p.c_str(), mode) != 0) return fail_errno(p);
  }
  if (!platform::set_hidden_flag(p, (attributes & FILE_ATTRIBUTE_HIDDEN) != 0)) {
    // Dot names are hidden by their name; elsewhere the flag needs a file
    // system with user attributes.
    if (attributes & FILE_ATTRIBUTE_HIDDEN) return fail(ERROR_ACCESS_DENIED);
  }
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR path) {
  std::string p;
  if (!platform::map_path(path, &p)) return FALSE;
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return fail_errno(p);
  if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
  if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) return fail(ERROR_ACCESS_DENIED);
  if (unlink(p.c_str()) != 0) return fail_errno(p);
  return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  std::string p;
  if (!platform::map_path(path, &p)) return FALSE;
  if (mkdir(p.c_str(), 0777) != 0) return fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : platform::open_error(p, errno));
  return TRUE;
}

BOOL WINAPI RemoveDirectoryA(LPCSTR path) {
  std::string p;
  if (!platform::map_path(path, &p)) return FALSE;
  if (rmdir(p.c_str()) != 0) return fail(errno == ENOTDIR ? ERROR_DIRECTORY_INVALID : platform::open_error(p, errno));
  return TRUE;
}

BOOL WINAPI CopyFileA(LPCSTR from, LPCSTR to, BOOL fail_if_exists) {
  std::string f, t;
  if (!platform::map_path(from, &f) || !platform::map_path(to, &t)) return FALSE;
  struct stat fs, ts;
  if (stat(f.c_str(), &fs) != 0) return fail_errno(f);
  if (stat(t.c_str(), &ts) == 0) {
    if (same_file(fs, ts)) return fail(ERROR_SHARING_VIOLATION);
    if (fail_if_exists) return fail(ERROR_FILE_EXISTS);
    if (S_ISDIR(ts.st_mode) || !(ts.st_mode & S_IWUSR)) return fail(ERROR_ACCESS_DENIED);
  }
  return copy_file(f, t, !fail_if_exists) ? TRUE : FALSE;
}

BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  std::string f, t;
  if (!platform::map_path(from, &f) || !platform::map_path(to, &t)) return FALSE;
  struct stat fs, ts;
  if (lstat(f.c_str(), &fs) != 0) return fail_errno(f);
  bool target = lstat(t.c_str(), &ts) == 0;
  if (target && same_file(fs, ts)) {
    // The same file under another letter case: rename to the name as written.
    std::string literal = folder_of(t) + "/" + literal_name(to);
    if (literal == f) return TRUE;
    if (rename(f.c_str(), literal.c_str()) != 0) return fail_errno(literal);
    return TRUE;
  }
  if (target) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return fail(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(ts.st_mode) || (S_ISREG(ts.st_mode) && !(ts.st_mode & S_IWUSR))) return fail(ERROR_ACCESS_DENIED);
  }
  int r = target ? rename(f.c_str(), t.c_str()) : rename_no_replace(f, t);
  if (r == 0) return TRUE;
  if (errno == EEXIST) return fail(ERROR_ALREADY_EXISTS);
  if (errno != EXDEV || !(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(fs.st_mode)) {
    return fail(errno == EXDEV ? ERROR_NOT_SAME_DEVICE : platform::open_error(t, errno));
  }
  if (!copy_file(f, t, target)) return FALSE;
  if (unlink(f.c_str()) != 0) return fail_errno(f);
  return TRUE;
}

BOOL WINAPI MoveFileA(LPCSTR from, LPCSTR to) { return MoveFileExA(from, to, MOVEFILE_COPY_ALLOWED); }

DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer) {
  std::string p = platform::special_folder(platform::SpecialFolder::Temp);
  if (p.empty()) p = "/tmp";
  std::string w = platform::posix_to_windows(p);
  if (w.back() != '\\') w += '\\';
  return platform::copy_out(w, buffer, size);
}

UINT WINAPI GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer) {
  if (!folder || !buffer) return fail(ERROR_INVALID_PARAMETER), 0;
  std::string base(folder);
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
  auto name_for = [&](UINT n) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
    return base + pre + hex + ".TMP";
  };
  if (unique != 0) {
    std::string w = name_for(unique);
    if (w.size() >= MAX_PATH) return fail(ERROR_BUFFER_OVERFLOW), 0;
    std::memcpy(buffer, w.c_str(), w.size() + 1);
    return unique & 0xFFFF;
  }
  // Windows' scheme: start from the clock and take the first free number.
  UINT start = (GetTickCount() & 0xFFFF) | 1;
  for (UINT i = 0; i < 0xFFFF; ++i) {
    UINT n = ((start + i - 1) % 0xFFFF) + 1;
    std::string w = name_for(n);
    std::string p;
    if (!platform::map_path(w.c_str(), &p)) return 0;
    int fd = open(p.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail_errno(p), 0;
    }
    close(fd);
    if (w.size() >= MAX_PATH) {
      unlink(p.c_str());
      return fail(ERROR_BUFFER_OVERFLOW), 0;
    }
    std::memcpy(buffer, w.c_str(), w.size() + 1);
    return n;
  }
  return fail(ERROR_FILE_EXISTS), 0;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return fail(platform::error_from_errno(errno)), 0;
  return platform::copy_out(platform::posix_to_windows(buf), buffer, size);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR path) {
  std::string p;
  if (!platform::map_path(path, &p)) return FALSE;
  if (chdir(p.c_str()) != 0) return fail_errno(p);
  return TRUE;
}

UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) {
  return system_folder(platform::SpecialFolder::System, buffer, size);
}

UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  return system_folder(platform::SpecialFolder::Windows, buffer, size);
}

// Every drive letter names the one POSIX root; the system shows it as C:.
DWORD WINAPI GetLogicalDrives() { return 1u << 2; }

DWORD WINAPI GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* file_part) {
  std::string p;
  if (!platform::map_path(path, &p)) return 0;
  std::string w = platform::posix_to_windows(p);
  DWORD r = platform::copy_out(w, buffer, size);
  if (file_part && r < size) {
    char* cut = std::strrchr(buffer, '\\');
    *file_part = cut && cut[1] ? cut + 1 : nullptr;
  }
  return r;
}

}  // extern "C"
