// Cursors made from the 68-byte cursor records of the resource section.
//
// Invariants:
// - A record is 16 rows of 2 image bytes, 16 rows of 2 mask bytes, then the
//   hot spot as two big-endian signed 16-bit numbers, vertical first.
// - The planes handed to CreateCursor are 32 x 32, 4 bytes a row: AND all
//   ones and XOR all zeros outside the top-left 16 x 16 corner; inside,
//   XOR = image ^ mask and AND = ~mask.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/win32.h"

namespace zq {

constexpr uint32_t kCursorRecordSize = 68;

struct CursorPlanes {
  std::array<uint8_t, 128> and_plane;
  std::array<uint8_t, 128> xor_plane;
  int32_t x_hot;
  int32_t y_hot;
};

CursorPlanes cursor_planes(const uint8_t (&record)[kCursorRecordSize]);
// Makes the cursor of resource item `item`; null when the item cannot be
// read or the cursor cannot be made.
HCURSOR cursor_from_resource_item(int32_t item, HINSTANCE instance);

}  // namespace zq
