// Window classes: registration, look-up and unregistration.
//
// Invariants: see platform/winuser_class.h. The registry holds a copy of
// each class (its name and menu name owned as strings) under one lock. The
// system classes (BUTTON, ...) are entered the first time any class is
// looked up or registered, so a program cannot take their names.
#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "builtin.h"
#include "platform/win32.h"

namespace {

// Keeps the window classes in one map keyed by name, ignoring case. Each call checks its
// arguments, takes g_lock, makes sure the system classes are present and then works on the map;
// registration ends in enter_class, which makes the stored copy. The calls with the older
// WNDCLASSA structure convert it and go through the Ex versions, so the checks exist once. Look-up
// and removal ignore the instance handle, so a name stands for one class whichever module asks.
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
      // toupper is undefined for negative values, so a char above 0x7F has to be made unsigned
      // first.
      int x = std::toupper(static_cast<unsigned char>(a[i]));
      int y = std::toupper(static_cast<unsigned char>(b[i]));
      if (x != y) return x < y;
    }
    // With equal beginnings the shorter name sorts first; "Edit" and "EDIT" are the same length
    // and so count as the same key.
    return a.size() < b.size();
  }
};

// The name pointers in wc point into this object's own strings once enter_class has finished, so a
// copy of an entry would still refer to the first one's strings.
struct StoredClass {
  WNDCLASSEXA wc;
  std::string name;
  std::string menu_name;
  bool menu_is_int;
  ATOM atom;
};

std::recursive_mutex g_lock;
std::map<std::string, StoredClass, NoCase>& registry() {
  static std::map<std::string, StoredClass, NoCase> r;
  return r;
}
ATOM g_next_atom = 0xC000;

// Call with g_lock held. A duplicate name is refused before an atom is taken, so failures use up
// no numbers.
ATOM enter_class(const WNDCLASSEXA& wc) {
  std::string name = wc.lpszClassName;
  if (registry().count(name)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  StoredClass s{wc, name, "", false, g_next_atom++};
  if (wc.lpszMenuName) {
    // A menu given as an integer id is a small number in a pointer's place; it stays in wc as it
    // is and must not be read as a string.
    s.menu_is_int = IS_INTRESOURCE(wc.lpszMenuName);
    if (!s.menu_is_int) s.menu_name = wc.lpszMenuName;
  }
  auto it = registry().emplace(name, std::move(s)).first;
  // The pointers can be set only now: moving a short string changes the address of its characters,
  // while a map entry stays where it is.
  it->second.wc.lpszClassName = it->second.name.c_str();
  if (wc.lpszMenuName && !it->second.menu_is_int) it->second.wc.lpszMenuName = it->second.menu_name.c_str();
  return it->second.atom;
}

// Enters the system classes once (g_lock held).
void ensure_system_classes() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const WNDCLASSEXA& wc : zq::user::system_classes()) enter_class(wc);
}

// Rejects null, an empty name and an atom passed in place of a name, so classes are found by
// string only.
bool valid_name(LPCSTR name) { return name && !IS_INTRESOURCE(name) && name[0]; }

}  // namespace

extern "C" ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !valid_name(wc->lpszClassName) || wc->cbClsExtra < 0 ||
      wc->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> g(g_lock);
  ensure_system_classes();
  return enter_class(*wc);
}

extern "C" ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The older structure has no small icon, hence the final nullptr.
  WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance,
                 wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
  return RegisterClassExA(&ex);
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE) {
  if (!valid_name(name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> g(g_lock);
  ensure_system_classes();
  if (registry().erase(name) == 0) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL WINAPI GetClassInfoExA(HINSTANCE, LPCSTR name, LPWNDCLASSEXA out) {
  if (!valid_name(name) || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> g(g_lock);
  ensure_system_classes();
  // The caller receives a plain copy of the structure, whose name pointers still lead into the
  // registry; they hold until the class is unregistered.
  auto it = registry().find(name);
  if (it == registry().end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *out = it->second.wc;
  return TRUE;
}

extern "C" BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR name, LPWNDCLASSA out) {
  // ex can start uninitialised, because GetClassInfoExA does not read it and overwrites all of it
  // on success.
  WNDCLASSEXA ex;
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!GetClassInfoExA(instance, name, &ex)) return FALSE;
  *out = WNDCLASSA{ex.style,   ex.lpfnWndProc,   ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                   ex.hIcon,   ex.hCursor,       ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}
