// The MDI client window, CreateMDIWindowA, DefFrameProcA, DefMDIChildProcA
// and TranslateMDISysAccel.
//
// Invariants: see platform/winuser_mdi.h. The client keeps its active child
// and first window-menu id in its control state; an active child that was
// destroyed behind the client's back is replaced by the top child the next
// time the client looks.
#include "builtin.h"
#include "window.h"

namespace zq::user {
namespace {

// Runs the window that holds MDI children, together with the default procedures of its frame and
// children. The client's state records the active child, and activate_child makes each change to
// another child: it tells the old one, raises the new one and moves the focus. Frame and child
// procedures do not touch that record but send WM_MDI messages to the client, so control passes
// from keys or system commands to the child, then to the client. Many steps send messages whose
// handlers may destroy windows, so handles are checked again afterwards.
struct ClientState : ControlState {
  HWND active = nullptr;
  // Id of the first child for menu commands; 0 means none was given, and DefFrameProcA then
  // matches no command to a child.
  UINT first_id = 0;
  HANDLE window_menu = nullptr;
  // Counts children created at the default position, to step each one further down and right.
  int cascade = 0;
};

// Creates the state on first use, so it works before WM_CREATE has been handled. The window record
// owns the result; it is null for a bad handle or when the window already holds another kind of
// control state.
ClientState* client_state(HWND client) {
  WindowPtr w = find_window(client);
  if (!w) return nullptr;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (!w->control) w->control = std::make_unique<ClientState>();
  return dynamic_cast<ClientState*>(w->control.get());
}

// Lists the MDI children from top to bottom of the z-order. The result is a snapshot, so callers
// may reorder or activate windows while walking it.
std::vector<HWND> mdi_children(HWND client) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_MDICHILD) out.push_back(c);
  return out;
}

// Forgets a handle whose window has been destroyed, so the caller gets an existing window or null.
HWND active_child(HWND client, ClientState* s) {
  if (s->active && !IsWindow(s->active)) s->active = nullptr;
  return s->active;
}

// Makes child the active one, or with null only deactivates the current one. Both children get the
// same WM_MDIACTIVATE pair: the one losing activation in wParam, the one gaining it in lParam.
void activate_child(HWND client, ClientState* s, HWND child) {
  HWND old = active_child(client, s);
  if (old == child) return;
  // Recorded before any message goes out, so a handler that asks for the active child already gets
  // the new one and a nested request for it returns at once.
  s->active = child;
  if (old) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  // Handlers of the old child may have destroyed the new one.
  if (!child || !IsWindow(child)) return;
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
  SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  // A handler may have activated some other child meanwhile, and the focus must not be pulled back
  // from it.
  if (s->active == child && IsWindow(child)) {
    HWND focus = GetFocus();
    // Focus already inside the child, say on one of its controls, is left where it is.
    if (!focus || (focus != child && !IsChild(child, focus))) SetFocus(child);
  }
}

// Picks the topmost visible child other than after, or null when there is none.
HWND next_child(HWND client, HWND after) {
  std::vector<HWND> kids = mdi_children(client);
  for (HWND k : kids)
    if (k != after && IsWindowVisible(k)) return k;
  return nullptr;
}

