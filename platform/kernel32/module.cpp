// Modules: the executable itself and the resources its code registered.
// (GetModuleHandleA for libraries is in library.cpp.)
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/path_map.h"
#include "platform/win32.h"

extern "C" char __executable_start[];  // the ELF image's first byte (linker-defined)

namespace {

struct Resource {
  HMODULE module;
  std::string type;        // upper-cased name, or "#n" for an integer type
  std::string name;        // likewise
  void* data;
  DWORD size;
};

std::mutex g_lock;
std::vector<Resource>& resources() {
  static std::vector<Resource> r;
  return r;
}

std::string resource_key(LPCSTR id) {
  if (IS_INTRESOURCE(id)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(id));
  std::string s(id);
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return s;
}

HMODULE self_module() { return reinterpret_cast<HMODULE>(__executable_start); }

}  // namespace

namespace platform {
HMODULE executable_module() { return self_module(); }

void register_resource(HMODULE module, LPCSTR type, LPCSTR name, void* data, DWORD size) {
  std::lock_guard<std::mutex> g(g_lock);
  resources().push_back(Resource{module ? module : self_module(), resource_key(type), resource_key(name), data, size});
}
}  // namespace platform

extern "C" {

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (module != nullptr && module != self_module()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  char raw[4096];
  ssize_t len = readlink("/proc/self/exe", raw, sizeof raw - 1);
  if (len < 0 || size == 0) return 0;
  // A Windows path, like every path the layer hands out (platform/path_map.h).
  std::string windows = platform::posix_to_windows(std::string(raw, static_cast<size_t>(len)));
  const char* path = windows.c_str();
  size_t n = windows.size();
  // As on Windows: a path that does not fit is truncated, NUL-terminated, and
  // the result is the buffer size with ERROR_INSUFFICIENT_BUFFER.
  if (static_cast<DWORD>(n) >= size) {
    std::memcpy(buffer, path, size - 1);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path, n);
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!module) module = self_module();
  std::string t = resource_key(type), n = resource_key(name);
  std::lock_guard<std::mutex> g(g_lock);
  for (auto& r : resources()) {
    if (r.module == module && r.type == t && r.name == n) return reinterpret_cast<HRSRC>(&r);
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC res) {
  return res ? reinterpret_cast<Resource*>(res)->data : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL data) { return data; }

DWORD WINAPI SizeofResource(HMODULE, HRSRC res) {
  return res ? reinterpret_cast<Resource*>(res)->size : 0;
}

}  // extern "C"
