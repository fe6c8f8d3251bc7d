// What the file calls of this folder share: the open-file kernel object,
// the status of a path in Windows terms, and time conversions.
//
// Invariants:
// - READONLY is "the owner may not write" (no S_IWUSR); it is enforced by
//   this layer itself for opening to write, deleting, renaming over and
//   truncating, so it holds even for a process that the kernel would let
//   through (root).
// - HIDDEN is a name that begins with "." or an extended attribute
//   "user.zq.hidden" on the file; creation times that were set are kept in
//   "user.zq.creation" (8 bytes, little-endian FILETIME), else the file
//   system's birth time, else the last write time.
#pragma once
#include <sys/stat.h>
#include <time.h>

#include <string>

#include "platform/kernel_handle.h"
#include "platform/win32.h"

namespace platform {

class OpenFile : public KernelObject {
 public:
  OpenFile(int fd, std::string posix_path, bool delete_on_close)
      : fd_(fd), path_(std::move(posix_path)), delete_on_close_(delete_on_close) {}
  ~OpenFile() override { close(); }
  bool close() override;
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
  bool delete_on_close_;
};

struct FileStatus {
  DWORD attributes = 0;
  uint64_t size = 0;
  FILETIME creation{}, access{}, write{};
};

// The status of the file at a POSIX path (or an open descriptor); false
// with errno set when it cannot be read. `name` is the last component, for
// the dot-name rule of HIDDEN.
bool file_status(const std::string& posix_path, FileStatus* out);
bool fd_status(int fd, const std::string& name, FileStatus* out);

// True when the file exists and carries READONLY.
bool is_read_only(const std::string& posix_path);

// The error for a path that could not be opened: ERROR_PATH_NOT_FOUND when
// its folder is missing, else the errno mapping.
DWORD open_error(const std::string& posix_path, int e);

// Maps a Windows path; on failure sets the last error and returns false.
bool map_path(LPCSTR windows_path, std::string* posix_path);

FILETIME filetime_from_timespec(const timespec& t);
timespec timespec_from_filetime(const FILETIME& f);
uint64_t filetime_ticks(const FILETIME& f);
FILETIME filetime_from_ticks(uint64_t ticks);

// Sets or clears the HIDDEN flag kept beside a file.
bool set_hidden_flag(const std::string& posix_path, bool hidden);

// The creation time kept for a file, stored through a descriptor.
bool store_creation_time(int fd, const FILETIME& creation);

// Copies the bytes of one descriptor into another from their current
// positions; false with errno on a read or write failure.
bool copy_bytes(int from, int to);

}  // namespace platform
