// Cursors: objects made from AND and XOR planes, the shared system cursors
// and the current cursor.
//
// Invariants: see platform/winuser_class.h. Handles are pointers to live
// cursor objects kept in one set; a handle not in the set is rejected.
#include <memory>
#include <mutex>
#include <map>
#include <set>

#include "platform/win32.h"

namespace {

// Makes and destroys cursor objects whose handles are their own addresses, and remembers one
// current cursor for the process. A handle passed in is looked up in the live set under g_lock
// before the memory behind it is touched. System cursors are built on first load and then shared,
// while those from CreateCursor last until DestroyCursor. cursor_shape gives other code a copy of
// the planes and hot spot.
struct Cursor {
  platform::headless::CursorShape shape;
};

// Not recursive: live, cursor_of and system_cursor expect the caller to hold it and must not take
// it themselves.
std::mutex g_lock;
std::set<Cursor*>& live() {
  static std::set<Cursor*> s;
  return s;
}
HCURSOR g_current = nullptr;

HCURSOR handle_of(Cursor* c) { return reinterpret_cast<HCURSOR>(c); }
// The pointer is compared, not followed, so a destroyed cursor's handle can be tested. Null is not
// in the set and gives null.
Cursor* cursor_of(HCURSOR h) {
  auto* c = reinterpret_cast<Cursor*>(h);
  return live().count(c) ? c : nullptr;
}

// A system cursor: a 32 x 32 arrow-sized shape with its hot spot.
Cursor* system_cursor(int id) {
  // Loading the same id again returns the same object, so the handles compare equal.
  static std::map<int, Cursor*>* cursors = new std::map<int, Cursor*>();
  auto it = cursors->find(id);
  if (it != cursors->end()) return it->second;
  auto* c = new Cursor();
  c->shape.width = c->shape.height = 32;
  c->shape.system_id = id;
  // These ids have their hot spot in the centre of the 32 x 32 shape.
  if (id == 32513 || id == 32514 || id == 32515) c->shape.x_hot = c->shape.y_hot = 16;
  // One bit per pixel makes 4 bytes a row. AND bits of 1 with XOR bits of 0 leave the screen
  // unchanged, so the planes hold no picture and system_id tells the shapes apart.
  c->shape.and_plane.assign(32 * 4, 0xFF);
  c->shape.xor_plane.assign(32 * 4, 0x00);
  live().insert(c);
  (*cursors)[id] = c;
  return c;
}

}  // namespace

extern "C" HCURSOR WINAPI CreateCursor(HINSTANCE, int x_hot, int y_hot, int width, int height,
                                       const void* and_plane, const void* xor_plane) {
  // The hot spot must lie inside the shape, so the largest x_hot is width - 1.
  if (width <= 0 || height <= 0 || width > 256 || height > 256 || !and_plane || !xor_plane ||
      x_hot < 0 || y_hot < 0 || x_hot >= width || y_hot >= height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto c = std::make_unique<Cursor>();
  c->shape.width = width;
  c->shape.height = height;
  c->shape.x_hot = x_hot;
  c->shape.y_hot = y_hot;
  // Rows are padded to 16 bits: a width of 20 takes (20 + 15) / 16 * 2 = 4 bytes, so 20 rows need
  // 80. Both of the caller's planes must be at least that long.
  size_t bytes = static_cast<size_t>((width + 15) / 16 * 2) * static_cast<size_t>(height);
  auto* a = static_cast<const uint8_t*>(and_plane);
  auto* x = static_cast<const uint8_t*>(xor_plane);
  c->shape.and_plane.assign(a, a + bytes);
  c->shape.xor_plane.assign(x, x + bytes);
  std::lock_guard<std::mutex> g(g_lock);
  // Inserting before release lets the unique_ptr free the cursor if the insertion throws.
  live().insert(c.get());
  return handle_of(c.release());
}

extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  // Only a null instance with an integer id gets through, which means the system cursors.
  if (instance || !name || !IS_INTRESOURCE(name)) {
    // Programs here carry no cursor resources of their own.
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
  if (id < 32512 || id > 32515) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(g_lock);
  return handle_of(system_cursor(id));
}

extern "C" HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  std::lock_guard<std::mutex> g(g_lock);
  // Null is accepted and means no cursor. A bad handle changes nothing and returns the current
  // cursor, so the last error is what shows the failure.
  if (cursor && !cursor_of(cursor)) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return g_current;
  }
  HCURSOR old = g_current;
  g_current = cursor;
  return old;
}

extern "C" HCURSOR WINAPI GetCursor() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_current;
}

extern "C" BOOL WINAPI DestroyCursor(HCURSOR cursor) {
  std::lock_guard<std::mutex> g(g_lock);
  Cursor* c = cursor_of(cursor);
  // A nonzero system_id marks a shared cursor, which other users may still hold, so it is not
  // destroyed.
  if (!c || c->shape.system_id != 0) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
  }
  live().erase(c);
  // Cleared before the delete so that GetCursor cannot return a handle to freed memory.
  if (g_current == cursor) g_current = nullptr;
  delete c;
  return TRUE;
}

namespace platform::headless {
bool cursor_shape(HCURSOR cursor, CursorShape* out) {
  std::lock_guard<std::mutex> g(g_lock);
  Cursor* c = cursor_of(cursor);
  if (!c || !out) return false;
  *out = c->shape;
  return true;
}
}  // namespace platform::headless
