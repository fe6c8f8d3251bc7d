// The window table, window creation and destruction.
//
// Invariants: see window.h and platform/winuser_window.h. Creation sends,
// in order: WM_GETMINMAXINFO (overlapped or sizeable), WM_NCCREATE,
// WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE (an overlapped window hears
// these two when first shown instead), WM_PARENTNOTIFY (children), then
// shows the window if WS_VISIBLE was asked for. Destruction: WM_PARENTNOTIFY, hide
// (activating another window), focus and capture leave it, owned windows
// are destroyed, WM_DESTROY goes to the window then its children (parents
// first), WM_NCDESTROY to the children then the window (children first),
// and only then do the handles stop working.
#include <unistd.h>

#include <algorithm>

#include "builtin.h"
#include "queue.h"
#include "window.h"

namespace zq::user {
namespace {

// Keeps the table that turns handles into Window objects and takes windows through creation and
// destruction. CreateWindowExA fills in a Window, enters it in the table and a z-order list, then
// sends the creation messages; DestroyWindow marks the subtree, takes activation, focus and
// capture away, sends the destroy messages and lets free_tree release the handles from the leaves
// up. Message handlers may destroy windows, so handles are looked up again after sends. A slot
// outlasts its window and keeps its generation, which is how the next window there gets a
// different handle.
struct Slot {
  WindowPtr window;
  WORD generation = 0;
};
// No slot below this one is free: the search for a free slot starts here,
// so creating many windows does not rescan the taken ones.
size_t& first_free_hint() {
  static size_t hint = 1;
  return hint;
}

// Allocated once and not freed, so the table stays usable while static objects are destroyed at
// exit. Adding a slot can move the others, so references into it do not survive growth.
std::vector<Slot>& slots() {
  static auto* s = new std::vector<Slot>(1);  // slot 0 is never used
  return *s;
}
std::vector<HWND>& tops() {
  static auto* t = new std::vector<HWND>();
  return *t;
}
int g_cascade = 0;

// Handle 0x00030005 is slot 5, generation 3.
size_t slot_of(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd) & 0xFFFF; }
WORD generation_of(HWND hwnd) { return static_cast<WORD>(reinterpret_cast<uintptr_t>(hwnd) >> 16); }

// Call with user_lock held and before the style or parent changes, since sibling_list finds the
// list through them.
void unlink(Window& w) {
  auto& list = sibling_list(w);
  list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
}

void notify_parents(HWND hwnd, UINT event) {
  // The parent and every ancestor up to the first top-level window or the
  // first that refuses parent notifications hear of the child.
  HWND child = hwnd;
  for (;;) {
    // Each level is looked up afresh because the previous receiver may have destroyed windows; a
    // dead handle ends the climb.
    WindowPtr w = find_window(child);
    if (!w || !(w->style & WS_CHILD) || (w->ex_style & WS_EX_NOPARENTNOTIFY) || !w->parent) return;
    SendMessageA(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(event, w->id), reinterpret_cast<LPARAM>(hwnd));
    child = w->parent;
  }
}

// Every window in the subtree of hwnd, parents before children.
void collect_tree(HWND hwnd, std::vector<HWND>* out) {
  out->push_back(hwnd);
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    if (WindowPtr w = find_window(hwnd)) kids = w->children;
  }
  for (HWND c : kids) collect_tree(c, out);
}

// The children are read after the window's own WM_DESTROY returns, so any that its handler added
// or removed are taken into account. The copy lets the messages go out without the lock.
void send_destroy(HWND hwnd) {
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    if (WindowPtr w = find_window(hwnd)) kids = w->children;
  }
  for (HWND c : kids) send_destroy(c);
}

// Frees children before their parent, and each handle still works while its window hears
// WM_NCDESTROY. CreateWindowExA also uses this directly to drop a window that refused WM_NCCREATE.
void free_tree(HWND hwnd) {
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    if (WindowPtr w = find_window(hwnd)) kids = w->children;
  }
  for (HWND c : kids) free_tree(c);
  WindowPtr w = find_window(hwnd);
  if (!w) return;
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    w->life = Life::gone;
    // The parent is still in the table at this point, so sibling_list can reach the list that
    // holds this window.
    unlink(*w);
    w->props.clear();
    ThreadQueue& q = current_queue();
    if (q.focus == hwnd) q.focus = nullptr;
    if (q.active == hwnd) q.active = nullptr;
    if (q.capture == hwnd) q.capture = nullptr;
    remove_window(hwnd);
  }
  forget_window(w->thread, hwnd);
}

}  // namespace

// Recursive because locked code calls helpers that lock again, as sibling_list does through
// find_window.
std::recursive_mutex& user_lock() {
  static auto* m = new std::recursive_mutex();
  return *m;
}