HWND create_child(HWND client, ClientState* s, MDICREATESTRUCTA* mcs) {
  DWORD style = mcs->style | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                WS_MAXIMIZEBOX;
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  RECT area;
  GetClientRect(client, &area);
  if (x == CW_USEDEFAULT) {
    // A default x sets y as well. The offset starts again after eight children: the fourth sits
    // three steps in, the ninth at the origin.
    x = y = (s->cascade++ % 8) * (GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME));
  }
  if (cx == CW_USEDEFAULT) {
    // A default width replaces the height too: a client of 800 by 600 gives a child of 600 by 450.
    cx = area.right * 3 / 4;
    cy = area.bottom * 3 / 4;
  }
  // Counted before the new window exists: with first_id 100 and two children present, the third
  // gets 102.
  UINT id = s->first_id + static_cast<UINT>(mdi_children(client).size());
  bool visible = style & WS_VISIBLE;
  // Created hidden even when WS_VISIBLE was asked for; it is shown and activated below, once
  // creation has finished.
  HWND child = CreateWindowExA(WS_EX_MDICHILD | WS_EX_WINDOWEDGE, mcs->szClass, mcs->szTitle, style & ~WS_VISIBLE,
                               x, y, cx, cy, client, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                               static_cast<HINSTANCE>(mcs->hOwner), mcs);
  if (!child) return nullptr;
  if (visible) {
    ShowWindow(child, SW_SHOW);
    if (IsWindow(child)) activate_child(client, s, child);
  }
  // Showing or activating the child runs its handlers, which may have destroyed it.
  return IsWindow(child) ? child : nullptr;
}

}  // namespace

LRESULT CALLBACK mdi_client_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Holds the window record during the call, because s points into it and handlers run below may
  // destroy the window.
  WindowPtr keep = find_window(hwnd);
  ClientState* s = client_state(hwnd);
  if (!s) return 0;
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
      if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        s->first_id = ccs->idFirstChild;
        s->window_menu = ccs->hWindowMenu;
      }
      return 0;
    }
    case WM_MDICREATE:
      return reinterpret_cast<LRESULT>(create_child(hwnd, s, reinterpret_cast<MDICREATESTRUCTA*>(lparam)));
    case WM_MDIGETACTIVE: {
      HWND a = active_child(hwnd, s);
      if (lparam) *reinterpret_cast<BOOL*>(lparam) = a && IsZoomed(a);
      return reinterpret_cast<LRESULT>(a);
    }
    case WM_MDIACTIVATE: {
      HWND child = reinterpret_cast<HWND>(wparam);
      // Ignores null and windows that are not inside this client.
      if (IsChild(hwnd, child)) activate_child(hwnd, s, child);
      return 0;
    }
    case WM_MDINEXT: {
      std::vector<HWND> kids = mdi_children(hwnd);
      // With fewer than two children there is nothing to switch to. A nonzero lParam raises the
      // bottom child; zero sends the current one to the bottom and activates the one below it.
      if (kids.size() > 1) {
        HWND from = wparam ? reinterpret_cast<HWND>(wparam) : active_child(hwnd, s);
        // Next: the bottom child comes up; previous: the current goes down.
        if (lparam) activate_child(hwnd, s, kids.back());
        else {
          // The target comes from the order before the move: with A, B, C from top to bottom, A
          // leads to B and C wraps round to A.
          HWND target = nullptr;
          for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i] == from) target = kids[(i + 1) % kids.size()];
          SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
          activate_child(hwnd, s, target ? target : kids.front());
        }
      }
      return 0;
    }
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wparam);
      if (!IsChild(hwnd, child)) return 0;
      // The successor is activated while the child still exists, so the child gets its
      // deactivation messages before it is destroyed.
      if (active_child(hwnd, s) == child) activate_child(hwnd, s, next_child(hwnd, child));
      // A handler may have made the child active again; its handle must not stay recorded.
      if (s->active == child) s->active = nullptr;
      DestroyWindow(child);
      return 0;
    }
    case WM_MDIMAXIMIZE:
      ShowWindow(reinterpret_cast<HWND>(wparam), SW_MAXIMIZE);
      return 0;
    case WM_MDIRESTORE:
      ShowWindow(reinterpret_cast<HWND>(wparam), SW_RESTORE);
      return 0;
    case WM_MDICASCADE:
    case WM_MDITILE: {
      std::vector<HWND> kids = mdi_children(hwnd);
      RECT area;
      GetClientRect(hwnd, &area);
      int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
      int n = static_cast<int>(kids.size());
      for (int i = 0; i < n; ++i) {
        // Walks from the bottom child to the top one, so in a cascade the topmost window gets the
        // largest offset and the title bars behind it stay visible.
        HWND k = kids[static_cast<size_t>(n - 1 - i)];
        if (msg == WM_MDICASCADE)
          MoveWindow(k, i * step, i * step, area.right * 3 / 4, area.bottom * 3 / 4, TRUE);
        else
          MoveWindow(k, 0, area.bottom * i / n, area.right, area.bottom / n, TRUE);
      }
      return TRUE;
    }
    case WM_MDISETMENU:
      return 0;
    // The client does not keep the focus when it has an active child, but hands it on.
    case WM_SETFOCUS: {
      HWND a = active_child(hwnd, s);
      if (a) SetFocus(a);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

}  // namespace zq::user

