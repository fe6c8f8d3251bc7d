// Window and class longs, subclassing, window text and properties.
//
// Invariants:
// - GWL_WNDPROC swaps the procedure every later message goes to and returns
//   the one it replaces, so a subclass can pass messages on with
//   CallWindowProcA.
// - Extra bytes are read and written only inside the class's cbWndExtra.
// - Text always goes through WM_SETTEXT / WM_GETTEXT, so a procedure that
//   handles them sees every change; DefWindowProcA keeps the stored copy.
// - Property names compare without regard to letter case; an atom name is
//   kept as "#n". A destroyed window's properties are dropped with it.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "window.h"

namespace zq::user {
namespace {

// Gives access to what a window record holds: its longs, extra bytes, class values and named
// properties. Those calls resolve the handle with find_window and then touch the record under
// user_lock, which is recursive. Style changes and window text go through messages instead, so the
// window's procedure takes part in them. Style messages are sent with the lock released by this
// code, and the window is checked again before the new style is stored.
std::string prop_name(LPCSTR name) {
  // A null pointer passes this test as well, so the property functions turn away null names before
  // calling. Any other value here is at most 65535, so "#65535" is the longest text and fits the
  // buffer.
  if (IS_INTRESOURCE(name)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    return buf;
  }
  return name;
}

// Does the shared handle check: true means the caller must stop, with the last error already set.
bool bad_window(const WindowPtr& w) {
  if (w) return false;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return true;
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

extern "C" {

// Runs a given procedure for the window without changing the one stored in it; a null procedure
// yields 0.
LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!proc) return 0;
  return call_window(hwnd, proc, msg, wparam, lparam);
}

// Negative indexes name fields of the record, while zero and up are byte offsets into the extra
// bytes. A result of 0 may be a real value, and only the last error tells a failure apart.
LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
  WindowPtr w = find_window(hwnd);
  if (bad_window(w)) return 0;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  switch (index) {
    case GWL_WNDPROC: return static_cast<LONG>(reinterpret_cast<intptr_t>(w->proc));
    case GWL_HINSTANCE: return static_cast<LONG>(reinterpret_cast<intptr_t>(w->instance));
    case GWL_HWNDPARENT:
      // One index serves two relations: a child window reports its parent, any other window its
      // owner.
      return static_cast<LONG>(reinterpret_cast<intptr_t>((w->style & WS_CHILD) ? w->parent : w->owner));
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    case GWL_USERDATA: return w->user_data;
    case GWL_ID: return w->id;
    default: break;
  }
  // The sign test must stay, because the cast would wrap: with a four-byte LONG, index -1 gives a
  // sum of 3 and would pass. With 8 extra bytes the last valid offset is 4.
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG v;
  // Copied bytewise because the offset need not be aligned for a LONG.
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

// Stores a value and returns the one it replaces. Styles take a separate path with a message
// before and after the change; everything else is swapped under the lock.
LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
  WindowPtr w = find_window(hwnd);
  if (bad_window(w)) return 0;
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT ss;
    {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      ss.styleOld = index == GWL_STYLE ? w->style : w->ex_style;
    }
    ss.styleNew = static_cast<DWORD>(value);
    // The procedure gets a pointer to ss and may alter styleNew, so the value stored below is the
    // one it leaves there, not necessarily the caller's.
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // The handler may have destroyed the window, and then there is nothing left to change.
    if (!IsWindow(hwnd)) return 0;
    {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      if (index == GWL_STYLE) w->style = ss.styleNew;
      else w->ex_style = ss.styleNew;
    }
    // Sent after the new style is stored, so a handler that reads the style back sees the new
    // value.
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    return static_cast<LONG>(ss.styleOld);
  }
  std::lock_guard<std::recursive_mutex> g(user_lock());
  LONG old;
  switch (index) {
    case GWL_WNDPROC:
      old = static_cast<LONG>(reinterpret_cast<intptr_t>(w->proc));
      // The number is widened back to a pointer, so a procedure's address must fit in a LONG to
      // survive the round trip through this pair of functions.
      w->proc = reinterpret_cast<WNDPROC>(static_cast<intptr_t>(value));
      return old;
    case GWL_HINSTANCE:
      old = static_cast<LONG>(reinterpret_cast<intptr_t>(w->instance));
      w->instance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(value));
      return old;
    case GWL_HWNDPARENT:
      if (w->style & WS_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);  // a child's parent changes through SetParent
        return 0;
      }
      old = static_cast<LONG>(reinterpret_cast<intptr_t>(w->owner));
      // Only a window without WS_CHILD gets here, so this changes the owner and never the parent.
      w->owner = reinterpret_cast<HWND>(static_cast<intptr_t>(value));
      return old;
    case GWL_USERDATA:
      old = w->user_data;
      w->user_data = value;
      return old;
    case GWL_ID:
      old = w->id;
      w->id = value;
      return old;
    default: break;
  }
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // The old bytes must be read before the next line overwrites them.
  std::memcpy(&old, w->extra.data() + index, sizeof old);
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

