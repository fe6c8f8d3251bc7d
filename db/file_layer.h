// The file layer under the database file: whole-file handles with positioned
// reads and writes, durability, an exclusive lock and length changes.
//
// Invariants:
// - Every operation reports failure as a value; nothing throws.
// - A handle's exclusive lock, once taken, lasts until the handle is closed.
// - The storage layer reaches files only through this interface, so tests can
//   put a layer in between that fails or stops at any write point.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace zq::db {

class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Reads up to n bytes at the offset; returns the count read, or -1.
  virtual long read_at(uint32_t offset, void* buffer, uint32_t n) = 0;
  virtual bool write_at(uint32_t offset, const void* buffer, uint32_t n) = 0;
  virtual long size() = 0;  // -1 on failure
  virtual bool set_size(uint32_t n) = 0;
  virtual bool sync() = 0;
  virtual bool lock_exclusive() = 0;
};

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // Opens an existing file for reading and writing; null when it cannot.
  virtual std::unique_ptr<FileHandle> open(const std::string& path) = 0;
  // Creates the file, or empties an existing one.
  virtual std::unique_ptr<FileHandle> create(const std::string& path) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual bool remove(const std::string& path) = 0;
  // Makes the creation or removal of the file at path durable: syncs the
  // folder that lists it, where the file system needs that.
  virtual bool sync_folder_of(const std::string& path) { return true; }
};

// The platform's files (the handle-based file calls of KERNEL).
FileLayer& platform_files();

}  // namespace zq::db
