// The disk file on the handle-based file calls (see disk_file.h).
#include "files/disk_file.h"

#include <climits>

namespace zq::files {

std::unique_ptr<DiskFile> DiskFile::create(const std::string& path) {
  HFILE h = _lcreat(path.c_str(), 0);
  if (h == HFILE_ERROR) return nullptr;
  return std::unique_ptr<DiskFile>(new DiskFile(h));
}

std::unique_ptr<DiskFile> DiskFile::open(const std::string& path, bool read_write) {
  HFILE h = _lopen(path.c_str(), read_write ? OF_READWRITE : OF_READ);
  if (h == HFILE_ERROR) return nullptr;
  return std::unique_ptr<DiskFile>(new DiskFile(h));
}

DiskFile::~DiskFile() { close(); }

bool DiskFile::read(void* buffer, int32_t count, int32_t* got) {
  *got = 0;
  if (!is_open() || count < 0) return false;
  if (count == 0) return true;
  UINT n = _lread(handle_, buffer, static_cast<UINT>(count));
  if (n == static_cast<UINT>(HFILE_ERROR)) return false;
  *got = static_cast<int32_t>(n);
  return true;
}

bool DiskFile::write(const void* buffer, int32_t count) {
  if (!is_open() || count <= 0) return count == 0 && is_open();
  UINT n = _lwrite(handle_, static_cast<LPCSTR>(buffer), static_cast<UINT>(count));
  return n == static_cast<UINT>(count);
}

void DiskFile::close() {
  // The attached object goes first: it may still use the file's contents.
  attached_.reset();
  if (is_open()) {
    _lclose(handle_);
    handle_ = HFILE_ERROR;
    if (delete_on_close_) DeleteFileA(delete_path_.c_str());
  }
  delete_on_close_ = false;
}

bool DiskFile::at_end() { return !is_open() || position() >= length(); }

bool DiskFile::set_position(int32_t offset) {
  if (!is_open() || offset < 0) return false;
  return _llseek(handle_, offset, FILE_BEGIN) != HFILE_ERROR;
}

int32_t DiskFile::position() {
  if (!is_open()) return 0;
  LONG p = _llseek(handle_, 0, FILE_CURRENT);
  return p == HFILE_ERROR ? 0 : p;
}

int32_t DiskFile::length() {
  if (!is_open()) return 0;
  LONG here = _llseek(handle_, 0, FILE_CURRENT);
  LONG end = _llseek(handle_, 0, FILE_END);
  if (here != HFILE_ERROR) _llseek(handle_, here, FILE_BEGIN);
  return end == HFILE_ERROR ? 0 : end;
}

bool DiskFile::set_length(int32_t n) {
  // A negative length would make the seek fail and the zero-byte write cut
  // the file at the current position instead: refuse it.
  if (!is_open() || n < 0) return false;
  LONG here = _llseek(handle_, 0, FILE_CURRENT);
  if (here == HFILE_ERROR || _llseek(handle_, n, FILE_BEGIN) != n) return false;
  bool ok = _lwrite(handle_, "", 0) != static_cast<UINT>(HFILE_ERROR);
  _llseek(handle_, here, FILE_BEGIN);
  return ok;
}

}  // namespace zq::files