// Reads the class data held in the window's own record; an index outside the list gives 0 and an
// error.
DWORD WINAPI GetClassLongA(HWND hwnd, int index) {
  WindowPtr w = find_window(hwnd);
  if (bad_window(w)) return 0;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  switch (index) {
    case GCL_STYLE: return w->cls.style;
    case GCL_WNDPROC: return static_cast<DWORD>(reinterpret_cast<uintptr_t>(w->cls.lpfnWndProc));
    case GCL_HBRBACKGROUND: return static_cast<DWORD>(reinterpret_cast<uintptr_t>(w->cls.hbrBackground));
    case GCL_HCURSOR: return static_cast<DWORD>(reinterpret_cast<uintptr_t>(w->cls.hCursor));
    case GCL_CBWNDEXTRA: return static_cast<DWORD>(w->cls.cbWndExtra);
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The result is whatever the window's procedure answers to WM_SETTEXT.
  return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied first, so the caller has a valid empty string if the handle is bad or the procedure
  // writes nothing.
  buffer[0] = 0;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

// The length is the procedure's answer, so a window that handles WM_GETTEXTLENGTH itself decides
// it.
int WINAPI GetWindowTextLengthA(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  WindowPtr w = find_window(hwnd);
  if (bad_window(w)) return FALSE;
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string key = prop_name(name);
  std::lock_guard<std::recursive_mutex> g(user_lock());
  // The handle was looked up before the lock was taken, so the window may have gone in between;
  // nothing is added to it then.
  if (w->life == Life::gone) return FALSE;
  for (auto& p : w->props) {
    if (strcasecmp(p.first.c_str(), key.c_str()) == 0) {
      // An existing entry keeps its first spelling and takes the new handle: setting "Foo" and
      // then "FOO" leaves one entry named "Foo".
      p.second = data;
      return TRUE;
    }
  }
  w->props.emplace_back(key, data);
  return TRUE;
}

// Null means a bad handle, a missing name or a stored null, and no error is set here to tell them
// apart.
HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name) {
  WindowPtr w = find_window(hwnd);
  if (!w || !name) return nullptr;
  std::string key = prop_name(name);
  std::lock_guard<std::recursive_mutex> g(user_lock());
  for (const auto& p : w->props)
    if (strcasecmp(p.first.c_str(), key.c_str()) == 0) return p.second;
  return nullptr;
}

HANDLE WINAPI RemovePropA(HWND hwnd, LPCSTR name) {
  WindowPtr w = find_window(hwnd);
  if (!w || !name) return nullptr;
  std::string key = prop_name(name);
  std::lock_guard<std::recursive_mutex> g(user_lock());
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (strcasecmp(it->first.c_str(), key.c_str()) == 0) {
      // Taken out before the erase, which destroys the entry. The handle goes back to the caller
      // and is not freed here.
      HANDLE data = it->second;
      w->props.erase(it);
      return data;
    }
  }
  return nullptr;
}

}  // extern "C"
