// The file layer on the platform's handle-based file calls.
#include "db/file_layer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <utility>
#include <vector>

#include "platform/kernel32.h"
#include "platform/path_map.h"
#include "platform/win32.h"
#endif

namespace zq::db {
namespace {

#ifdef _WIN32
BOOL flush_handle(HFILE f) { return FlushFileBuffers(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(f))); }
BOOL lock_handle(HFILE f) {
  OVERLAPPED o{};
  return LockFileEx(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(f)), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
                    0, 0xFFFFFFFF, 0xFFFFFFFF, &o);
}
BOOL size_handle(HFILE f, LONG n) {
  if (_llseek(f, n, 0) != n) return FALSE;
  return SetEndOfFile(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(f)));
}
#else
BOOL flush_handle(HFILE f) { return _lflush(f); }
BOOL lock_handle(HFILE f) { return _llockex(f); }
BOOL size_handle(HFILE f, LONG n) { return _lsetsize(f, n); }
#endif

class PlatformHandle final : public FileHandle {
 public:
  explicit PlatformHandle(HFILE f) : f_(f) {}
  ~PlatformHandle() override { _lclose(f_); }
  long read_at(uint32_t offset, void* buffer, uint32_t n) override {
    if (offset > 0x7FFFFFFFu || _llseek(f_, static_cast<LONG>(offset), 0) != static_cast<LONG>(offset)) return -1;
    UINT got = _lread(f_, buffer, n);
    if (got == static_cast<UINT>(HFILE_ERROR)) return -1;
    return static_cast<long>(got);
  }
  bool write_at(uint32_t offset, const void* buffer, uint32_t n) override {
    if (offset > 0x7FFFFFFFu || _llseek(f_, static_cast<LONG>(offset), 0) != static_cast<LONG>(offset)) return false;
    return _lwrite(f_, static_cast<LPCSTR>(buffer), n) == n;
  }
  long size() override { return _llseek(f_, 0, 2); }
  bool set_size(uint32_t n) override { return n <= 0x7FFFFFFFu && size_handle(f_, static_cast<LONG>(n)); }
  bool sync() override { return flush_handle(f_); }
  bool lock_exclusive() override { return lock_handle(f_); }

 private:
  HFILE f_;
};

class PlatformLayer final : public FileLayer {
 public:
  std::unique_ptr<FileHandle> open(const std::string& path) override {
    HFILE f = _lopen(path.c_str(), OF_READWRITE);
    if (f == HFILE_ERROR) return nullptr;
    return std::make_unique<PlatformHandle>(f);
  }
  std::unique_ptr<FileHandle> create(const std::string& path) override {
#ifndef _WIN32
    // A file this layer made before (the journal, at every commit) is made
    // again under the name found then: mapping a name that does not exist
    // searches its whole folder for one that differs only in case. A handle
    // is the descriptor itself.
    std::string posix;
    if (made(path, posix)) {
      int fd = ::open(posix.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_LARGEFILE, 0666);
      return fd < 0 ? nullptr : std::make_unique<PlatformHandle>(static_cast<HFILE>(fd));
    }
#endif
    HFILE f = _lcreat(path.c_str(), 0);
    if (f == HFILE_ERROR) return nullptr;
#ifndef _WIN32
    remember(path);
#endif
    return std::make_unique<PlatformHandle>(f);
  }
  bool exists(const std::string& path) override {
    HFILE f = _lopen(path.c_str(), OF_READ);
    if (f == HFILE_ERROR) return false;
    _lclose(f);
    return true;
  }
  bool remove(const std::string& path) override {
#ifndef _WIN32
    std::string posix;
    if (made(path, posix)) return ::unlink(posix.c_str()) == 0;
#endif
    return DeleteFileA(path.c_str()) != FALSE;
  }
#ifndef _WIN32
  // A new or removed directory entry reaches the disk only with its folder.
  bool sync_folder_of(const std::string& path) override {
    std::string posix;
    DWORD error;
    if (!made(path, posix) && !platform::windows_to_posix(path.c_str(), &posix, &error)) return false;
    size_t slash = posix.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : posix.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
  }

 private:
  // The POSIX names of the last files made, by the path they were made under.
  bool made(const std::string& path, std::string& posix) {
    std::lock_guard<std::mutex> hold(made_lock_);
    for (auto& [p, x] : made_)
      if (p == path) { posix = x; return true; }
    return false;
  }
  void remember(const std::string& path) {
    std::string posix;
    DWORD error;
    if (!platform::windows_to_posix(path.c_str(), &posix, &error)) return;
    std::lock_guard<std::mutex> hold(made_lock_);
    if (made_.size() >= 16) made_.erase(made_.begin());
    made_.emplace_back(path, posix);
  }
  // One layer serves every database, on whichever threads open them.
  std::mutex made_lock_;
  std::vector<std::pair<std::string, std::string>> made_;
#endif
};

}  // namespace

FileLayer& platform_files() {
  static PlatformLayer layer;
  return layer;
}

}  // namespace zq::db
