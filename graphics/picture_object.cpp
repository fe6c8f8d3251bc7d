// Picture and RGBSurface objects and their entries: see picture_object.h.
#include "graphics/picture_object.h"

#include <cstring>

#include "base/abi/boundary.h"
#include "entry_decls.h"
#include "graphics/graphics_object.h"
#include "object/builtin_classes.h"
#include "object/builtin_layout.h"
#include "object/field_access.h"
#include "object/object_lifecycle.h"

namespace zq::graphics {
namespace {

// Each object ends with its last field, 32 + 4 = 36 and 40 + 4 = 44 bytes, so a field added at the
// end must also be counted in the layout or the build stops.
static_assert(kPictureGraphicsField + 4 == layout::Picture::kSize, "the Picture object is 36 bytes");
static_assert(kSurfaceStrideField + 4 == layout::RGBSurface::kSize, "the RGBSurface object is 44 bytes");

// Only the picture's own references go. A Graphics the program still holds lives on, because its
// surface has a separate reference to the image.
void destroy_picture(Object* p) {
  unlock_object(field_read<Object*>(p, kPictureGraphicsField));
  field_write<Object*>(p, kPictureGraphicsField, nullptr);
  if (NativeImage* image = field_read<NativeImage*>(p, kPictureImageField)) image->release();
  field_write<NativeImage*>(p, kPictureImageField, nullptr);
}

// The pixel address needs no freeing: the pixels belong to the image that the picture holds.
void destroy_surface(Object* s) {
  unlock_object(field_read<Object*>(s, kSurfacePictureField));
  field_write<Object*>(s, kSurfacePictureField, nullptr);
}

const bool g_installed = [] {
  set_builtin_lifecycle(BuiltinClass::Picture, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_picture>::call));
  set_builtin_lifecycle(BuiltinClass::RGBSurface, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_surface>::call));
  return true;
}();

// Copies the bytes because a record need not start at a multiple of four.
uint32_t word_at(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

// There is no add_ref here: the caller's reference becomes the picture's, and destroy_picture
// releases it.
Object* new_picture(NativeImage* image) {
  Object* p = create_instance(builtin_class(BuiltinClass::Picture));
  field_write<NativeImage*>(p, kPictureImageField, image);
  return p;
}

NativeImage* image_of(Object* picture) {
  return picture ? field_read<NativeImage*>(picture, kPictureImageField) : nullptr;
}

// A picture that already has an image is left alone, since overwriting the field would lose the
// reference stored there.
void attach_project_picture(Object* picture, const uint8_t* data, uint32_t available) {
  if (!picture || !data || available < 16 || image_of(picture)) return;
  auto depth = static_cast<int32_t>(word_at(data));
  auto width = static_cast<int32_t>(word_at(data + 4));
  auto height = static_cast<int32_t>(word_at(data + 8));
  uint32_t count = word_at(data + 12);
  // The test for 16 header bytes above keeps this subtraction from wrapping. With 40 bytes
  // available, count may be at most 24.
  if (count > available - 16) return;
  NativeImage* image = new_project_image(width, height, depth, data + 16, count);
  if (image) field_write<NativeImage*>(picture, kPictureImageField, image);
}

void draw_picture(Object* picture, HDC dc, const RECT& source, const RECT& dest) {
  NativeImage* image = image_of(picture);
  if (!image || !dc) return;
  image->draw(dc, source, dest, field_read<int32_t>(picture, kPictureTransparentField) != 0);
}

}  // namespace zq::graphics

