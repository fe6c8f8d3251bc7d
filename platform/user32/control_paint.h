// Drawing shared by the built-in controls: the classic 3-D edges, system
// colour fills and text in a rectangle with the control's font.
//
// Invariant: every helper leaves the DC's selected objects, colours and
// background mode as it found them.
#pragma once
#include <string>

#include "platform/win32.h"

namespace zq::user {

void fill_color(HDC dc, const RECT& r, int sys_color);
// A two-pixel 3-D edge inside r: raised (light top-left) or sunken.
void edge_3d(HDC dc, const RECT& r, bool raised);
// A one-pixel frame inside r in a system colour.
void frame_color(HDC dc, const RECT& r, int sys_color);
// Text in r with DrawTextA's format, in the control's font (null: the GUI
// font) and a system colour; disabled text is drawn embossed-grey.
void control_text(HDC dc, HFONT font, const std::string& text, RECT r, UINT format, int sys_color, bool enabled);
// The size DrawTextA would give the text with the font.
SIZE text_size(HDC dc, HFONT font, const std::string& text, UINT format, int width);
// The text of a window (its own WM_GETTEXT).
std::string window_text(HWND hwnd);

}  // namespace zq::user
