// Window and pane surfaces: see window_graphics.h.
#include "graphics/window_graphics.h"

#include <memory>

#include "graphics/drawing_port.h"
#include "graphics/graphics_object.h"
#include "values/string_handle.h"

namespace zq::graphics {
namespace {

// Nested acquisitions share one DC: holds_ counts them, and the setup and its undoing happen at
// the outermost pair only.
class WindowSurface final : public Surface {
 public:
  WindowSurface(HWND hwnd, POINT offset) : hwnd_(hwnd), offset_(offset) {}

  HDC acquire_dc(intptr_t* cookie) override {
    *cookie = 0;
    if (holds_ > 0) {
      ++holds_;
      return held_;
    }
    HDC dc = paint_dc_ ? paint_dc_ : GetDC(hwnd_);
    if (!dc) return nullptr;
    // Noted at acquisition, so that release_dc gives the DC back by the way it was obtained and
    // need not look at paint_dc_.
    from_get_dc_ = paint_dc_ == nullptr;
    saved_align_ = SetTextAlign(dc, TA_BASELINE);
    GetViewportOrgEx(dc, &saved_viewport_);
    // With an offset of (10, 20) the port turns (0, 0) into (10, 20), and this origin brings it
    // back to pixel (0, 0).
    SetViewportOrgEx(dc, -offset_.x, -offset_.y, nullptr);
    held_ = dc;
    holds_ = 1;
    return dc;
  }

  void release_dc(HDC dc, intptr_t) override {
    // The order of the tests matters: a call without a hold or with another DC must leave the
    // count alone. Going from 2 to 1 keeps the DC, and from 1 to 0 gives it up.
    if (holds_ == 0 || dc != held_ || --holds_ > 0) return;
    held_ = nullptr;
    if (from_get_dc_) {
      ReleaseDC(hwnd_, dc);
    } else {
      SetTextAlign(dc, saved_align_);
      SetViewportOrgEx(dc, saved_viewport_.x, saved_viewport_.y, nullptr);
    }
  }

  SIZE size() const override {
    RECT r{};
    if (!GetClientRect(hwnd_, &r)) return {0, 0};
    return {r.right - r.left, r.bottom - r.top};
  }
  POINT offset() const override { return offset_; }

  void set_offset(POINT offset) { offset_ = offset; }
  void set_paint_dc(HDC dc) { paint_dc_ = dc; }

 private:
  HWND hwnd_;
  POINT offset_;
  HDC paint_dc_ = nullptr;
  HDC held_ = nullptr;
  int holds_ = 0;
  bool from_get_dc_ = false;
  UINT saved_align_ = 0;
  POINT saved_viewport_{0, 0};
};

WindowSurface* window_surface_of(Object* graphics) {
  DrawingPort* port = port_of(graphics);
  return port ? dynamic_cast<WindowSurface*>(port->surface()) : nullptr;
}

}  // namespace

Object* new_window_graphics(HWND hwnd, POINT offset, const PortTextSettings& text) {
  Object* g = new_graphics(std::make_unique<WindowSurface>(hwnd, offset));
  DrawingPort* port = port_of(g);
  port->set_font_name(StringHandle::from(text.font));
  port->set_text_size(text.size);
  // Visits the flags 1, 2, 4 and 8, setting or clearing each one.
  for (uint8_t flag = 1; flag <= 8; flag <<= 1) port->set_style_flag(flag, (text.style & flag) != 0);
  return g;
}

void window_graphics_set_offset(Object* graphics, POINT offset) {
  if (WindowSurface* s = window_surface_of(graphics)) {
    // The origin is set only on a fresh acquisition, so a DC still held would keep the old offset.
    port_of(graphics)->release();
    s->set_offset(offset);
  }
}

void window_graphics_begin_paint(Object* graphics, HDC paint_dc) {
  if (WindowSurface* s = window_surface_of(graphics)) {
    port_of(graphics)->release();
    s->set_paint_dc(paint_dc);
  }
}

void window_graphics_end_paint(Object* graphics) {
  if (WindowSurface* s = window_surface_of(graphics)) {
    // The paint DC gets its saved state back here, so this call must come before the caller's
    // EndPaint.
    port_of(graphics)->release();
    s->set_paint_dc(nullptr);
  }
}

void window_graphics_detach(Object* graphics) {
  if (DrawingPort* port = port_of(graphics)) port->drop_surface();
}

}  // namespace zq::graphics
