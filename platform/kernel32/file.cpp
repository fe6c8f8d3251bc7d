// The handle-based file interface (_lopen, _lread, ...) on POSIX
// descriptors; an HFILE is the descriptor itself.
//
// Invariants:
// - Paths go through the path map like every other file call.
// - A read-only file (see file_internal.h) is never opened to write nor
//   emptied by _lcreat.
// - _lwrite of zero bytes sets the end of the file at the current position
//   (shortening or lengthening it), as Windows does.
#define _FILE_OFFSET_BITS 64  // 64-bit sizes, offsets and directory cookies on i386
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_internal.h"
#include "platform/path_map.h"

namespace {

HFILE fail_open(const std::string& p, int e) {
  SetLastError(platform::open_error(p, e));
  return HFILE_ERROR;
}

}  // namespace

extern "C" {

HFILE WINAPI _lopen(LPCSTR path, int mode) {
  std::string p;
  if (!platform::map_path(path, &p)) return HFILE_ERROR;
  int flags = O_RDONLY;
  switch (mode & 3) {
    case OF_WRITE: flags = O_WRONLY; break;
    case OF_READWRITE: flags = O_RDWR; break;
    default: break;
  }
  if (flags != O_RDONLY && platform::is_read_only(p)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  int fd = open(p.c_str(), flags | O_CLOEXEC | O_LARGEFILE);
  if (fd < 0) return fail_open(p, errno);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  return fd;
}

HFILE WINAPI _lcreat(LPCSTR path, int attributes) {
  std::string p;
  if (!platform::map_path(path, &p)) return HFILE_ERROR;
  if (platform::is_read_only(p)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  int fd = open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_LARGEFILE, (attributes & 1) ? 0444 : 0666);
  if (fd < 0) return fail_open(p, errno);
  return fd;
}

UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT count) {
  UINT done = 0;
  while (done < count) {
    ssize_t n = read(file, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(platform::error_from_errno(errno));
      return static_cast<UINT>(HFILE_ERROR);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

UINT WINAPI _lwrite(HFILE file, LPCSTR buffer, UINT count) {
  if (count == 0) {
    off_t at = lseek(file, 0, SEEK_CUR);
    if (at < 0 || ftruncate(file, at) != 0) {
      SetLastError(platform::error_from_errno(errno));
      return static_cast<UINT>(HFILE_ERROR);
    }
    return 0;
  }
  UINT done = 0;
  while (done < count) {
    ssize_t n = write(file, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(platform::error_from_errno(errno));
      return static_cast<UINT>(HFILE_ERROR);
    }
    done += static_cast<UINT>(n);
  }
  return done;
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin) {
  int whence = origin == FILE_END ? SEEK_END : origin == FILE_CURRENT ? SEEK_CUR : SEEK_SET;
  off_t r = lseek(file, offset, whence);
  if (r < 0 || r > 0x7FFFFFFF) {
    SetLastError(r < 0 ? platform::error_from_errno(errno) : ERROR_NEGATIVE_SEEK);
    return HFILE_ERROR;
  }
  return static_cast<LONG>(r);
}

HFILE WINAPI _lclose(HFILE file) { return close(file) == 0 ? 0 : HFILE_ERROR; }

}  // extern "C"
