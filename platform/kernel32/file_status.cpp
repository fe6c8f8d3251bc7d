// Status of files in Windows terms, and the helpers the file calls share
// (see file_internal.h).
#define _FILE_OFFSET_BITS 64  // 64-bit sizes, offsets and directory cookies on i386
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

#include "file_internal.h"
#include "platform/path_map.h"

namespace platform {
namespace {

// 134774 days from 1601 to 1970 times 864000000000 ticks a day.
constexpr uint64_t kUnixEpochTicks = 116444736000000000ull;  // 1970-01-01 as a FILETIME
constexpr char kHiddenAttr[] = "user.zq.hidden";
constexpr char kCreationAttr[] = "user.zq.creation";

// Trailing slashes go first, so "/a/.b/" gives ".b" and its dot still counts for the hidden rule
// in fill. The root "/" gives an empty name.
std::string last_component(const std::string& p) {
  std::string s = p;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

// Any length but 8, including the -1 of a missing attribute, leaves *out untouched, so the
// caller's earlier value stands. Bytes are stored lowest first: 01 02 followed by zeros reads as
// 0x0201.
bool read_creation(ssize_t n, const uint8_t* b, FILETIME* out) {
  if (n != 8) return false;
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  *out = filetime_from_ticks(v);
  return true;
}

void fill(const struct stat& st, const std::string& name, bool hidden_attr, FileStatus* out) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  else a |= FILE_ATTRIBUTE_ARCHIVE;
  // Only the owner's write bit decides, for folders as well as files.
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  // The size test keeps "." visible and the last test keeps ".." visible; ".x" is hidden by name
  // alone, without the attribute.
  if (hidden_attr || (name.size() > 1 && name[0] == '.' && name != "..")) a |= FILE_ATTRIBUTE_HIDDEN;
  out->attributes = a;
  out->size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  out->access = filetime_from_timespec(st.st_atim);
  out->write = filetime_from_timespec(st.st_mtim);
  // A fallback only: the callers run birth_time and then read_creation after this, and each
  // overwrites it when it has something better.
  out->creation = out->write;
}

#if defined(STATX_BTIME)
void birth_time(int dirfd, const char* path, int flags, FileStatus* out) {
  struct statx sx;
  // statx can succeed without a birth time, so the returned mask must be checked before stx_btime
  // is used.
  if (statx(dirfd, path, flags, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
    timespec t{static_cast<time_t>(sx.stx_btime.tv_sec), static_cast<long>(sx.stx_btime.tv_nsec)};
    out->creation = filetime_from_timespec(t);
  }
}
#else
void birth_time(int, const char*, int, FileStatus*) {}
#endif

}  // namespace

// A second call does nothing and reports success. The descriptor is forgotten even when closing
// fails, so it is never closed twice. errno is saved before unlink, which may change it.
bool OpenFile::close() {
  if (fd_ < 0) return true;
  bool ok = ::close(fd_) == 0;
  int e = errno;
  fd_ = -1;
  if (delete_on_close_) unlink(path_.c_str());
  if (!ok) SetLastError(error_from_errno(e));
  return ok;
}

// On failure errno is left from stat, and GetFileAttributesA turns it into a Windows error.
// Attribute reads that fail are not errors: the file is then simply not flagged, or keeps the
// creation time found so far.
bool file_status(const std::string& posix_path, FileStatus* out) {
  struct stat st;
  if (stat(posix_path.c_str(), &st) != 0) return false;
  char flag = 0;
  bool hidden = getxattr(posix_path.c_str(), kHiddenAttr, &flag, 1) == 1 && flag == '1';
  fill(st, last_component(posix_path), hidden, out);
  birth_time(AT_FDCWD, posix_path.c_str(), 0, out);
  uint8_t b[8];
  read_creation(getxattr(posix_path.c_str(), kCreationAttr, b, sizeof b), b, &out->creation);
  return true;
}

// As file_status, but for an open descriptor; the name serves only the dot rule.
bool fd_status(int fd, const std::string& name, FileStatus* out) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  char flag = 0;
  bool hidden = fgetxattr(fd, kHiddenAttr, &flag, 1) == 1 && flag == '1';
  fill(st, name, hidden, out);
  // With AT_EMPTY_PATH the empty path makes statx describe fd itself.
  birth_time(fd, "", AT_EMPTY_PATH, out);
  uint8_t b[8];
  read_creation(fgetxattr(fd, kCreationAttr, b, sizeof b), b, &out->creation);
  return true;
}

bool store_creation_time(int fd, const FILETIME& creation) {
  uint64_t v = filetime_ticks(creation);
  uint8_t b[8];
  // Lowest byte first, the order read_creation expects; change both together or stored times
  // become unreadable.
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  return fsetxattr(fd, kCreationAttr, b, sizeof b, 0) == 0;
}

bool set_hidden_flag(const std::string& posix_path, bool hidden) {
  if (hidden) return setxattr(posix_path.c_str(), kHiddenAttr, "1", 1, 0) == 0;
  // ENODATA means the flag was not there, which is the state asked for.
  return removexattr(posix_path.c_str(), kHiddenAttr) == 0 || errno == ENODATA;
}

bool is_read_only(const std::string& posix_path) {
  struct stat st;
  return stat(posix_path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// ENOENT alone can't tell a missing file from a missing folder, so the parent is looked up: for
// "/a/b", path not found if "/a" is no folder, otherwise file not found. The caller passes errno
// by value, so the stat here can't disturb it.
DWORD open_error(const std::string& posix_path, int e) {
  if (e == ENOENT) {
    std::string dir = posix_path;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
  }
  return error_from_errno(e);
}

// Sets the last error itself, so callers only need to return their failure value.
bool map_path(LPCSTR windows_path, std::string* posix_path) {
  DWORD error = 0;
  if (windows_to_posix(windows_path, posix_path, &error)) return true;
  SetLastError(error);
  return false;
}

FILETIME filetime_from_ticks(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}
uint64_t filetime_ticks(const FILETIME& f) {
  return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
}

FILETIME filetime_from_timespec(const timespec& t) {
  int64_t ticks = static_cast<int64_t>(t.tv_sec) * 10000000 + t.tv_nsec / 100 + static_cast<int64_t>(kUnixEpochTicks);
  // Times before 1601 become 0 instead of wrapping to a huge unsigned value.
  return filetime_from_ticks(ticks < 0 ? 0 : static_cast<uint64_t>(ticks));
}

timespec timespec_from_filetime(const FILETIME& f) {
  int64_t rel = static_cast<int64_t>(filetime_ticks(f) - kUnixEpochTicks);
  int64_t sec = rel / 10000000;
  int64_t rem = rel % 10000000;
  // Division truncates toward zero, but tv_nsec must not be negative. One tick before 1970 gives
  // sec 0 and rem -1, which becomes sec -1 and 999999900 ns.
  if (rem < 0) {
    rem += 10000000;
    --sec;
  }
  timespec t;
  t.tv_sec = static_cast<time_t>(sec);
  t.tv_nsec = static_cast<long>(rem * 100);
  return t;
}

// Copies from the current offsets until end of file. On false, errno still holds the cause, which
// copy_file reads straight afterwards.
bool copy_bytes(int from, int to) {
  char buf[1 << 16];
  for (;;) {
    ssize_t n = read(from, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // write may take fewer bytes than offered, so the rest is offered again from where it stopped.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
}

}  // namespace platform
