// The window tree: parents, owners, siblings, enumeration and look-up.
//
// Invariants: see window.h. Enumerations work on a snapshot taken before
// the first callback and skip windows destroyed meanwhile, so a callback
// may create or destroy windows.
#include <strings.h>

#include <algorithm>
#include <functional>

#include "queue.h"
#include "window.h"

namespace zq::user {
namespace {

// Answers how windows relate to each other, moves them between parents, and searches or enumerates
// them. Handles are resolved through find_window, and the z-order lists are read under user_lock.
// children_of hands out a copy of a list, which the enumerations walk with the lock released, so
// their callbacks run unlocked. The desktop is an entry in the window table, made on first use,
// but top-level windows are not in its children list: they have a list of their own, and the
// functions here translate between the two views.
HWND desktop_handle() {
  static HWND desktop = [] {
    auto w = std::make_shared<Window>();
    w->thread = 0;
    w->class_name = "#32769";
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    w->rect = RECT{0, 0, kScreenWidth, kScreenHeight};
    w->client = w->rect;
    w->life = Life::alive;
    return add_window(w);
  }();
  return desktop;
}

// Null and the desktop both mean the top-level windows; a handle that names no window gives an
// empty list.
std::vector<HWND> children_of(HWND parent) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (!parent || parent == desktop_handle()) return top_level_list();
  WindowPtr w = find_window(parent);
  return w ? w->children : std::vector<HWND>();
}

// Walks depth first and appends to the output: if A holds B and C, and B holds D, the result for A
// is B, D, C.
void descendants(HWND parent, std::vector<HWND>* out) {
  for (HWND c : children_of(parent)) {
    out->push_back(c);
    descendants(c, out);
  }
}

bool same_text(const std::string& a, LPCSTR b) { return strcasecmp(a.c_str(), b) == 0; }

bool matches(HWND hwnd, LPCSTR class_name, LPCSTR title) {
  WindowPtr w = find_window(hwnd);
  if (!w) return false;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (class_name && !IS_INTRESOURCE(class_name) && !same_text(w->class_name, class_name)) return false;
  if (title && w->text != title) return false;
  return true;
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

extern "C" {

HWND WINAPI GetDesktopWindow() { return desktop_handle(); }

// WS_CHILD is tested first, so a child gets its parent and a pop-up its owner. Other windows get
// null even when they have an owner, and that null sets no error.
HWND WINAPI GetParent(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (w->style & WS_CHILD) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT flags) {
  WindowPtr w = find_window(hwnd);
  if (!w || hwnd == desktop_handle()) return nullptr;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  switch (flags) {
    case GA_PARENT:
      // Unlike GetParent, this reports the desktop for a top-level window and ignores its owner.
      return (w->style & WS_CHILD) ? w->parent : desktop_handle();
    case GA_ROOT:
    case GA_ROOTOWNER: {
      WindowPtr cur = w;
      while ((cur->style & WS_CHILD) && cur->parent) {
        WindowPtr p = find_window(cur->parent);
        if (!p) break;
        cur = p;
      }
      if (flags == GA_ROOTOWNER) {
        // CreateWindowExA stores a root window as the owner, so owner links are followed without
        // climbing parents in between.
        while (cur->owner) {
          WindowPtr o = find_window(cur->owner);
          if (!o) break;
          cur = o;
        }
      }
      return cur->hwnd;
    }
    default:
      return nullptr;
  }
}

// Climbs from hwnd towards its root, so a descendant at any depth counts. A window is not its own
// child, and the climb ends at the first window without WS_CHILD, so ownership does not count.
BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  std::lock_guard<std::recursive_mutex> g(user_lock());
  while (w && (w->style & WS_CHILD) && w->parent) {
    if (w->parent == parent) return TRUE;
    w = find_window(w->parent);
  }
  return FALSE;
}

HWND WINAPI SetParent(HWND hwnd, HWND parent) {
  WindowPtr w = find_window(hwnd);
  if (!w || hwnd == desktop_handle()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Top-level windows are stored with a null parent, so the desktop handle is turned into null
  // before the checks.
  if (parent == desktop_handle()) parent = nullptr;
  WindowPtr p = parent ? find_window(parent) : nullptr;
  // Refusing a descendant as the new parent keeps the tree free of loops; with one, the climb in
  // IsChild and the recursion in descendants would not end.
  if (parent && (!p || parent == hwnd || IsChild(hwnd, parent))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    old = (w->style & WS_CHILD) ? w->parent : desktop_handle();
    // The window must leave its old list before its style or parent changes, because sibling_list
    // picks the list from those two fields.
    auto& list = sibling_list(*w);
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    if (p && (w->style & WS_CHILD)) {
      w->parent = parent;
      p->children.insert(p->children.begin(), hwnd);
    } else if (p) {
      // A top-level window given a parent keeps its style but lives among the
      // parent's children.
      w->style |= WS_CHILD;
      w->style &= ~WS_POPUP;
      w->parent = parent;
      p->children.insert(p->children.begin(), hwnd);
    } else {
      // is_top_level and sibling_list go by WS_CHILD, so the bit has to be cleared for the window
      // to count as top-level.
      w->style &= ~WS_CHILD;
      w->parent = nullptr;
      top_level_list().insert(top_level_list().begin(), hwnd);
    }
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

HWND WINAPI GetWindow(HWND hwnd, UINT cmd) {
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> g(user_lock());
  // Handled before the desktop check below, since the desktop has a first child but no siblings.
  if (cmd == GW_CHILD) {
    std::vector<HWND> kids = children_of(hwnd);
    return kids.empty() ? nullptr : kids.front();
  }
  if (cmd == GW_OWNER) return is_top_level(*w) ? w->owner : nullptr;
  if (hwnd == desktop_handle()) return nullptr;
  const std::vector<HWND>& list = sibling_list(*w);
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    // In a list A, B, C, the next after A is B and the one before A is null; neither end wraps
    // round.
    case GW_HWNDNEXT: return (it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.begin()) ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND WINAPI GetTopWindow(HWND hwnd) {
  std::vector<HWND> kids = children_of(hwnd);
  return kids.empty() ? nullptr : kids.front();
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lparam) {
  for (HWND h : children_of(nullptr))
    if (IsWindow(h) && !proc(h, lparam)) return FALSE;
  return TRUE;
}

BOOL WINAPI EnumThreadWindows(DWORD thread, WNDENUMPROC proc, LPARAM lparam) {
  for (HWND h : children_of(nullptr)) {
    WindowPtr w = find_window(h);
    if (w && w->thread == thread && !proc(h, lparam)) return FALSE;
  }
  return TRUE;
}

// The whole subtree is gathered before the first callback, so windows created by callbacks are not
// visited.
BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam) {
  std::vector<HWND> all;
  descendants(parent, &all);
  for (HWND h : all)
    if (IsWindow(h) && !proc(h, lparam)) return FALSE;
  return TRUE;
}

HWND WINAPI FindWindowExA(HWND parent, HWND after, LPCSTR class_name, LPCSTR title) {
  // CreateWindowExA links windows made under HWND_MESSAGE into the top-level list, so that is
  // where they are looked for.
  std::vector<HWND> list = children_of(parent == HWND_MESSAGE ? nullptr : parent);
  auto it = list.begin();
  // The search resumes just behind this window, which must be a direct child of the same parent;
  // otherwise nothing is found.
  if (after) {
    it = std::find(list.begin(), list.end(), after);
    if (it == list.end()) return nullptr;
    ++it;
  }
  for (; it != list.end(); ++it)
    if (matches(*it, class_name, title)) return *it;
  return nullptr;
}

HWND WINAPI FindWindowA(LPCSTR class_name, LPCSTR title) { return FindWindowExA(nullptr, nullptr, class_name, title); }

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  // Only direct children are searched, and if two share an id the one nearer the front wins.
  for (HWND h : children_of(dialog)) {
    WindowPtr w = find_window(h);
    if (w && w->id == id) return h;
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return (w->style & WS_CHILD) ? w->id : 0;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  WindowPtr w = find_window(hwnd);
  if (!w || !buffer || size <= 0) {
    SetLastError(w ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> g(user_lock());
  // One byte is kept for the terminator, which string::copy does not write: with size 5, COMBOBOX
  // becomes COMB and 4 is returned.
  size_t n = std::min(w->class_name.size(), static_cast<size_t>(size - 1));
  w->class_name.copy(buffer, n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // extern "C"
