// Menus: menu objects and their items, menu bars on windows.
//
// Invariants: see platform/winuser_menu.h. Menus live in one table under
// user_lock, named by (generation << 16) | slot handles like windows; a
// menu knows the window it is the bar of, so SetMenu and DestroyWindow keep
// both sides in step.
#include <algorithm>
#include <cstring>

#include "window.h"

namespace zq::user {
namespace {

// Keeps a table of menus and carries out the public menu calls on it. A call takes user_lock,
// turns its handle into a Menu through menu_of, and, where it is about one item, lets locate find
// the menu and index that hold it. Since locate can descend into submenus, the menu changed may
// not be the one passed in. Items refer to submenus by handle, not by pointer, so a handle whose
// menu is gone simply resolves to null. The helpers menu_of, locate and destroy take no lock
// themselves and rely on their caller holding it.
struct Item {
  UINT flags = 0;  // MF_* state and type bits (MF_POPUP when it has a submenu)
  // The command id, or for a pop-up made by make_item the submenu handle as a number.
  UINT_PTR id = 0;
  std::string text;
  HMENU submenu = nullptr;
};

// Owned by its Slot, so a Menu pointer stays valid when the table grows but not past destroy().
struct Menu {
  HMENU handle = nullptr;
  bool popup = false;
  HWND window = nullptr;  // the window this is the bar of
  std::vector<Item> items;
};

// A null menu marks the slot free. The generation outlives the menu, so the next menu placed here
// gets a different handle.
struct Slot {
  std::unique_ptr<Menu> menu;
  WORD generation = 0;
};
std::vector<Slot>& slots() {
  // Starts with one entry because slot 0 is never handed out. The vector is never freed, so no
  // destructor can take the table away during exit.
  static auto* s = new std::vector<Slot>(1);
  return *s;
}

// Splits the handle: 0x00020001 is slot 1, generation 2. It gives null for a null handle, a slot
// past the table, an outdated generation, or a slot whose menu has been destroyed but not yet
// reused.
Menu* menu_of(HMENU h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  size_t slot = v & 0xFFFF;
  WORD gen = static_cast<WORD>(v >> 16);
  if (!slot || !gen || slot >= slots().size() || slots()[slot].generation != gen) return nullptr;
  return slots()[slot].menu.get();
}

HMENU make_menu(bool popup) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  size_t slot = 1;
  while (slot < slots().size() && slots()[slot].menu) ++slot;
  // The slot has to fit the low 16 bits of the handle, or it would spill into the generation.
  if (slot > 0xFFFF) return nullptr;
  if (slot == slots().size()) slots().emplace_back();
  Slot& s = slots()[slot];
  s.generation = static_cast<WORD>(s.generation + 1);
  // Generation 0 is skipped on wrap-around (65535 goes to 1) because menu_of rejects it.
  if (!s.generation) s.generation = 1;
  s.menu = std::make_unique<Menu>();
  s.menu->popup = popup;
  s.menu->handle = reinterpret_cast<HMENU>((static_cast<uintptr_t>(s.generation) << 16) | slot);
  return s.menu->handle;
}

void destroy(HMENU h) {
  Menu* m = menu_of(h);
  if (!m) return;
  // The submenu handles are copied first, since the reset below frees the items that hold them.
  std::vector<HMENU> subs;
  for (const Item& i : m->items)
    if (i.submenu) subs.push_back(i.submenu);
  if (m->window) {
    if (WindowPtr w = find_window(m->window))
      if (w->menu == h) w->menu = nullptr;
  }
  // The slot is emptied before the recursion, so a menu that contains itself is found missing the
  // second time and the recursion ends.
  slots()[reinterpret_cast<uintptr_t>(h) & 0xFFFF].menu.reset();
  for (HMENU s : subs) destroy(s);
}

// The item an (item, flags) pair names: its menu and index.
bool locate(HMENU h, UINT item, UINT flags, Menu** out_menu, size_t* out_index, int depth = 0) {
  Menu* m = menu_of(h);
  // The depth limit stops the search when submenus form a loop. On failure the outputs are left
  // unset, so callers must not read them.
  if (!m || depth > 32) return false;
  // A position counts only within h itself; submenus are not entered.
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *out_menu = m;
    *out_index = item;
    return true;
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    // By command, plain items are matched depth first in item order, so an id inside an earlier
    // submenu wins over the same id further along. Pop-ups are not matched by id here.
    if (!it.submenu && it.id == item) {
      *out_menu = m;
      *out_index = i;
      return true;
    }
    if (it.submenu && locate(it.submenu, item, flags, out_menu, out_index, depth + 1)) return true;
  }
  // A pop-up item can be named by its submenu handle.
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (m->items[i].submenu && reinterpret_cast<uintptr_t>(m->items[i].submenu) == item) {
      *out_menu = m;
      *out_index = i;
      return true;
    }
  }
  return false;
}