using namespace zq::user;

extern "C" {

HWND WINAPI CreateMDIWindowA(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                             HWND client, HINSTANCE instance, LPARAM lparam) {
  // The structure lives on this stack frame, which is enough because SendMessageA returns only
  // after the client has handled it.
  MDICREATESTRUCTA mcs{class_name, title, instance, x, y, width, height, style, lparam};
  return reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

// Gives the frame its default behaviour: the client fills the frame's client area and receives its
// focus, and window-menu commands activate children.
LRESULT WINAPI DefFrameProcA(HWND hwnd, HWND client, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_SIZE:
      if (client && IsWindow(client)) {
        RECT r;
        GetClientRect(hwnd, &r);
        MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
      }
      return 0;
    case WM_SETFOCUS:
      if (client && IsWindow(client)) SetFocus(client);
      return 0;
    case WM_COMMAND: {
      ClientState* s = client ? client_state(client) : nullptr;
      UINT id = LOWORD(wparam);
      // Without the test for a nonzero first_id, every command id would be taken as a possible
      // child id.
      if (s && s->first_id && id >= s->first_id) {
        for (HWND k : mdi_children(client))
          if (static_cast<UINT>(GetDlgCtrlID(k)) == id) SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(k), 0);
      }
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

LRESULT WINAPI DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND client = GetParent(hwnd);
  switch (msg) {
    case WM_CLOSE:
      // Closing goes through the client, which activates another child before it destroys this
      // one.
      if (client) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
      return 0;
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
      // Asking first stops a loop: activating a child sets the focus, which brings this message
      // back while the child is already recorded as active.
      if (client && reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) != hwnd)
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
      return 0;
    case WM_MOUSEACTIVATE: {
      LRESULT answer = DefWindowProcA(hwnd, msg, wparam, lparam);
      // Only answers that allow activation make the child active; the answer itself is passed on
      // unchanged.
      if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && client &&
          reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) != hwnd)
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
      return answer;
    }
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the system, so they are masked off
      // before comparing.
      switch (wparam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_NEXTWINDOW: SendMessageA(client, WM_MDINEXT, 0, 0); return 0;
        case SC_PREVWINDOW: SendMessageA(client, WM_MDINEXT, 0, 1); return 0;
        default: return DefWindowProcA(hwnd, msg, wparam, lparam);
      }
    default:
      return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

BOOL WINAPI TranslateMDISysAccel(HWND client, LPMSG msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // Wants Ctrl held and Alt up. The state comes from the thread's queue table, so it reflects the
  // key messages noted so far.
  if (!(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return FALSE;
  HWND active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
  if (!active) return FALSE;
  WPARAM command;
  if (msg->wParam == VK_F4) command = SC_CLOSE;
  else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB)
    command = (GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
  else return FALSE;
  // The command goes to the active child. With Ctrl+F4 and DefMDIChildProcA, SC_CLOSE becomes
  // WM_CLOSE and then WM_MDIDESTROY at the client. TRUE tells the caller the key has been used.
  SendMessageA(active, WM_SYSCOMMAND, command, 0);
  return TRUE;
}

}  // extern "C"
