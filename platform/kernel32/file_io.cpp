// Files by handle: CreateFileA and the calls on its handles, on POSIX
// descriptors. Reads and writes go on until the whole count is done, the
// end of the file is reached or an error occurs, as Windows does for disk
// files; share modes have no POSIX counterpart and are not enforced.
#define _FILE_OFFSET_BITS 64  // 64-bit sizes, offsets and directory cookies on i386
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_internal.h"
#include "platform/path_map.h"

using platform::OpenFile;

namespace {

std::shared_ptr<OpenFile> file_of(HANDLE h) { return platform::lookup_handle_as<OpenFile>(h); }

// Call it straight after the failing call, before anything else can change errno. The false it
// returns lets a BOOL function return the result directly.
bool fail_errno() {
  SetLastError(platform::error_from_errno(errno));
  return false;
}

}  // namespace

extern "C" {

// Settles the error cases Windows tells apart before calling open(), then hands the descriptor to
// an OpenFile behind a new handle. The share mode, security attributes and template handle are
// ignored.
HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                          DWORD flags, HANDLE) {
  std::string p;
  if (!platform::map_path(path, &p)) return INVALID_HANDLE_VALUE;
  bool writing = (access & GENERIC_WRITE) != 0;
  // Access with neither generic bit set still opens the file for reading, since a descriptor needs
  // some mode.
  int oflags = O_CLOEXEC | O_LARGEFILE | (writing ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY);
  struct stat st;
  // Taken before open(), which may create the file; afterwards nothing would tell a new file from
  // an old one.
  bool existed = stat(p.c_str(), &st) == 0;
  switch (disposition) {
    // O_EXCL also catches a file that appears between the stat above and the open; EEXIST then
    // gives the same error as the early check.
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
      if (!writing) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      oflags |= O_TRUNC;
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  if (existed && disposition == CREATE_NEW) {
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  // Needed because a read-only open() of a folder succeeds on POSIX.
  if (existed && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);  // a folder is not opened as a file
    return INVALID_HANDLE_VALUE;
  }
  bool truncating = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  // Tested on the mode bits because open() lets root write regardless. Plain reading of a
  // read-only file passes, even with OPEN_ALWAYS.
  if (existed && (writing || truncating) && !(st.st_mode & S_IWUSR)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (truncating && !writing) oflags = (oflags & ~O_ACCMODE) | O_RDWR;  // POSIX truncates only when writable
  // The mode matters only if open() creates the file, and it does not limit this descriptor: a new
  // read-only file can still be written through the handle that created it.
  mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  int fd = open(p.c_str(), oflags, mode);
  if (fd < 0) {
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : platform::open_error(p, errno));
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = platform::insert_handle(std::make_shared<OpenFile>(fd, p, (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0));
  // Set on success too: OPEN_ALWAYS on an existing file returns a valid handle together with
  // ERROR_ALREADY_EXISTS.
  SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                       : ERROR_SUCCESS);
  return h;
}

// The end of the file is not an error: asking for 16 bytes with 10 left returns TRUE with 10 done,
// and the next call returns TRUE with 0.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD done, LPVOID) {
  if (done) *done = 0;
  auto f = file_of(file);
  if (!f) return FALSE;
  DWORD got = 0;
  while (got < count) {
    ssize_t n = read(f->fd(), static_cast<char*>(buffer) + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Bytes transferred before the error are still reported, as the file position has already
      // moved past them.
      if (done) *done = got;
      return fail_errno();
    }
    if (n == 0) break;
    got += static_cast<DWORD>(n);
  }
  if (done) *done = got;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, LPVOID) {
  if (done) *done = 0;
  auto f = file_of(file);
  if (!f) return FALSE;
  DWORD put = 0;
  // A short write continues from where it stopped: if 3 of 8 bytes go out, the next round offers
  // the remaining 5.
  while (put < count) {
    ssize_t n = write(f->fd(), static_cast<const char*>(buffer) + put, count - put);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (done) *done = put;
      return fail_errno();
    }
    put += static_cast<DWORD>(n);
  }
  if (done) *done = put;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distance_high, DWORD method) {
  auto f = file_of(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  // Without a high half the distance is a signed 32-bit value, so -1 steps back one byte. With
  // one, the low half is unsigned: high 0 and low -1 mean 4294967295 forward, while high -1 and
  // low -16 mean 16 back.
  int64_t d = distance_high ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distance_high)) << 32) |
                                                   static_cast<uint32_t>(distance))
                            : static_cast<int64_t>(distance);
  int whence = method == FILE_END ? SEEK_END : method == FILE_CURRENT ? SEEK_CUR : SEEK_SET;
  if (method > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // The start is resolved first so that a negative target gets its own error: from position 10, a
  // distance of -20 gives -10 and ERROR_NEGATIVE_SEEK.
  off_t base = whence == SEEK_SET ? 0 : lseek(f->fd(), 0, whence);
  if (base < 0 || base + d < 0) {
    SetLastError(base < 0 ? platform::error_from_errno(errno) : ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  off_t r = lseek(f->fd(), base + d, SEEK_SET);
  if (r < 0) {
    fail_errno();
    return INVALID_SET_FILE_POINTER;
  }
  if (distance_high) *distance_high = static_cast<LONG>(static_cast<uint64_t>(r) >> 32);
  // A low half of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER, so callers need the cleared last
  // error to tell that offset from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(r);
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD size_high) {
  auto f = file_of(file);
  if (!f) return INVALID_FILE_SIZE;
  struct stat st;
  if (fstat(f->fd(), &st) != 0) {
    fail_errno();
    return INVALID_FILE_SIZE;
  }
  uint64_t size = static_cast<uint64_t>(st.st_size);
  // A size of 0x100000010 is returned as high 1 and low 16.
  if (size_high) *size_high = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
  auto f = file_of(file);
  if (!f) return FALSE;
  off_t at = lseek(f->fd(), 0, SEEK_CUR);
  // Works in both directions and leaves the position alone: at position 100, a 40-byte file grows
  // to 100 bytes, the gap reading as zeros.
  if (at < 0 || ftruncate(f->fd(), at) != 0) return fail_errno();
  return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
  auto f = file_of(file);
  if (!f) return FALSE;
  // EINVAL means the descriptor is of a kind that cannot be synchronised, such as a pipe, so it
  // counts as success.
  if (fdatasync(f->fd()) != 0 && errno != EINVAL) return fail_errno();
  return TRUE;
}

BOOL WINAPI GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME access, LPFILETIME write) {
  auto f = file_of(file);
  if (!f) return FALSE;
  platform::FileStatus s;
  // The empty name is harmless here because it serves the attributes, and only the times are used.
  if (!platform::fd_status(f->fd(), "", &s)) return fail_errno();
  if (creation) *creation = s.creation;
  if (access) *access = s.access;
  if (write) *write = s.write;
  return TRUE;
}

BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access, const FILETIME* write) {
  auto f = file_of(file);
  if (!f) return FALSE;
  timespec times[2];
  // UTIME_OMIT makes futimens leave that time unchanged, so a null argument keeps the file's own
  // value.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (access) times[0] = platform::timespec_from_filetime(*access);
  if (write) times[1] = platform::timespec_from_filetime(*write);
  if ((access || write) && futimens(f->fd(), times) != 0) return fail_errno();
  // Stored separately because futimens has no creation time. If this fails, the access and write
  // times set above stay changed.
  if (creation && !platform::store_creation_time(f->fd(), *creation)) return fail_errno();
  return TRUE;
}

}  // extern "C"
