// The window table: every live window's data, found by handle.
//
// Invariants:
// - One lock (user_lock) guards the table and every Window's fields; it is
//   never held while a window procedure runs, so procedures may call back
//   into USER freely.
// - A handle is (generation << 16) | slot with both parts non-zero; a slot
//   reused by a later window gets a new generation, so stale handles miss.
// - The table holds a shared reference to each live window; whoever calls
//   into a window holds another for the length of the call, so a window
//   destroyed under its own procedure stays readable until that call ends.
// - children lists and the top-level list are front to back (z-order).
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"

namespace zq::user {

// Per-window state of a built-in control (BUTTON, ...), owned by the window.
struct ControlState {
  virtual ~ControlState() = default;
};

enum class Life { creating, alive, destroying, gone };

struct Window {
  HWND hwnd = nullptr;
  DWORD thread = 0;
  std::string class_name;
  WNDCLASSEXA cls{};            // the class as it was at creation
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = nullptr;        // child windows only
  HWND owner = nullptr;         // top-level windows only
  std::vector<HWND> children;   // front to back
  RECT rect{};                  // parent client coordinates (screen for top-level)
  RECT client{};                // client area in window coordinates
  std::string text;
  LONG id = 0;                  // child id (the hMenu argument of a child)
  HMENU menu = nullptr;         // menu bar of a top-level window
  HINSTANCE instance = nullptr;
  LONG user_data = 0;
  std::vector<uint8_t> extra;
  std::vector<std::pair<std::string, HANDLE>> props;
  Life life = Life::creating;
  bool need_size = false;       // overlapped: WM_SIZE/WM_MOVE owed at first show
  // Painting: the update region kept as its bounding rectangle (client
  // coordinates), and whether WM_ERASEBKGND is owed.
  bool has_update = false;
  bool erase_pending = false;
  bool nc_pending = false;
  RECT update{};
  // Top-level windows: the pixels of the whole window (see window_surface.h).
  std::vector<uint32_t> pixels;
  int surface_width = 0;
  int surface_height = 0;
  std::unique_ptr<ControlState> control;
};
using WindowPtr = std::shared_ptr<Window>;

std::recursive_mutex& user_lock();

// The live window a handle names, or null.
WindowPtr find_window(HWND hwnd);
// Enters a window into the table and gives it its handle.
HWND add_window(const WindowPtr& w);
// Takes a window's handle away (its data lives on while referenced).
void remove_window(HWND hwnd);
// Every live window, in no particular order (a copy).
std::vector<WindowPtr> all_windows();

// Top-level windows, front to back (under user_lock).
std::vector<HWND>& top_level_list();
// The z-order list a window is in: its parent's children or the top level.
std::vector<HWND>& sibling_list(Window& w);

// True for a window that is not a child (top-level or owned pop-up).
inline bool is_top_level(const Window& w) { return (w.style & WS_CHILD) == 0; }

// Calls a window procedure, keeping the window alive during the call.
LRESULT call_window(HWND hwnd, WNDPROC proc, UINT msg, WPARAM wparam, LPARAM lparam);

// Non-client insets of a style (left, top, right, bottom), as
// AdjustWindowRectEx lays them out (scroll bars not included).
RECT frame_insets(DWORD style, DWORD ex_style, bool menu);

// Screen position of a window's top-left corner and of its client origin.
POINT window_origin(const Window& w);
POINT client_origin(const Window& w);

// Activation (focus.cpp): makes hwnd the active window of its thread with
// the given WA_* state; hwnd null deactivates. Returns the previous one.
HWND activate_window(HWND hwnd, WORD state);
// Activates the window that should follow hwnd (its owner, else the next
// visible top-level window of the thread), or none.
void activate_other(HWND hwnd);
// Brings a top-level window and the windows it owns to the front.
void bring_to_front(HWND hwnd);

// The virtual screen.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

}  // namespace zq::user
