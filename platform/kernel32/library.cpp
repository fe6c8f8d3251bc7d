// Dynamic libraries: LoadLibraryA, GetModuleHandleA, GetProcAddress and
// FreeLibrary over three kinds of module.
//
// - Built-in modules: the Windows system libraries (kernel32, user32,
//   msvcrt, ...) served by this layer from its generated export tables.
//   Their names win over any file, as Windows' own known libraries do.
// - Windows libraries (i386 PE DLLs, "MZ" files): mapped, relocated and
//   linked by the PE loader (pe_*.cpp); their DllMain sees attach and detach.
// - ELF shared objects ("\x7fELF" files, or names the system's library path
//   finds): dlopen/dlsym.
//
// A name without a folder is looked for as Windows looks for a DLL: in the
// executable's folder, then the current folder (letter case ignored when no
// file has the exact name), then, for ELF objects, the system's library
// path. A name without an extension gets ".dll", as on Windows, unless a
// file of the exact name exists. A name with a folder is a Windows path
// ("\" or "/" between names, a drive letter naming the root).
//
// Invariants: every module handle given out is in the registry with a count
// of references, and is released to the system exactly when its count
// reaches 0 (built-in modules are never released). A Windows library that
// is loaded again (same file, or same name without a folder) is the same
// module. One recursive lock (the loader lock) covers the registry and every
// DllMain call, so a DllMain may load libraries on its own thread.
#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel32/builtin_modules.h"
#include "platform/kernel32/pe_module.h"
#include "platform/path_map.h"
#include "platform/win32.h"

namespace {

enum class Kind { Native, Image };

struct Module {
  Kind kind;
  std::string name;  // the file's own name, for GetModuleHandleA
  std::string path;  // as opened
  HMODULE handle;
  int refs;
  void* native;  // dlopen handle (Native)
  std::unique_ptr<platform::pe::Image> image;
  std::vector<HMODULE> dependencies;  // references this module holds (Image)
};

std::recursive_mutex g_loader_lock;
std::vector<std::unique_ptr<Module>>& modules() {
  static std::vector<std::unique_ptr<Module>> list;
  return list;
}
thread_local std::string t_load_error;

constexpr int kMaxDepth = 16;  // imports of imports, and forwarder chains

const platform::BuiltinModule* builtin_of(HMODULE h) {
  auto* p = reinterpret_cast<const platform::BuiltinModule*>(h);
  for (const auto& m : platform::kBuiltinModules)
    if (&m == p) return p;
  return nullptr;
}
HMODULE handle_of(const platform::BuiltinModule* m) {
  return reinterpret_cast<HMODULE>(const_cast<platform::BuiltinModule*>(m));
}

Module* find_handle(HMODULE h) {
  for (auto& m : modules())
    if (m->handle == h) return m.get();
  return nullptr;
}

std::string base_name(const std::string& path) {
  size_t s = path.rfind('/');
  return s == std::string::npos ? path : path.substr(s + 1);
}

bool has_extension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot != std::string::npos && dot > 0;
}

// A name with a folder or a drive goes through the layer's one path map;
// a bare name stays as it is, to be looked for in the usual folders.
std::string posix_path(const char* name) {
  std::string n(name);
  if (n.find_first_of("\\/:") == std::string::npos) return n;
  std::string mapped;
  DWORD error;
  if (platform::windows_to_posix(name, &mapped, &error)) return mapped;
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.size() > 2 && std::isalpha(static_cast<unsigned char>(n[0])) && n[1] == ':' && n[2] == '/') n.erase(0, 2);
  return n;
}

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

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The file in dir named name, exactly or else ignoring letter case.
std::string find_in(const std::string& dir, const std::string& name) {
  std::string exact = dir + "/" + name;
  if (exists(exact)) return exact;
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = dir + "/" + e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::string locate(const std::string& name) {
  if (name.find('/') != std::string::npos) return exists(name) ? name : std::string();
  std::vector<std::string> names{name};
  if (!has_extension(name)) names.push_back(name + ".dll");
  std::string dir = exe_folder();
  for (const std::string& n : names) {
    if (!dir.empty())
      if (std::string p = find_in(dir, n); !p.empty()) return p;
    if (std::string p = find_in(".", n); !p.empty()) return p;
  }
  return {};
}

bool read_file(const std::string& path, std::vector<uint8_t>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = size >= 0 && size <= platform::pe::kMaxFileSize && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(static_cast<size_t>(size));
    ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  return ok;
}

bool starts_with(const std::string& path, const char* magic, size_t n) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char head[4] = {};
  bool ok = std::fread(head, 1, n, f) == n && std::memcmp(head, magic, n) == 0;
  std::fclose(f);
  return ok;
}

