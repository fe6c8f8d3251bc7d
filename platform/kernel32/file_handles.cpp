// The kernel handle table and CloseHandle (see platform/kernel_handle.h).
#include <mutex>
#include <unordered_map>

#include "platform/kernel_handle.h"
#include "platform/win32.h"

namespace platform {
namespace {

// Guards both the table and g_next.
std::mutex g_lock;
std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>>& table() {
  // Allocated once and never freed, so objects with static lifetime can still look up or close
  // handles while the process exits.
  static auto* t = new std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>>;
  return *t;
}
uintptr_t g_next = 0x100;

}  // namespace

HANDLE insert_handle(std::shared_ptr<KernelObject> object) {
  std::lock_guard<std::mutex> g(g_lock);
  auto& t = table();
  // Wrap within the 30-bit range below INVALID_HANDLE_VALUE, skipping live ones.
  do {
    uintptr_t h = g_next;
    g_next = g_next >= 0x3FFFFFFC ? 0x100 : g_next + 4;
    if (t.find(h) == t.end()) {
      // The object is moved only once a free value is found, so passing over a live handle leaves
      // it intact for the next try.
      t.emplace(h, std::move(object));
      return reinterpret_cast<HANDLE>(h);
    }
  } while (true);
}

// The returned reference keeps the object's memory alive even if another thread closes the handle
// meanwhile.
std::shared_ptr<KernelObject> lookup_handle(HANDLE h) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = table().find(reinterpret_cast<uintptr_t>(h));
  return it == table().end() ? nullptr : it->second;
}

bool close_handle(HANDLE h) {
  std::shared_ptr<KernelObject> obj;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto it = table().find(reinterpret_cast<uintptr_t>(h));
    if (it == table().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    obj = std::move(it->second);
    table().erase(it);
  }
  // Runs after the lock is released, because g_lock is not recursive and a close() that touched
  // the table would deadlock.
  return obj->close();
}

}  // namespace platform

extern "C" BOOL WINAPI CloseHandle(HANDLE handle) { return platform::close_handle(handle) ? TRUE : FALSE; }