Item make_item(UINT flags, UINT_PTR id, LPCSTR text) {
  Item it;
  // MF_BYPOSITION says how the caller named the place, not what the item is, so it is not stored.
  it.flags = flags & ~(MF_BYPOSITION);
  if (flags & MF_POPUP) {
    it.submenu = reinterpret_cast<HMENU>(id);
    it.id = id;
  } else {
    // Command ids keep 16 bits: 0x10005 is stored as 5.
    it.id = id & 0xFFFF;
  }
  // For bitmap and owner-drawn items the text argument is not a string pointer, so it must not be
  // read as one.
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) it.text = text;
  return it;
}

// Moves and resizes nothing; SWP_FRAMECHANGED alone makes the window work out its frame again, now
// with or without a menu bar.
void frame_changed(HWND hwnd) {
  if (hwnd && IsWindow(hwnd))
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// Sets only the menu's side of the link; the window's own menu field is not touched here.
void attach_menu(HWND hwnd, HMENU menu) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (Menu* m = menu_of(menu)) m->window = hwnd;
}

// Called as a window goes: its menu bar goes with it.
void destroy_window_menu(HWND hwnd, HMENU menu) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m = menu_of(menu);
  // A menu that now names another window as its owner is left alone.
  if (m && m->window == hwnd) destroy(menu);
}

}  // namespace zq::user

using namespace zq::user;

extern "C" {

HMENU WINAPI CreateMenu() { return make_menu(false); }
HMENU WINAPI CreatePopupMenu() { return make_menu(true); }

BOOL WINAPI IsMenu(HMENU menu) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  return menu_of(menu) != nullptr;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (!menu_of(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  destroy(menu);
  return TRUE;
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
  WindowPtr w = find_window(hwnd);
  if (!w || (w->style & WS_CHILD)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    Menu* m = menu ? menu_of(menu) : nullptr;
    if (menu && !m) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    // The old bar is detached, not destroyed, so it still belongs to the caller. Clearing it
    // before setting the new link matters when the same menu is set again: the other order would
    // leave its window null.
    if (Menu* old = menu_of(w->menu)) old->window = nullptr;
    w->menu = menu;
    if (m) m->window = hwnd;
  }
  frame_changed(hwnd);
  return TRUE;
}

HMENU WINAPI GetMenu(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w || (w->style & WS_CHILD)) return nullptr;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  return menu_of(w->menu) ? w->menu : nullptr;
}

BOOL WINAPI DrawMenuBar(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) return FALSE;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  // Draws nothing here; BeginPaint picks the flag up, clears it and sends WM_NCPAINT.
  w->nc_pending = true;
  return TRUE;
}

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m = menu_of(menu);
  if (!m || ((flags & MF_POPUP) && !menu_of(reinterpret_cast<HMENU>(id)))) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Item it = make_item(flags, id, text);
  if (position == static_cast<UINT>(-1)) {
    m->items.push_back(it);
    return TRUE;
  }
  Menu* target = m;
  size_t index = 0;
  if (flags & MF_BYPOSITION) {
    // A position past the end appends: 10 in a menu of 3 items gives index 3.
    index = std::min<size_t>(position, m->items.size());
  } else if (!locate(menu, position, flags, &target, &index)) {
    m->items.push_back(it);
    return TRUE;
  }
  target->items.insert(target->items.begin() + static_cast<long>(index), it);
  return TRUE;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text);
}

BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m;
  size_t i;
  if (!locate(menu, position, flags, &m, &i)) return FALSE;
  HMENU old_sub = m->items[i].submenu;
  m->items[i] = make_item(flags, id, text);
  // The replaced submenu is destroyed unless the new item uses the same handle.
  if (old_sub && old_sub != m->items[i].submenu) destroy(old_sub);
  return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m;
  size_t i;
  if (!locate(menu, position, flags, &m, &i)) return FALSE;
  // Only the item goes; its submenu stays alive and can be used again, whereas DeleteMenu destroys
  // it.
  m->items.erase(m->items.begin() + static_cast<long>(i));
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m;
  size_t i;
  if (!locate(menu, position, flags, &m, &i)) return FALSE;
  HMENU sub = m->items[i].submenu;
  m->items.erase(m->items.begin() + static_cast<long>(i));
  if (sub) destroy(sub);
  return TRUE;
}

