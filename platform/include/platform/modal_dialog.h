// Dialog windows the layer builds itself (file dialogs, and message boxes
// on a display): the "#32770" window class and a modal loop.
//
// Invariants:
// - run_modal disables the owner (and re-enables it afterwards, even when
//   the dialog was destroyed from outside), gives the focus to the given
//   control, and returns the id of the button that ended the dialog:
//   IDCANCEL for Escape, the close box or a destroyed dialog; the default
//   button's id for Enter.
// - A button of the dialog ends it only if the dialog's handler lets it
//   (the handler answers false to keep the dialog open, e.g. after a
//   "not found" message).
// - WM_QUIT seen by the modal loop ends the dialog with IDCANCEL and is
//   posted again, so the program's own loop still quits.
#pragma once
#include <functional>
#include <string>

#include "platform/win32.h"

namespace zq::platform {

// Called with the id of a pressed button; true lets the dialog end.
using DialogHandler = std::function<bool(HWND dialog, int id)>;

// A visible, not yet shown "#32770" pop-up with a caption, centred on the
// owner (or the screen), with a client area of the given size.
HWND create_dialog_window(HWND owner, const std::string& title, int client_width, int client_height);
// A child control of the dialog, in client coordinates.
HWND add_dialog_control(HWND dialog, const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h);
// True when a dialog shown now could be answered: a display is wanted or
// an automation script is running.
bool someone_can_answer();
int run_modal(HWND dialog, HWND owner, HWND focus, int default_id, DialogHandler handler);

}  // namespace zq::platform
