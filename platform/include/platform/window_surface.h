// Where USER and GDI meet: the pixels of a window.
//
// Every top-level window owns one backing surface, 32 bits a pixel in the
// layout of a top-down 32 bpp DIB (a pixel is 0x00RRGGBB in memory order
// B, G, R, 0). Child windows have no pixels of their own: they draw into
// their top-level window's surface, through a view that places their client
// (or whole window) origin and clips to the part of them that is visible.
//
// USER (platform/user32) owns the window tree and the surfaces and answers
// window_surface_view. GDI (platform/gdi32) makes device contexts on a view
// (surface_dc_create), which GetDC, GetWindowDC and BeginPaint hand out.
// A surface lives as long as its top-level window; a view is valid until
// the window is moved, resized or destroyed.
#pragma once
#include <cstdint>

#include "platform/win32_types.h"

namespace zq::platform {

struct SurfaceView {
  uint32_t* pixels = nullptr;  // first pixel of the top-level surface
  int width = 0;               // surface size in pixels
  int height = 0;
  int stride = 0;              // pixels a row
  int origin_x = 0;            // device origin of the DC, in surface pixels
  int origin_y = 0;
  RECT clip{};                 // visible part, in surface pixels (half-open)
};

// USER: the view of hwnd's client area (client = true) or whole window.
// False when hwnd is not a window or has no surface (headless windows
// always have one).
bool window_surface_view(HWND hwnd, bool client, SurfaceView* view);

// USER: true when top-level windows are shown on a real screen (an X
// display) as well as kept in their surfaces.
bool windows_reach_a_screen();

// GDI: a device context drawing on the view, for hwnd; released with
// surface_dc_release (ReleaseDC and EndPaint call it).
HDC surface_dc_create(HWND hwnd, const SurfaceView& view);
void surface_dc_release(HDC dc);

}  // namespace zq::platform
