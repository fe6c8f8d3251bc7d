// The display: where top-level windows appear besides their surfaces.
//
// Headless is the default: windows live in memory only. When DISPLAY names
// a reachable X server (and ZQ_DISPLAY is not "headless"), the first thread
// that shows a top-level window opens the connection and becomes the display
// thread; its visible top-level windows get X windows showing their menu bar
// and client area, and X input on them becomes the same injected input that
// automation uses (mouse_event, keybd_event), so programs see exactly the
// messages a click or key press gives.
//
// Invariants:
// - Xlib is used from the display thread only; windows of other threads
//   stay headless.
// - X windows follow the USER windows, never the other way round, except
//   when the user moves, resizes or closes a window through the window
//   manager: that becomes SetWindowPos or WM_SYSCOMMAND(SC_CLOSE).
// - Pixels are copied to the server only where they changed since the last
//   copy, at most about thirty times a second.
#pragma once
#include <functional>

#include "platform/win32.h"

namespace zq::user::display {

// True when the calling thread is the display thread (opening the
// connection on first use if the environment asks for one).
bool serves_this_thread();

// True when the environment asks for an X display (DISPLAY set and
// ZQ_DISPLAY not "headless"), whether or not it has been opened yet.
bool wanted();

// Reconciles X windows with the thread's top-level windows, copies changed
// pixels and turns pending X events into input. Cheap when nothing changed.
void pump();

// Sleeps up to wait_ms (INFINITE allowed) or until X input arrives or
// ready() holds, pumping as it goes. ready is checked by the caller's rules.
void sleep(DWORD wait_ms, const std::function<bool()>& ready);

}  // namespace zq::user::display