HMODULE load(const char* name, int depth);
BOOL release(HMODULE module);
FARPROC proc_address(HMODULE module, LPCSTR name, int depth);

HMODULE fail(DWORD code, std::string why) {
  t_load_error = std::move(why);
  SetLastError(code);
  return nullptr;
}

// The modules a Windows library imports are loaded and looked up here.
class Resolver final : public platform::pe::Resolver {
 public:
  Resolver(Module& self, int depth) : self_(self), depth_(depth) {}
  HMODULE load_module(const char* name) override {
    HMODULE h = load(name, depth_ + 1);
    if (h) self_.dependencies.push_back(h);
    return h;
  }
  FARPROC find_proc(HMODULE module, LPCSTR name) override { return proc_address(module, name, depth_ + 1); }

 private:
  Module& self_;
  int depth_;
};

HMODULE load_image(const std::string& path, int depth) {
  std::vector<uint8_t> file;
  if (!read_file(path, file)) return fail(ERROR_BAD_EXE_FORMAT, path + ": cannot be read");
  auto m = std::make_unique<Module>();
  m->kind = Kind::Image;
  m->name = base_name(path);
  m->path = path;
  m->refs = 1;
  m->native = nullptr;
  Module& mod = *m;
  Resolver resolver(mod, depth);
  auto image = platform::pe::Image::map(file.data(), file.size());
  if (!image) return fail(ERROR_BAD_EXE_FORMAT, path + ": " + image.error);
  mod.image = std::move(image.image);
  mod.handle = mod.image->handle();
  // Registered before its imports are linked, so that a cycle of imports
  // finds it instead of loading it again.
  modules().push_back(std::move(m));
  std::string err = mod.image->link(resolver);
  DWORD code = ERROR_BAD_EXE_FORMAT;
  if (err.empty()) {
    err = mod.image->attach();
    code = ERROR_DLL_INIT_FAILED;
  }
  if (!err.empty()) {
    HMODULE h = mod.handle;
    mod.refs = 1;
    release(h);  // gives back the imports linked so far and unmaps it
    return fail(code, path + ": " + err);
  }
  return mod.handle;
}

HMODULE load_native(const std::string& path) {
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) return fail(ERROR_MOD_NOT_FOUND, path + ": " + dlerror());
  if (Module* m = find_handle(static_cast<HMODULE>(h))) {
    ++m->refs;  // dlopen counted it too; FreeLibrary gives both back
    return m->handle;
  }
  auto m = std::make_unique<Module>();
  m->kind = Kind::Native;
  m->name = base_name(path);
  m->path = path;
  m->handle = static_cast<HMODULE>(h);
  m->refs = 1;
  m->native = h;
  modules().push_back(std::move(m));
  return static_cast<HMODULE>(h);
}

HMODULE load(const char* raw, int depth) {
  if (raw == nullptr || *raw == 0) return fail(ERROR_MOD_NOT_FOUND, "no library name");
  if (depth > kMaxDepth) return fail(ERROR_MOD_NOT_FOUND, std::string(raw) + ": libraries nested too deeply");
  if (const platform::BuiltinModule* b = platform::find_builtin_module(raw)) return handle_of(b);
  std::string name = posix_path(raw);
  std::string path = locate(name);
  bool bare = name.find('/') == std::string::npos;
  for (auto& m : modules()) {
    if (m->kind != Kind::Image) continue;
    bool same = path.empty() ? false : m->path == path;
    if (!same && bare)
      same = strcasecmp(m->name.c_str(), name.c_str()) == 0 ||
             (!has_extension(name) && strcasecmp(m->name.c_str(), (name + ".dll").c_str()) == 0);
    if (same) {
      ++m->refs;
      return m->handle;
    }
  }
  if (!path.empty() && starts_with(path, "MZ", 2)) return load_image(path, depth);
  if (!path.empty()) return load_native(path);
  if (bare) return load_native(name);  // the system's library path
  return fail(ERROR_MOD_NOT_FOUND, name + ": no such file");
}

