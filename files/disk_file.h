// The disk file: the runtime's small file object under every stream, and
// what other subsystems use for files of their own (temporary files).
//
// Invariants:
// - A disk file holds one OS file handle (HFILE_ERROR once closed), an
//   optional mark to delete the file when it is closed, and an optional
//   attached object that it owns.
// - close() releases everything exactly once, in this order: the attached
//   object, the handle, then the file itself when marked. Destruction
//   closes a file that is still open.
// - Positions and lengths are 32-bit as the language's Integer; set_length
//   with a negative length, or beyond 2^31-1, changes nothing.
// - Operations on a closed file do nothing and report failure or 0.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "object/object_handle.h"
#include "platform/win32.h"

namespace zq::files {

class DiskFile {
 public:
  // _lcreat: creates the file, emptying an existing one. Null on failure.
  static std::unique_ptr<DiskFile> create(const std::string& path);
  // _lopen: opens an existing file for reading, or reading and writing.
  static std::unique_ptr<DiskFile> open(const std::string& path, bool read_write);

  ~DiskFile();
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  // Reads up to count bytes; *got is the number read. False only on a read
  // error (or a closed file).
  bool read(void* buffer, int32_t count, int32_t* got);
  bool write(const void* buffer, int32_t count);
  void close();
  bool is_open() const { return handle_ != HFILE_ERROR; }
  bool at_end();
  bool set_position(int32_t offset);
  int32_t position();
  int32_t length();
  bool set_length(int32_t n);

  void delete_when_closed(const std::string& path) {
    delete_path_ = path;
    delete_on_close_ = true;
  }
  void attach(ObjectHandle object) { attached_ = std::move(object); }

 private:
  explicit DiskFile(HFILE h) : handle_(h) {}
  HFILE handle_;
  bool delete_on_close_ = false;
  std::string delete_path_;
  ObjectHandle attached_;
};

}  // namespace zq::files
