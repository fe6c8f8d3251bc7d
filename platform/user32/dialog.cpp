// The layer's own dialog windows (see platform/modal_dialog.h).
#include <map>
#include <mutex>

#include "display.h"
#include "platform/automation.h"
#include "platform/modal_dialog.h"
#include "window.h"

namespace zq::platform {
namespace {

// Runs modal windows with ordinary window calls. A caller makes the window with
// create_dialog_window, fills it through add_dialog_control and passes it to run_modal, which
// blocks in its own message loop until an answer is recorded. Clicks and closes reach finish
// through dialog_proc, and Enter and Escape reach it from the loop. The map ties a window handle
// to a Modal on run_modal's stack, so the entry has to be erased before run_modal returns.
struct Modal {
  int result = 0;
  bool done = false;
  DialogHandler handler;
};

std::mutex g_lock;
std::map<HWND, Modal*>& modals() {
  static auto* m = new std::map<HWND, Modal*>();
  return *m;
}

// g_lock is not recursive and is released before finish calls the handler, so a handler can itself
// open another modal dialog.
Modal* modal_of(HWND hwnd) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = modals().find(hwnd);
  return it == modals().end() ? nullptr : it->second;
}

// Only records the answer; run_modal notices done and tears the window down. The first answer
// wins. A handler that returns false keeps the dialog open, but IDCANCEL skips the handler, so
// cancelling can't be refused.
void finish(HWND dialog, int id) {
  Modal* m = modal_of(dialog);
  if (!m || m->done) return;
  if (m->handler && id != IDCANCEL && !m->handler(dialog, id)) return;
  m->result = id;
  m->done = true;
}

LRESULT CALLBACK dialog_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) finish(hwnd, LOWORD(wparam));
      return 0;
    case WM_CLOSE:
      finish(hwnd, IDCANCEL);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

void register_class() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = dialog_proc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(15 + 1));  // COLOR_BTNFACE + 1
    wc.lpszClassName = "#32770";
    wc.cbWndExtra = 30;  // DLGWINDOWEXTRA
    RegisterClassA(&wc);
  });
}

}  // namespace

HWND create_dialog_window(HWND owner, const std::string& title, int client_width, int client_height) {
  register_class();
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT r{0, 0, client_width, client_height};
  AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
  int w = r.right - r.left, h = r.bottom - r.top;
  RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &around);
  // Centres over the owner, or over the screen without one: an owner spanning 100 to 500 and a 300
  // wide dialog give 100 + (400 - 300) / 2 = 150.
  int x = around.left + (around.right - around.left - w) / 2;
  int y = around.top + (around.bottom - around.top - h) / 2;
  return CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", title.c_str(), style, x < 0 ? 0 : x, y < 0 ? 0 : y, w, h,
                         owner, nullptr, nullptr, nullptr);
}

HWND add_dialog_control(HWND dialog, const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

bool someone_can_answer() { return zq::user::display::wanted() || !zq::automation::script_finished(); }

int run_modal(HWND dialog, HWND owner, HWND focus, int default_id, DialogHandler handler) {
  Modal m;
  m.handler = std::move(handler);
  {
    std::lock_guard<std::mutex> g(g_lock);
    modals()[dialog] = &m;
  }
  // An owner that was already disabled, say by an outer dialog, must stay disabled afterwards.
  bool owner_was_enabled = owner && IsWindowEnabled(owner);
  if (owner_was_enabled) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(focus ? focus : dialog);
  bool quit = false;
  int quit_code = 0;
  while (!m.done && IsWindow(dialog)) {
    MSG msg;
    // WM_QUIT ends this loop and is used up here, so its code is kept and posted again after the
    // cleanup for the outer loop to see.
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      quit_code = static_cast<int>(msg.wParam);
      break;
    }
    bool in_dialog = msg.hwnd == dialog || IsChild(dialog, msg.hwnd);
    if (in_dialog && msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
      // Enter presses the default button (through it, as a click would);
      // Escape cancels. Multi-line edits keep their Enter.
      bool wants_enter = (SendMessageA(msg.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) != 0;
      if (msg.wParam == VK_ESCAPE) {
        finish(dialog, IDCANCEL);
        continue;
      }
      if (!wants_enter) {
        HWND b = GetDlgItem(dialog, default_id);
        if (b) SendMessageA(b, BM_CLICK, 0, 0);
        else finish(dialog, default_id);
        continue;
      }
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // A window destroyed without an answer counts as cancelled.
  int result = m.done ? m.result : IDCANCEL;
  {
    std::lock_guard<std::mutex> g(g_lock);
    modals().erase(dialog);
  }
  // The owner is enabled before the dialog goes away, because a disabled window can't take over
  // the activation.
  if (owner_was_enabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  if (quit) PostQuitMessage(quit_code);
  return result;
}

}  // namespace zq::platform