BOOL release(HMODULE module) {
  if (builtin_of(module)) return TRUE;
  auto& list = modules();
  auto it = std::find_if(list.begin(), list.end(), [&](auto& m) { return m->handle == module; });
  if (it == list.end()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  Module& m = **it;
  if (--m.refs > 0) {
    if (m.kind == Kind::Native) dlclose(m.native);
    return TRUE;
  }
  if (m.kind == Kind::Native) {
    void* h = m.native;
    list.erase(it);
    return dlclose(h) == 0;
  }
  m.image->detach();
  std::vector<HMODULE> deps = std::move(m.dependencies);
  // Unmapped before its dependencies go, in the reverse of their loading.
  list.erase(std::find_if(list.begin(), list.end(), [&](auto& x) { return x->handle == module; }));
  for (auto d = deps.rbegin(); d != deps.rend(); ++d) release(*d);
  return TRUE;
}

FARPROC proc_address(HMODULE module, LPCSTR name, int depth) {
  if (!module || !name) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  FARPROC p = nullptr;
  if (const platform::BuiltinModule* b = builtin_of(module)) {
    if (!IS_INTRESOURCE(name)) p = platform::builtin_export(*b, name);  // no ordinals
  } else if (Module* m = find_handle(module)) {
    if (m->kind == Kind::Native) {
      if (!IS_INTRESOURCE(name)) p = reinterpret_cast<FARPROC>(dlsym(m->native, name));
    } else {
      platform::pe::Export e = m->image->find_export(name);
      if (e.address) {
        p = e.address;
      } else if (!e.forwarder.empty() && depth < kMaxDepth) {
        // "LIBRARY.Name" or "LIBRARY.#ordinal": the library becomes a
        // dependency of the module that forwards to it.
        size_t dot = e.forwarder.rfind('.');
        std::string lib = e.forwarder.substr(0, dot), target = e.forwarder.substr(dot + 1);
        HMODULE t = load(lib.c_str(), depth + 1);
        if (t) {
          m->dependencies.push_back(t);
          if (target.size() > 1 && target[0] == '#') {
            unsigned long ord = std::strtoul(target.c_str() + 1, nullptr, 10);
            if (ord > 0 && ord <= 0xFFFF) p = proc_address(t, MAKEINTRESOURCEA(ord), depth + 1);
          } else {
            p = proc_address(t, target.c_str(), depth + 1);
          }
        }
      }
    }
  }
  if (!p) SetLastError(ERROR_PROC_NOT_FOUND);
  return p;
}

}  // namespace

namespace platform {
std::string library_load_error() { return t_load_error; }
}  // namespace platform

extern "C" {

HMODULE WINAPI LoadLibraryA(LPCSTR name) {
  std::lock_guard<std::recursive_mutex> g(g_loader_lock);
  t_load_error.clear();
  return load(name, 0);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  if (name == nullptr) return platform::executable_module();
  std::lock_guard<std::recursive_mutex> g(g_loader_lock);
  if (const platform::BuiltinModule* b = platform::find_builtin_module(name)) return handle_of(b);
  std::string n = base_name(posix_path(name));
  for (auto& m : modules()) {
    if (strcasecmp(m->name.c_str(), n.c_str()) == 0 ||
        (!has_extension(n) && strcasecmp(m->name.c_str(), (n + ".dll").c_str()) == 0))
      return m->handle;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE WINAPI GetModuleHandleW(const uint16_t* name) {
  if (name == nullptr) return GetModuleHandleA(nullptr);
  std::string narrow;
  for (const uint16_t* p = name; *p; ++p) {
    if (*p > 0x7F) {  // module names here are ASCII
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    narrow += static_cast<char>(*p);
  }
  return GetModuleHandleA(narrow.c_str());
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  std::lock_guard<std::recursive_mutex> g(g_loader_lock);
  return proc_address(module, name, 0);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
  std::lock_guard<std::recursive_mutex> g(g_loader_lock);
  return release(module);
}

}  // extern "C"
