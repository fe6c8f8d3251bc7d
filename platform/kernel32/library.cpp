// Dynamic libraries: ELF shared objects through dlopen/dlsym.
//
// A name without a slash is looked for as Windows would look for a DLL: in
// the executable's folder, then the current folder, then the system's
// library path.
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "platform/path_map.h"
#include "platform/win32.h"

namespace {

void* try_open(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

std::string exe_folder() {
  char buf[4096];
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  if (n == 0 || n >= sizeof buf) return {};
  std::string p;
  DWORD error;
  if (!platform::windows_to_posix(buf, &p, &error)) return {};
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

}  // namespace

extern "C" {

HMODULE WINAPI LoadLibraryA(LPCSTR name) {
  if (name == nullptr || *name == 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string n(name);
  void* h = nullptr;
  if (n.find('/') != std::string::npos) {
    h = try_open(n);
  } else {
    std::string dir = exe_folder();
    if (!dir.empty() && access((dir + "/" + n).c_str(), F_OK) == 0) h = try_open(dir + "/" + n);
    if (!h && access(n.c_str(), F_OK) == 0) h = try_open("./" + n);
    if (!h) h = try_open(n);
  }
  if (!h) SetLastError(ERROR_MOD_NOT_FOUND);
  return static_cast<HMODULE>(h);
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !name || IS_INTRESOURCE(name)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* p = dlsym(module, name);
  if (!p) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(p);
}

BOOL WINAPI FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

}  // extern "C"