// Returns the previous grayed and disabled bits, so 0 means the item was enabled and -1 that it
// was not found. Flags with neither bit set enable the item.
BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m;
  size_t i;
  if (!locate(menu, item, flags, &m, &i)) return -1;
  UINT old = m->items[i].flags & (MF_GRAYED | MF_DISABLED);
  m->items[i].flags = (m->items[i].flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(old);
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m;
  size_t i;
  if (!locate(menu, item, flags, &m, &i)) return static_cast<DWORD>(-1);
  UINT old = m->items[i].flags & MF_CHECKED;
  m->items[i].flags = (m->items[i].flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

int WINAPI GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m = menu_of(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(m->items.size());
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m;
  size_t i;
  if (!locate(menu, item, flags, &m, &i)) return static_cast<UINT>(-1);
  const Item& it = m->items[i];
  if (it.submenu) {
    Menu* sub = menu_of(it.submenu);
    UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
    // A pop-up packs its item count above the low byte: a grayed pop-up with 3 items gives 0x0311.
    // Flags above 0xFF are cut off to make room.
    return (count << 8) | ((it.flags | MF_POPUP) & 0xFF);
  }
  return it.flags & ~MF_POPUP;
}

int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m;
  size_t i;
  // Terminated before the lookup, so a failed search leaves an empty string.
  if (buffer && size > 0) buffer[0] = 0;
  if (!locate(menu, item, flags, &m, &i)) return 0;
  const std::string& t = m->items[i].text;
  if (!buffer || size <= 0) return static_cast<int>(t.size());
  // Leaves room for the terminator: "&File" with size 4 copies "&Fi" and returns 3. With no
  // buffer, the full length is returned instead.
  size_t n = std::min(t.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, t.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m = menu_of(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
  const Item& it = m->items[static_cast<size_t>(position)];
  return it.submenu ? static_cast<UINT>(-1) : static_cast<UINT>(it.id);
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m = menu_of(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].submenu;
}

BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFOA* info) {
  if (!info) return FALSE;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m;
  size_t i;
  if (!locate(menu, item, by_position ? MF_BYPOSITION : 0, &m, &i)) return FALSE;
  Item& it = m->items[i];
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) {
    // Only the type bits are replaced; check and gray state in the same word survive.
    it.flags = (it.flags & ~(MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) | (info->fType & (MF_SEPARATOR | MF_OWNERDRAW));
  }
  if ((info->fMask & MIIM_STRING) || ((info->fMask & MIIM_TYPE) && !(info->fType & (MF_SEPARATOR | MF_BITMAP))))
    it.text = info->dwTypeData ? info->dwTypeData : "";
  if (info->fMask & MIIM_STATE) it.flags = (it.flags & ~(MFS_GRAYED | MFS_CHECKED)) | (info->fState & (MFS_GRAYED | MFS_CHECKED));
  if (info->fMask & MIIM_ID) it.id = info->wID;
  if (info->fMask & MIIM_SUBMENU) {
    // The previous submenu is not destroyed here, unlike in ModifyMenuA. MF_POPUP is kept in step
    // with the handle.
    it.submenu = info->hSubMenu;
    it.flags = info->hSubMenu ? (it.flags | MF_POPUP) : (it.flags & ~MF_POPUP);
  }
  return TRUE;
}

BOOL WINAPI GetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position, LPMENUITEMINFOA info) {
  if (!info) return FALSE;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  Menu* m;
  size_t i;
  if (!locate(menu, item, by_position ? MF_BYPOSITION : 0, &m, &i)) return FALSE;
  const Item& it = m->items[i];
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it.flags & (MF_SEPARATOR | MF_OWNERDRAW);
  if (info->fMask & MIIM_STATE) info->fState = it.flags & (MFS_GRAYED | MFS_CHECKED);
  if (info->fMask & MIIM_ID) info->wID = static_cast<UINT>(it.id);
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it.submenu;
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
    if (info->dwTypeData && info->cch > 0) {
      size_t n = std::min(it.text.size(), static_cast<size_t>(info->cch - 1));
      std::memcpy(info->dwTypeData, it.text.data(), n);
      info->dwTypeData[n] = 0;
    }
    // Reports the full length even when the copy was cut: "Open" with cch 3 copies "Op" and sets
    // cch to 4. A null dwTypeData therefore serves to ask for the length.
    info->cch = static_cast<UINT>(it.text.size());
  }
  return TRUE;
}

}  // extern "C"