WindowPtr find_window(HWND hwnd) {
  size_t slot = slot_of(hwnd);
  WORD gen = generation_of(hwnd);
  // Turns away null and values wider than 32 bits, such as the sign-extended HWND_MESSAGE on a
  // 64-bit build, before the table is touched.
  if (slot == 0 || gen == 0 || reinterpret_cast<uintptr_t>(hwnd) > 0xFFFFFFFFu) return nullptr;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  // A freed slot keeps its generation until it is reused, so an old handle can pass this test; the
  // empty window pointer then gives null.
  if (slot >= slots().size() || slots()[slot].generation != gen) return nullptr;
  return slots()[slot].window;
}

HWND add_window(const WindowPtr& w) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  size_t slot = first_free_hint();
  while (slot < slots().size() && slots()[slot].window) ++slot;
  // The slot has only 16 bits in the handle, so a full table yields null.
  if (slot > 0xFFFF) return nullptr;
  first_free_hint() = slot + 1;
  if (slot == slots().size()) slots().emplace_back();
  Slot& s = slots()[slot];
  // Generation 65535 wraps to 0, which find_window rejects, so it is moved on to 1. Generation 2
  // in slot 7 gives handle 0x00020007.
  s.generation = static_cast<WORD>(s.generation + 1);
  if (s.generation == 0) s.generation = 1;
  s.window = w;
  w->hwnd = reinterpret_cast<HWND>((static_cast<uintptr_t>(s.generation) << 16) | slot);
  return w->hwnd;
}

void remove_window(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  size_t slot = slot_of(hwnd);
  if (slot && slot < slots().size() && slots()[slot].generation == generation_of(hwnd)) {
    slots()[slot].window.reset();
    // Lowering the hint keeps its promise that no slot below it is free.
    if (slot < first_free_hint()) first_free_hint() = slot;
  }
}

std::vector<WindowPtr> all_windows() {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  std::vector<WindowPtr> out;
  for (const Slot& s : slots())
    if (s.window) out.push_back(s.window);
  return out;
}

std::vector<HWND>& top_level_list() { return tops(); }

// Returns the live list, so hold user_lock for as long as it is used. A child whose parent is no
// longer in the table falls back to the top-level list.
std::vector<HWND>& sibling_list(Window& w) {
  if (is_top_level(w) || !w.parent) return tops();
  WindowPtr p = find_window(w.parent);
  return p ? p->children : tops();
}

LRESULT call_window(HWND hwnd, WNDPROC proc, UINT msg, WPARAM wparam, LPARAM lparam) {
  WindowPtr keep = find_window(hwnd);  // alive until the call returns
  if (!proc) return 0;
  return proc(hwnd, msg, wparam, lparam);
}

}  // namespace zq::user

using namespace zq::user;

