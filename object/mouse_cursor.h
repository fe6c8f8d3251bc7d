// MouseCursor objects: a built-in object holding one cursor handle.
//
// Invariants:
// - The handle lives in the first field after the base fields; null means
//   the object has no cursor (it then leaves the pointer shape alone).
// - Cursor handles are never destroyed with the object: system cursors are
//   shared, and project cursors live as long as the process.
#pragma once
#include "object/builtin_layout.h"
#include "object/field_access.h"
#include "object/object.h"
#include "platform/win32.h"

namespace zq {

constexpr int32_t kMouseCursorHandle = kObjectHeaderSize;
static_assert(kMouseCursorHandle + 4 <= layout::MouseCursor::kSize);

// A new MouseCursor object (one reference for the caller).
Object* new_mouse_cursor(HCURSOR cursor);
inline HCURSOR mouse_cursor_handle(const Object* o) {
  return o ? field_read<HCURSOR>(o, kMouseCursorHandle) : nullptr;
}

}  // namespace zq
