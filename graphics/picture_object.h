// The Picture object: Transparent at +24 (any value but 0 draws white as
// transparent), the native image at +28 (one reference, may be null) and
// the picture's Graphics at +32 (one reference, made at the first request).
// RGBSurface objects: the Picture at +24 (one reference), width +28,
// height +32, pixel address +36 and bytes per row +40.
//
// Invariants:
// - The Picture's destructor releases its Graphics and its image; an
//   RGBSurface's releases its Picture, which keeps the pixels alive.
// - Only a drawable image gives a Graphics; only a depth-32 drawable image
//   gives an RGBSurface. Writes through either raise the image's change
//   stamp.
#pragma once
#include <cstdint>

#include "graphics/native_image.h"
#include "object/object.h"

namespace zq::graphics {

constexpr int32_t kPictureTransparentField = 24;
constexpr int32_t kPictureImageField = 28;
constexpr int32_t kPictureGraphicsField = 32;

constexpr int32_t kSurfacePictureField = 24;
constexpr int32_t kSurfaceWidthField = 28;
constexpr int32_t kSurfaceHeightField = 32;
constexpr int32_t kSurfacePixelsField = 36;
constexpr int32_t kSurfaceStrideField = 40;

// A new Picture (count 1) taking over the image's reference (null allowed).
Object* new_picture(NativeImage* image);
NativeImage* image_of(Object* picture);
// Gives a Picture made at start-up its image from the compiled program's
// record (bits per pixel, width, height, byte count, rows top to bottom);
// a record that does not fit what is available leaves it without one.
void attach_project_picture(Object* picture, const uint8_t* data, uint32_t available);
// Draws the picture's source rectangle into the destination rectangle of
// the DC, transparently when its Transparent field is set.
void draw_picture(Object* picture, HDC dc, const RECT& source, const RECT& dest);

}  // namespace zq::graphics
