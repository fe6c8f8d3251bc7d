// Durability and exclusion for handles of the handle-based file interface:
// making written bytes durable, an exclusive lock held for the life of the
// handle, and setting a file's length.
//
// The lock is taken on the open file description (flock), so a second open of
// the same file, in this process or another, is refused while the first handle
// stays open; closing the handle releases it, as does the end of the process.
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32.h"

extern "C" {

BOOL WINAPI _lflush(HFILE file) {
  int r;
  do { r = fdatasync(file); } while (r < 0 && errno == EINTR);
  return r == 0;
}

BOOL WINAPI _llockex(HFILE file) {
  int r;
  do { r = flock(file, LOCK_EX | LOCK_NB); } while (r < 0 && errno == EINTR);
  return r == 0;
}

BOOL WINAPI _lsetsize(HFILE file, LONG size) {
  if (size < 0) return FALSE;
  int r;
  do { r = ftruncate(file, size); } while (r < 0 && errno == EINTR);
  return r == 0;
}

}  // extern "C"
