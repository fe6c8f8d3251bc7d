// The handle-based file interface (_lopen, _lread, ...) on POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32.h"

namespace {
DWORD error_from_errno(int e) { return e == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER; }
}

extern "C" {

HFILE WINAPI _lopen(LPCSTR path, int mode) {
  int flags = O_RDONLY;
  switch (mode & 3) {
    case OF_WRITE: flags = O_WRONLY; break;
    case OF_READWRITE: flags = O_RDWR; break;
    default: break;
  }
  int fd = open(path, flags | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(error_from_errno(errno));
    return HFILE_ERROR;
  }
  return fd;
}

HFILE WINAPI _lcreat(LPCSTR path, int) {
  int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetLastError(error_from_errno(errno));
    return HFILE_ERROR;
  }
  return fd;
}

UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT count) {
  UINT done = 0;
  while (done < count) {
    ssize_t n = read(file, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return static_cast<UINT>(HFILE_ERROR);
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

UINT WINAPI _lwrite(HFILE file, LPCSTR buffer, UINT count) {
  UINT done = 0;
  while (done < count) {
    ssize_t n = write(file, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return static_cast<UINT>(HFILE_ERROR);
    done += static_cast<UINT>(n);
  }
  return done;
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin) {
  int whence = origin == FILE_END ? SEEK_END : origin == FILE_CURRENT ? SEEK_CUR : SEEK_SET;
  off_t r = lseek(file, offset, whence);
  if (r < 0 || r > 0x7FFFFFFF) return HFILE_ERROR;
  return static_cast<LONG>(r);
}

HFILE WINAPI _lclose(HFILE file) { return close(file) == 0 ? 0 : HFILE_ERROR; }

}  // extern "C"
