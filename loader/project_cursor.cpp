// Cursors made from cursor records.
//
// Invariants: see project_cursor.h. A hot spot outside the 32 x 32 cursor
// is clamped into it.
#include "loader/project_cursor.h"

#include "loader/resource_items.h"

namespace zq {

CursorPlanes cursor_planes(const uint8_t (&record)[kCursorRecordSize]) {
  CursorPlanes p;
  p.and_plane.fill(0xFF);
  p.xor_plane.fill(0x00);
  for (int row = 0; row < 16; ++row) {
    for (int b = 0; b < 2; ++b) {
      // Record rows are 2 bytes wide and plane rows 4, so row 3, byte 1 reads image byte 7 and
      // mask byte 39 and writes plane byte 13. Image 0xF0 with mask 0xFF gives XOR 0x0F and AND
      // 0x00.
      uint8_t image = record[row * 2 + b];
      uint8_t mask = record[32 + row * 2 + b];
      p.xor_plane[row * 4 + b] = static_cast<uint8_t>(image ^ mask);
      p.and_plane[row * 4 + b] = static_cast<uint8_t>(~mask);
    }
  }
  // The cast to 16 bits restores the sign: bytes FF FF become -1, which clamps to 0, while 00 28
  // is 40 and clamps to 31.
  auto be16 = [&](int at) { return static_cast<int16_t>((record[at] << 8) | record[at + 1]); };
  auto clamp = [](int32_t v) { return v < 0 ? 0 : (v > 31 ? 31 : v); };
  p.y_hot = clamp(be16(64));
  p.x_hot = clamp(be16(66));
  return p;
}

HCURSOR cursor_from_resource_item(int32_t item, HINSTANCE instance) {
  auto located = locate_resource_item(item);
  if (!located) return nullptr;
  uint8_t record[kCursorRecordSize];
  if (_llseek(located->file, static_cast<LONG>(located->position), FILE_BEGIN) == HFILE_ERROR) return nullptr;
  // A short read counts as failure, so a partly filled record is never turned into planes.
  if (_lread(located->file, record, kCursorRecordSize) != kCursorRecordSize) return nullptr;
  CursorPlanes p = cursor_planes(record);
  return CreateCursor(instance, p.x_hot, p.y_hot, 32, 32, p.and_plane.data(), p.xor_plane.data());
}

}  // namespace zq
