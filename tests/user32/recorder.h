// A window class that records every message its windows receive, for the
// message-order tests. Written on the Win32 API alone.
#pragma once
#include <string>
#include <vector>

#include "platform/win32.h"

namespace user32_test {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

inline std::vector<Logged>& message_log() {
  static std::vector<Logged> log;
  return log;
}

// Messages a recorder window answers itself instead of DefWindowProcA.
using Override = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, bool* handled);
inline Override& recorder_override() {
  static Override o = nullptr;
  return o;
}

inline LRESULT CALLBACK recorder_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  message_log().push_back({hwnd, msg, wparam, lparam});
  if (recorder_override()) {
    bool handled = false;
    LRESULT r = recorder_override()(hwnd, msg, wparam, lparam, &handled);
    if (handled) return r;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

inline const char* recorder_class() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = recorder_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZQTestRecorder";
    wc.cbWndExtra = 8;
    RegisterClassA(&wc);
    registered = true;
  }
  return "ZQTestRecorder";
}

// The messages logged for hwnd (every window when null), leaving out the
// ones a test does not assert on.
inline std::vector<UINT> messages_of(HWND hwnd = nullptr) {
  std::vector<UINT> out;
  for (const Logged& l : message_log()) {
    if (hwnd && l.hwnd != hwnd) continue;
    switch (l.msg) {
      case WM_NCPAINT: case WM_ERASEBKGND: case WM_PAINT: case WM_GETTEXT: case WM_SETCURSOR:
      case WM_NCHITTEST: case 0x007F /* WM_GETICON */:
        continue;
      default: out.push_back(l.msg);
    }
  }
  return out;
}

// Drains the queue without blocking, dispatching everything.
inline void pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

inline HWND make_window(const char* title, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
                        int id = 0) {
  return CreateWindowExA(0, recorder_class(), title, style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleA(nullptr), nullptr);
}

}  // namespace user32_test
