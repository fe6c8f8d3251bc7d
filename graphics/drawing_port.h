// DrawingPort: the drawing state behind one Graphics object (pen, colour,
// text font and style, origin, clipping), turned into GDI calls on the
// device context of its surface.
//
// Invariants:
// - The process has at most one current port, and only the current port
//   holds a device context. A port becomes current before it draws
//   (begin): the previous current port is released first (its DC's own
//   clipping put back, or none when the DC had none, SYSTEM_FONT selected,
//   the DC given back to its surface). Acquiring records the DC's clip
//   region, sets TRANSPARENT background mode, selects the port's font when
//   it holds one, and selects the intersection of the recorded clip with
//   the port's own clip regions when it has any.
// - The font-ready flag is set only while the selected font is the cache's
//   font for (font name, text size, style); every change of those clears
//   it. The metrics-ready flag is set only while the cached TEXTMETRIC
//   belongs to the selected font. The port holds exactly one use of its
//   selected font in the font cache.
// - Coordinates reach GDI as x + surface offset - origin (and likewise y).
// - A port whose surface gives no DC draws nothing; it never fails loudly.
// - Destroying a port releases it when current, gives back its font,
//   deletes its clip regions and destroys its surface.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/color.h"
#include "graphics/surface.h"
#include "platform/win32.h"
#include "values/string_handle.h"

namespace zq::graphics {

class DrawingPort {
 public:
  explicit DrawingPort(std::unique_ptr<Surface> surface);
  ~DrawingPort();
  DrawingPort(const DrawingPort&) = delete;
  DrawingPort& operator=(const DrawingPort&) = delete;

  // Makes the port current and gives its DC; null when there is nothing to
  // draw on.
  HDC begin();
  // begin, then the port's font selected (taken from the cache if needed).
  HDC begin_text();
  // The selected font's metrics (read once per font); null without a DC.
  const TEXTMETRICA* metrics();
  // Gives the DC back if the port holds one (it stops being current).
  void release();
  bool is_current() const;

  POINT to_dc(int32_t x, int32_t y) const;
  SIZE size() const { return surface_ ? surface_->size() : SIZE{0, 0}; }
  Surface* surface() const { return surface_.get(); }
  // The surface goes away (its window was destroyed): releases the port
  // and destroys the surface; the port draws nothing from then on.
  void drop_surface();
  void note_drawn() {
    if (surface_) surface_->note_drawn();
  }

  // Text settings.
  const StringHandle& font_name() const { return font_name_; }
  void set_font_name(StringHandle name);
  int32_t text_size() const { return text_size_; }
  void set_text_size(int32_t size);
  uint8_t style() const { return style_; }
  void set_style_flag(uint8_t flag, bool on);

  int32_t pen_width = 1;
  int32_t pen_height = 1;
  POINT pen_position{0, 0};
  Rgb16 color{};
  POINT origin{0, 0};

  // Clipping of the port's own, in surface coordinates: a rectangle and an
  // extra region (the port takes the region over); null removes either.
  void set_clip_rect(const RECT* rect);
  void set_extra_clip(HRGN region);
  HFONT selected_font() const { return font_; }

 private:
  bool acquire();
  void select_own_clip();

  std::unique_ptr<Surface> surface_;
  HDC dc_ = nullptr;
  intptr_t cookie_ = 0;
  HFONT font_ = nullptr;
  StringHandle font_name_;
  int32_t text_size_ = 12;
  bool font_ready_ = false;
  bool metrics_ready_ = false;
  uint8_t style_ = 0;
  HRGN clip_rect_ = nullptr;
  HRGN extra_clip_ = nullptr;
  TEXTMETRICA metrics_{};
};

// Releases whichever port is current (before someone else draws on its DC).
void release_current_port();
DrawingPort* current_port();

}  // namespace zq::graphics
