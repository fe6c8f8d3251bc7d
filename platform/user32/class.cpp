// Window classes: registration, look-up and unregistration.
//
// Invariants: see platform/winuser_class.h. The registry holds a copy of
// each class (its name and menu name owned as strings) under one lock.
#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32.h"

namespace {

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
      int x = std::toupper(static_cast<unsigned char>(a[i]));
      int y = std::toupper(static_cast<unsigned char>(b[i]));
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

struct StoredClass {
  WNDCLASSA wc;
  std::string name;
  std::string menu_name;
  bool menu_is_int;
  ATOM atom;
};

std::mutex g_lock;
std::map<std::string, StoredClass, NoCase>& registry() {
  static std::map<std::string, StoredClass, NoCase> r;
  return r;
}
ATOM g_next_atom = 0xC000;

}  // namespace

extern "C" ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpszClassName[0] ||
      wc->cbClsExtra < 0 || wc->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> g(g_lock);
  std::string name = wc->lpszClassName;
  if (registry().count(name)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  StoredClass s{*wc, name, "", false, g_next_atom++};
  if (wc->lpszMenuName) {
    s.menu_is_int = IS_INTRESOURCE(wc->lpszMenuName);
    if (!s.menu_is_int) s.menu_name = wc->lpszMenuName;
  }
  auto it = registry().emplace(name, std::move(s)).first;
  it->second.wc.lpszClassName = it->second.name.c_str();
  if (wc->lpszMenuName && !it->second.menu_is_int) it->second.wc.lpszMenuName = it->second.menu_name.c_str();
  return it->second.atom;
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE) {
  if (!name || IS_INTRESOURCE(name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(g_lock);
  if (registry().erase(name) == 0) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR name, LPWNDCLASSA out) {
  if (!name || IS_INTRESOURCE(name) || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(g_lock);
  auto it = registry().find(name);
  if (it == registry().end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *out = it->second.wc;
  return TRUE;
}
