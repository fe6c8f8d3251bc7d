// Native images: the reference-counted Windows bitmaps behind Picture
// objects.
//
// Invariants:
// - An image starts with one reference; release() at the last reference
//   destroys it and every bitmap it made (image, mask, black-for-white
//   copy). Pictures, ports drawing on the image and RGB surfaces each hold
//   one reference. The count is 32-bit and never wraps in practice.
// - A drawable image is a top-down DIB section of depth 1, 2, 4, 8, 16 or
//   32 with the fixed colour table of its depth, white everywhere when made.
//   Depths GDI cannot make (2 bpp on desktop GDI) and failed allocations
//   leave it empty: 0 x 0, no bitmap, never drawn.
// - Its change stamp is raised by every write path (a port drawing on it,
//   an RGB surface writing a pixel); the transparency mask and the copy
//   with transparent pixels made black are rebuilt whenever the stamp
//   differs from the one they were built at, and never touch the image's
//   own pixels.
// - A pixel is transparent when it is white: depth 1 index 0, depth 8 index
//   215, depth 16 the low 15 bits set, depth 32 the low 24 bits set; depths
//   2 and 4 draw opaque. Bitmap images always draw opaque.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/surface.h"
#include "platform/win32.h"

namespace zq::graphics {

class NativeImage {
 public:
  virtual ~NativeImage() = default;
  NativeImage(const NativeImage&) = delete;
  NativeImage& operator=(const NativeImage&) = delete;

  void add_ref() { ++refs_; }
  void release() {
    if (--refs_ == 0) delete this;
  }
  int32_t refs() const { return refs_; }

  virtual SIZE size() const = 0;
  virtual HBITMAP bitmap() const = 0;
  // Depth-32 pixels and bytes per row, for RGB surfaces; false otherwise.
  virtual bool rgb_pixels(uint32_t** pixels, int32_t* stride) { return false; }
  // Draws the source rectangle scaled into the destination rectangle.
  virtual void draw(HDC dc, const RECT& source, const RECT& dest, bool transparent);
  // A surface to draw on the image (drawable images only), holding one
  // reference to it.
  virtual std::unique_ptr<Surface> make_surface() { return nullptr; }
  virtual void mark_changed() {}

 protected:
  NativeImage() = default;
  static void blit(HDC dc, HBITMAP from, const RECT& source, const RECT& dest, DWORD rop);

 private:
  int32_t refs_ = 1;
};

// A white drawable image (see above); never null, possibly empty.
NativeImage* new_drawable_image(int32_t width, int32_t height, int32_t depth);
// A project image: a top-down DIB section of the record's depth (1, 4, 8
// with the drawable colour tables, 16, 24 or 32) holding a copy of its
// rows; drawn transparently at depth 16 only, through a mask and copy of
// its own, so the shared pixels stay as they are. Null for a record whose
// size or depth does not fit or whose rows are short.
NativeImage* new_project_image(int32_t width, int32_t height, int32_t depth, const uint8_t* rows, uint32_t count);
// A bitmap image over a bitmap it takes over; null for a null bitmap.
NativeImage* new_bitmap_image(HBITMAP bitmap);

// The colour table of a drawable image's depth (empty for 16 and 32).
std::vector<RGBQUAD> drawable_color_table(int32_t depth);
// Whether a pixel value of that depth counts as transparent.
bool is_transparent_pixel(int32_t depth, uint32_t value);

}  // namespace zq::graphics
