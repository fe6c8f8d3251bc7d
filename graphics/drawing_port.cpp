// The drawing port and the process's current port: see drawing_port.h.
#include "graphics/drawing_port.h"

#include <utility>

#include "graphics/font_cache.h"

namespace zq::graphics {
namespace {

DrawingPort* g_current = nullptr;
// The clip region the current port's DC had of its own when acquired.
HRGN g_saved_clip = nullptr;
bool g_has_saved_clip = false;

}  // namespace

DrawingPort* current_port() { return g_current; }

void release_current_port() {
  if (g_current) g_current->release();
}

DrawingPort::DrawingPort(std::unique_ptr<Surface> surface)
    : surface_(std::move(surface)), font_name_(StringHandle::from("System")) {}

DrawingPort::~DrawingPort() {
  release();
  give_back_font(std::exchange(font_, nullptr));
  if (clip_rect_) DeleteObject(clip_rect_);
  if (extra_clip_) DeleteObject(extra_clip_);
}

bool DrawingPort::is_current() const { return g_current == this; }

void DrawingPort::release() {
  if (g_current != this) return;
  g_current = nullptr;
  if (!dc_) return;
  SelectClipRgn(dc_, g_has_saved_clip ? g_saved_clip : nullptr);
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  HDC dc = std::exchange(dc_, nullptr);
  if (surface_) surface_->release_dc(dc, cookie_);
}

bool DrawingPort::acquire() {
  if (!surface_) return false;
  intptr_t cookie = 0;
  HDC dc = surface_->acquire_dc(&cookie);
  if (!dc) return false;
  dc_ = dc;
  cookie_ = cookie;
  g_current = this;
  if (!g_saved_clip) g_saved_clip = CreateRectRgn(0, 0, 0, 0);
  // 1: the DC has a clip region of its own (copied); 0: none; -1: error.
  g_has_saved_clip = g_saved_clip && GetClipRgn(dc_, g_saved_clip) == 1;
  SetBkMode(dc_, TRANSPARENT);
  if (font_) SelectObject(dc_, font_);
  select_own_clip();
  return true;
}

void DrawingPort::select_own_clip() {
  if (!dc_ || (!clip_rect_ && !extra_clip_)) return;
  HRGN combined = CreateRectRgn(0, 0, 0, 0);
  if (!combined) return;
  HRGN first = clip_rect_ ? clip_rect_ : extra_clip_;
  CombineRgn(combined, first, nullptr, RGN_COPY);
  if (clip_rect_ && extra_clip_) CombineRgn(combined, combined, extra_clip_, RGN_AND);
  // The port's regions are in surface coordinates; the DC's clip is in
  // device coordinates, which the surface's viewport origin already maps
  // the offset away from: the two agree for every surface.
  if (g_has_saved_clip) CombineRgn(combined, combined, g_saved_clip, RGN_AND);
  SelectClipRgn(dc_, combined);
  DeleteObject(combined);
}

HDC DrawingPort::begin() {
  if (g_current == this && dc_) return dc_;
  if (g_current) g_current->release();
  return acquire() ? dc_ : nullptr;
}

HDC DrawingPort::begin_text() {
  HDC dc = begin();
  if (!dc) return nullptr;
  if (!font_ready_) {
    HFONT font = take_font(font_name_.view(), text_size_, style_);
    if (font) {
      SelectObject(dc, font);
      give_back_font(std::exchange(font_, font));
    }
    font_ready_ = true;
    metrics_ready_ = false;
  }
  return dc;
}

const TEXTMETRICA* DrawingPort::metrics() {
  HDC dc = begin_text();
  if (!dc) return nullptr;
  if (!metrics_ready_) {
    metrics_ = TEXTMETRICA{};
    GetTextMetricsA(dc, &metrics_);
    metrics_ready_ = true;
  }
  return &metrics_;
}

POINT DrawingPort::to_dc(int32_t x, int32_t y) const {
  POINT off = surface_ ? surface_->offset() : POINT{0, 0};
  return {x + off.x - origin.x, y + off.y - origin.y};
}

void DrawingPort::drop_surface() {
  release();
  surface_.reset();
}

void DrawingPort::set_font_name(StringHandle name) {
  font_name_ = std::move(name);
  font_ready_ = false;
}

void DrawingPort::set_text_size(int32_t size) {
  text_size_ = size;
  font_ready_ = false;
}

void DrawingPort::set_style_flag(uint8_t flag, bool on) {
  style_ = on ? (style_ | flag) : (style_ & ~flag);
  font_ready_ = false;
}

void DrawingPort::set_clip_rect(const RECT* rect) {
  if (clip_rect_) DeleteObject(std::exchange(clip_rect_, nullptr));
  if (rect) clip_rect_ = CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
  if (g_current == this) release();  // the next begin selects the new clip
}

void DrawingPort::set_extra_clip(HRGN region) {
  if (extra_clip_) DeleteObject(extra_clip_);
  extra_clip_ = region;
  if (g_current == this) release();
}

}  // namespace zq::graphics