namespace zq::entry {
using namespace zq::graphics;

// A size or depth that cannot be made still gives a Picture. It holds an empty image, so its width
// and height read 0.
Object* newPicture(int32_t width, int32_t height, int32_t depth) {
  return new_picture(new_drawable_image(width, height, depth));
}

int32_t pictureWidthGetter(Object* p, int32_t) {
  NativeImage* image = image_of(p);
  return image ? image->size().cx : 0;
}
int32_t pictureHeightGetter(Object* p, int32_t) {
  NativeImage* image = image_of(p);
  return image ? image->size().cy : 0;
}

int32_t pictureTransparentGetter(Object* p, int32_t) {
  return p ? field_read<int32_t>(p, kPictureTransparentField) : 0;
}
void pictureTransparentSetter(Object* p, int32_t, int32_t value) {
  if (p) field_write<int32_t>(p, kPictureTransparentField, value);
}

int32_t pictureImageCountGetter(Object*, int32_t) { return 1; }

// The first request makes the Graphics and stores it, and later ones return the same object. The
// picture keeps the creation reference, and the lock adds one for the caller on every request.
Object* pictureGraphicsGetter(Object* p, int32_t) {
  if (!p) return nullptr;
  auto* g = field_read<Object*>(p, kPictureGraphicsField);
  if (!g) {
    NativeImage* image = image_of(p);
    std::unique_ptr<Surface> surface = image ? image->make_surface() : nullptr;
    if (!surface) return nullptr;
    g = new_graphics(std::move(surface));
    field_write<Object*>(p, kPictureGraphicsField, g);
  }
  lock_object(g);
  return g;
}

Object* pictureRGBSurfaceGetter(Object* p, int32_t) {
  NativeImage* image = image_of(p);
  uint32_t* pixels = nullptr;
  int32_t stride = 0;
  if (!image || !image->rgb_pixels(&pixels, &stride)) return nullptr;
  Object* s = create_instance(builtin_class(BuiltinClass::RGBSurface));
  // This is the surface's own reference, given back in destroy_surface. Without it the stored
  // pixel address could outlive the image.
  lock_object(p);
  field_write<Object*>(s, kSurfacePictureField, p);
  field_write<int32_t>(s, kSurfaceWidthField, image->size().cx);
  field_write<int32_t>(s, kSurfaceHeightField, image->size().cy);
  field_write<uint32_t*>(s, kSurfacePixelsField, pixels);
  field_write<int32_t>(s, kSurfaceStrideField, stride);
  return s;
}

namespace {
// Gives null for anything outside the image. Rows lie stride bytes apart, so the row step is
// counted in bytes and the column step in pixels: with a stride of 40, pixel (3, 2) is at byte 2 *
// 40 + 3 * 4 = 92.
uint32_t* surface_pixel(Object* s, int32_t x, int32_t y) {
  if (!s) return nullptr;
  if (x < 0 || y < 0 || x >= field_read<int32_t>(s, kSurfaceWidthField) ||
      y >= field_read<int32_t>(s, kSurfaceHeightField))
    return nullptr;
  auto* base = reinterpret_cast<uint8_t*>(field_read<uint32_t*>(s, kSurfacePixelsField));
  if (!base) return nullptr;
  return reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * field_read<int32_t>(s, kSurfaceStrideField)) + x;
}
}  // namespace

// A position outside the image reads as 0, which the caller cannot tell from a stored 0.
int32_t rgbSurfaceGetPixel(Object* s, int32_t x, int32_t y) {
  uint32_t* px = surface_pixel(s, x, y);
  return px ? static_cast<int32_t>(*px) : 0;
}

void rgbSurfaceSetPixel(Object* s, int32_t x, int32_t y, int32_t value) {
  uint32_t* px = surface_pixel(s, x, y);
  if (!px) return;
  *px = static_cast<uint32_t>(value);
  // The write bypasses the drawing port, so the change stamp must be raised here or a mask built
  // earlier would still be used.
  if (NativeImage* image = image_of(field_read<Object*>(s, kSurfacePictureField))) image->mark_changed();
}

void RuntimeGraphicsDrawPicture(Object* g, Object* picture, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t source_x, int32_t source_y, int32_t source_width, int32_t source_height) {
  // Marks an argument the caller omitted, so a real size or source position of this value cannot
  // be passed.
  constexpr int32_t kLeftOut = -10000;
  NativeImage* image = image_of(picture);
  DrawingPort* port = port_of(g);
  if (!image || !image->bitmap() || !port) return;
  SIZE own = image->size();
  if (width == kLeftOut) width = own.cx;
  if (height == kLeftOut) height = own.cy;
  if (source_width == kLeftOut) source_width = width;
  if (source_height == kLeftOut) source_height = height;
  // Optional source positions left out start at the image's corner.
  if (source_x == kLeftOut) source_x = 0;
  if (source_y == kLeftOut) source_y = 0;
  HDC dc = port->begin();
  if (!dc) return;
  // Only the destination is moved by the port's offset; the source stays in the image's own
  // pixels.
  POINT a = port->to_dc(x, y);
  RECT dest{a.x, a.y, a.x + width, a.y + height};
  RECT source{source_x, source_y, source_x + source_width, source_y + source_height};
  draw_picture(picture, dc, source, dest);
  port->note_drawn();
}

}  // namespace zq::entry