extern "C" HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                                       int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                       LPVOID param) {
  WNDCLASSEXA cls;
  if (!class_name || !GetClassInfoExA(instance, class_name, &cls)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  WindowPtr parent_window;
  if (parent && parent != HWND_MESSAGE) {
    parent_window = find_window(parent);
    if (!parent_window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  // HWND_MESSAGE leaves parent_window null, so it cannot serve as the parent of a WS_CHILD window.
  if ((style & WS_CHILD) && !parent_window) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // For a child the menu argument is its id, so only other windows have it checked as a menu.
  if (!(style & WS_CHILD) && menu && !IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }

  auto w = std::make_shared<Window>();
  w->thread = GetCurrentThreadId();
  w->class_name = cls.lpszClassName;
  w->cls = cls;
  w->cls.lpszClassName = nullptr;  // the class keeps its strings; the window its name
  w->cls.lpszMenuName = nullptr;
  w->proc = cls.lpfnWndProc;
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls.cbWndExtra), 0);
  if (!(style & (WS_POPUP | WS_CHILD))) {
    style |= WS_CLIPSIBLINGS | WS_CAPTION;
    ex_style |= WS_EX_WINDOWEDGE;
    w->need_size = true;
  }
  if (ex_style & WS_EX_DLGMODALFRAME) ex_style |= WS_EX_WINDOWEDGE;
  const bool visible = style & WS_VISIBLE;
  // WS_VISIBLE is held back so that the window stays hidden through the creation messages;
  // ShowWindow sets things going at the end.
  w->style = style & ~WS_VISIBLE;
  w->ex_style = ex_style;
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = static_cast<LONG>(reinterpret_cast<uintptr_t>(menu));
  } else {
    // An owner has to be top-level, so a child passed as the parent is replaced by its root.
    w->owner = parent_window ? GetAncestor(parent, GA_ROOT) : nullptr;
    w->menu = menu;
  }

  // Default placement: overlapped windows cascade; others take 0.
  const bool overlapped = !(style & (WS_POPUP | WS_CHILD));
  // A default x makes the given y irrelevant, just as a default width below overrides the height.
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      // Steps through 22, 48 and so on up to 256, then starts again at 22.
      x = y = 22 + 26 * (g_cascade++ % 10);
    } else {
      x = y = 0;
    }
  }
  if (width == CW_USEDEFAULT) {
    if (overlapped) {
      // For a window placed at 22, 22 this gives 768 - 11 = 757 by 576 - 11 = 565.
      width = kScreenWidth * 3 / 4 - x / 2;
      height = kScreenHeight * 3 / 4 - y / 2;
    } else {
      width = height = 0;
    }
  }
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  w->rect = RECT{x, y, x + width, y + height};
  RECT in = frame_insets(w->style, w->ex_style, w->menu != nullptr);
  // Provisional client area until WM_NCCALCSIZE answers; the max calls stop it turning inside out
  // when the frame is larger than the window.
  w->client = RECT{in.left, in.top, std::max<LONG>(in.left, width - in.right), std::max<LONG>(in.top, height - in.bottom)};
  w->text.clear();

  HWND hwnd = add_window(w);
  if (!hwnd) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    // New children go to the back of the z-order, new top-level windows to the front.
    if (style & WS_CHILD) parent_window->children.push_back(hwnd);
    else tops().insert(tops().begin(), hwnd);
  }
  if (w->menu) attach_menu(hwnd, w->menu);

  // CREATESTRUCTA lists height before width and y before x, the reverse of this function's
  // parameters.
  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(w->style), window_name,
                   class_name, ex_style};
  if (overlapped || (style & WS_THICKFRAME)) {
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{kScreenWidth, kScreenHeight};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  }
  // A zero answer cancels creation; the window gets WM_NCDESTROY from free_tree but no WM_DESTROY.
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    free_tree(hwnd);
    return nullptr;
  }
  NCCALCSIZE_PARAMS calc{};
  calc.rgrc[0] = w->rect;
  SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc.rgrc[0]));
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    RECT c = calc.rgrc[0];
    // The answer is in the same coordinates as w->rect, while w->client is relative to the
    // window's corner: a window at x 100 whose client starts at 104 stores 4.
    w->client = RECT{c.left - w->rect.left, c.top - w->rect.top, c.right - w->rect.left, c.bottom - w->rect.top};
    w->life = Life::alive;
  }
  // Only -1 cancels here, and by now the full DestroyWindow sequence applies, WM_DESTROY included.
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (!w->need_size) {
    RECT r;
    GetClientRect(hwnd, &r);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // A child is told its position relative to the parent's client area, other windows their
    // screen position.
    if (style & WS_CHILD) ScreenToClient(parent, &origin);
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  notify_parents(hwnd, WM_CREATE);
  if (!IsWindow(hwnd)) return nullptr;
  if (visible) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

extern "C" BOOL WINAPI DestroyWindow(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->thread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Stops a handler that calls DestroyWindow again on a window already going down from starting a
  // second pass.
  if (w->life == Life::destroying || w->life == Life::gone) return FALSE;
  const bool child = w->style & WS_CHILD;
  if (child) notify_parents(hwnd, WM_DESTROY);
  // If a parent's handler has already destroyed the window, the request counts as fulfilled.
  if (!IsWindow(hwnd)) return TRUE;

  // Only child windows hear WM_SHOWWINDOW as they go.
  if (w->style & WS_VISIBLE) {
    if (child) ShowWindow(hwnd, SW_HIDE);
    else SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsWindow(hwnd)) return TRUE;
  }
  ThreadQueue& q = current_queue();

  std::vector<HWND> tree;
  collect_tree(hwnd, &tree);
  // Marking the whole subtree first makes nested DestroyWindow calls on any of these windows
  // return FALSE.
  for (HWND h : tree) {
    if (WindowPtr t = find_window(h)) t->life = Life::destroying;
  }

  // Owned windows go first.
  if (!child) {
    // Collected first because each DestroyWindow call changes the top-level list being walked.
    std::vector<HWND> owned;
    {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      for (HWND t : tops()) {
        WindowPtr o = find_window(t);
        if (o && o->owner == hwnd) owned.push_back(t);
      }
    }
    for (HWND o : owned) DestroyWindow(o);
  }
  if (GetActiveWindow() == hwnd) activate_other(hwnd);
  // Focus may sit on any descendant, hence the search of the tree. It is cleared before
  // WM_KILLFOCUS goes out, so the handler does not see the dying window as focused.
  if (q.focus && std::find(tree.begin(), tree.end(), q.focus) != tree.end()) {
    HWND old = q.focus;
    q.focus = nullptr;
    SendMessageA(old, WM_KILLFOCUS, 0, 0);
  }
  if (q.capture && std::find(tree.begin(), tree.end(), q.capture) != tree.end()) ReleaseCapture();
  send_destroy(hwnd);
  // Read after the WM_DESTROY handlers have run, and destroyed only after free_tree, so the bar
  // outlasts WM_NCDESTROY.
  HMENU bar = child ? nullptr : w->menu;
  free_tree(hwnd);
  if (bar) destroy_window_menu(hwnd, bar);
  return TRUE;
}

// Stays true through WM_DESTROY and WM_NCDESTROY, until free_tree removes the handle.
extern "C" BOOL WINAPI IsWindow(HWND hwnd) { return find_window(hwnd) != nullptr; }

extern "C" DWORD WINAPI GetWindowThreadProcessId(HWND hwnd, LPDWORD process) {
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (process) *process = static_cast<DWORD>(getpid());
  return w->thread;
}
