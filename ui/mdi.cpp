// The MDI frame: the application's one top-level window when the project
// asks for it, holding the windows built from descriptions as MDI children.
//
// Invariants:
// - Created once, before any window, by RuntimeInit; it carries the menu
//   bar and lives until the process ends.
// - Its close box asks the application to quit; menu commands and the
//   enabling pass go to the runtime's menu dispatch.
#include "ui/menus.h"
#include "ui/ui_services.h"
#include "ui/window_frame.h"

#ifndef COLOR_APPWORKSPACE
#define COLOR_APPWORKSPACE 12
#endif

namespace zq::ui {
namespace {
HWND g_frame = nullptr;
HWND g_client = nullptr;

LRESULT CALLBACK mdi_frame_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      CLIENTCREATESTRUCT ccs{};
      ccs.hWindowMenu = nullptr;
      ccs.idFirstChild = 3000;
      RECT r{};
      GetClientRect(hwnd, &r);
      g_client = CreateWindowExA(0, "MDICLIENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                                 0, 0, r.right, r.bottom, hwnd, nullptr, GetModuleHandleA(nullptr), &ccs);
      break;
    }
    case WM_CLOSE:
      if (ui_services().request_quit) ui_services().request_quit();
      return 0;
    case WM_MOUSEACTIVATE:
      if (!modal_stack().empty() && modal_stack().back() != hwnd) {
        MessageBeep(0);
        return MA_NOACTIVATEANDEAT;
      }
      break;
    case WM_COMMAND:
      if (!lp) menu_command(LOWORD(wp), false);
      break;
    case WM_INITMENU:
      menu_enabling_pass(false);
      break;
    default: break;
  }
  return DefFrameProcA(hwnd, g_client, msg, wp, lp);
}

LRESULT CALLBACK mdi_child_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    auto* mcs = cs ? static_cast<MDICREATESTRUCTA*>(cs->lpCreateParams) : nullptr;
    if (mcs && mcs->lParam) {
      auto* f = reinterpret_cast<WindowFrame*>(mcs->lParam);
      f->hwnd = hwnd;
      SetWindowLongA(hwnd, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(f)));
    }
    return DefMDIChildProcA(hwnd, msg, wp, lp);
  }
  return frame_window_proc(hwnd, msg, wp, lp);
}
}  // namespace

HWND mdi_frame_window() { return g_frame; }
HWND mdi_client_window() { return g_client; }

void open_mdi_frame(const char* caption) {
  if (g_frame) return;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = mdi_frame_proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
  wc.lpszClassName = "ZQ_MDIFRAME";
  RegisterClassA(&wc);
  wc.lpfnWndProc = mdi_child_proc;
  wc.cbWndExtra = 4;
  wc.lpszClassName = "ZQ_MDICHILD";
  RegisterClassA(&wc);
  g_frame = CreateWindowExA(0, "ZQ_MDIFRAME", caption, WS_VISIBLE | WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                            640, 480, nullptr, application_menu_bar(), instance, nullptr);
}

}  // namespace zq::ui
