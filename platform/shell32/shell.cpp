// ShellExecuteA and SHGetFolderPathA (see platform/shell32.h).
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "platform/path_map.h"
#include "platform/shell32.h"
#include "platform/win32.h"

// Opens files and addresses through xdg-open and reports special folders as Windows paths.
// ShellExecuteA checks its input, builds the argument list, then passes it to the installed
// launcher or, if none is set, starts the process itself. The launcher is shared between threads
// and is read and replaced under g_lock.
extern char** environ;

namespace {

std::mutex g_lock;
std::function<bool(const std::vector<std::string>&)>& launcher() {
  static std::function<bool(const std::vector<std::string>&)> f;
  return f;
}

HINSTANCE result(uintptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

bool spawn_detached(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // These pointers borrow the strings in args, which must stay unchanged until the spawn call
  // returns.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // A detached thread waits for the child so that it does not remain a zombie, while the caller
  // returns at once. True therefore means started, not that the opening succeeded.
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

namespace platform::headless {
void set_launcher(std::function<bool(const std::vector<std::string>&)> f) {
  std::lock_guard<std::mutex> g(g_lock);
  launcher() = std::move(f);
}
}  // namespace platform::headless

extern "C" {

HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT) {
  if (!file || !*file) return result(SE_ERR_FNF);
  // A null or empty verb counts as "open".
  if (verb && *verb && std::strcmp(verb, "open") != 0) return result(SE_ERR_NOASSOC);
  std::string target;
  if (std::strstr(file, "://") || std::strncmp(file, "mailto:", 7) == 0) {
    target = file;  // an address, handed over as it is
  } else {
    DWORD error;
    struct stat st;
    if (!platform::windows_to_posix(file, &target, &error) || stat(target.c_str(), &st) != 0) {
      return result(SE_ERR_FNF);
    }
    // An argument that begins with '-' would be read as an option.
    if (target[0] == '-') target = "./" + target;
  }
  std::vector<std::string> args{"xdg-open", target};
  // The launcher is copied under the lock and called after it is released, so a launcher may
  // itself call set_launcher without deadlocking.
  std::function<bool(const std::vector<std::string>&)> f;
  {
    std::lock_guard<std::mutex> g(g_lock);
    f = launcher();
  }
  bool ok = f ? f(args) : spawn_detached(args);
  // ShellExecute reports success by a value above 32.
  return result(ok ? 42 : SE_ERR_NOASSOC);
}

HRESULT WINAPI SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
  platform::SpecialFolder which;
  // The mask drops the CSIDL_FLAG bits, which sit above the folder number.
  switch (folder & 0xFF) {
    case CSIDL_PROGRAMS: which = platform::SpecialFolder::Programs; break;
    case CSIDL_STARTUP: which = platform::SpecialFolder::Startup; break;
    case CSIDL_DESKTOPDIRECTORY: which = platform::SpecialFolder::Desktop; break;
    case CSIDL_FONTS: which = platform::SpecialFolder::Fonts; break;
    default: return E_FAIL;
  }
  std::string p = platform::special_folder(which);
  if (p.empty()) return E_FAIL;
  std::string w = platform::posix_to_windows(p);
  // MAX_PATH counts the terminator: with 260, at most 259 characters fit.
  if (w.size() >= MAX_PATH) return E_FAIL;
  std::memcpy(path, w.c_str(), w.size() + 1);
  return S_OK;
}

}  // extern "C"
