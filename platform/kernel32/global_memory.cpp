// Global memory blocks (see platform/winbase_global.h).
//
// Every live block is in one registry, so every handle or address handed in
// is checked against it before anything is read through it. A movable
// block's handle is the address of its record's data-pointer word, 4 bytes
// into an 8-byte aligned record, so it can never equal a fixed block's
// 16-byte aligned address.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/win32.h"
#include "platform/winbase_global.h"

namespace {

struct alignas(8) Movable {
  uint32_t pad;
  void* data;  // the handle points here, as programs that dereference it expect
  SIZE_T size;
  UINT flags;
  UINT locks;
};

struct Block {
  bool movable;
  Movable* record;  // movable only
  SIZE_T size;      // fixed only
  UINT flags;
};

std::mutex g_lock;
std::unordered_map<uintptr_t, Block>& registry() {  // handle -> block
  static auto* r = new std::unordered_map<uintptr_t, Block>();
  return *r;
}
std::unordered_map<uintptr_t, uintptr_t>& by_address() {  // movable data -> handle
  static auto* r = new std::unordered_map<uintptr_t, uintptr_t>();
  return *r;
}

Block* find(HGLOBAL mem) {
  auto it = registry().find(reinterpret_cast<uintptr_t>(mem));
  if (it == registry().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

void* allocate(SIZE_T bytes, UINT flags) {
  size_t n = bytes ? bytes : 1;
  void* p = std::aligned_alloc(16, (n + 15) & ~size_t{15});
  if (p && (flags & GMEM_ZEROINIT)) std::memset(p, 0, n);
  return p;
}

}  // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > 0x7FFFFFF0u) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(g_lock);
  if (!(flags & GMEM_MOVEABLE)) {
    void* p = allocate(bytes, flags);
    if (!p) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    registry()[reinterpret_cast<uintptr_t>(p)] = Block{false, nullptr, bytes, flags};
    return p;
  }
  auto* r = new (std::nothrow) Movable{0, nullptr, bytes, flags, 0};
  if (!r) return nullptr;
  // A zero-byte movable block is "discarded": it has a handle and no memory.
  if (bytes) {
    r->data = allocate(bytes, flags);
    if (!r->data) {
      delete r;
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  auto h = reinterpret_cast<uintptr_t>(&r->data);
  registry()[h] = Block{true, r, 0, flags};
  if (r->data) by_address()[reinterpret_cast<uintptr_t>(r->data)] = h;
  return reinterpret_cast<HGLOBAL>(h);
}

HGLOBAL WINAPI GlobalFree(HGLOBAL mem) {
  if (!mem) return nullptr;
  std::lock_guard<std::mutex> g(g_lock);
  Block* b = find(mem);
  if (!b) return mem;
  if (b->movable) {
    if (b->record->data) {
      by_address().erase(reinterpret_cast<uintptr_t>(b->record->data));
      std::free(b->record->data);
    }
    delete b->record;
  } else {
    std::free(mem);
  }
  registry().erase(reinterpret_cast<uintptr_t>(mem));
  return nullptr;
}

LPVOID WINAPI GlobalLock(HGLOBAL mem) {
  std::lock_guard<std::mutex> g(g_lock);
  Block* b = find(mem);
  if (!b) return nullptr;
  if (!b->movable) return mem;
  if (!b->record->data) return nullptr;  // discarded
  if (b->record->locks < GMEM_LOCKCOUNT) ++b->record->locks;
  return b->record->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL mem) {
  std::lock_guard<std::mutex> g(g_lock);
  Block* b = find(mem);
  if (!b || !b->movable || b->record->locks == 0) {
    if (b) SetLastError(0x9E /* ERROR_NOT_LOCKED */);
    return FALSE;
  }
  --b->record->locks;
  if (b->record->locks) return TRUE;
  SetLastError(0);
  return FALSE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL mem) {
  std::lock_guard<std::mutex> g(g_lock);
  Block* b = find(mem);
  if (!b) return 0;
  return b->movable ? (b->record->data ? b->record->size : 0) : b->size;
}

UINT WINAPI GlobalFlags(HGLOBAL mem) {
  std::lock_guard<std::mutex> g(g_lock);
  Block* b = find(mem);
  if (!b) return GMEM_INVALID_HANDLE;
  if (!b->movable) return 0;
  return (b->record->locks & GMEM_LOCKCOUNT) | (b->record->data ? 0 : 0x4000 /* GMEM_DISCARDED */);
}

HGLOBAL WINAPI GlobalHandle(LPCVOID pointer) {
  std::lock_guard<std::mutex> g(g_lock);
  auto p = reinterpret_cast<uintptr_t>(pointer);
  auto it = by_address().find(p);
  if (it != by_address().end()) return reinterpret_cast<HGLOBAL>(it->second);
  if (registry().count(p)) return const_cast<LPVOID>(pointer);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  if (bytes > 0x7FFFFFF0u) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(g_lock);
  Block* b = find(mem);
  if (!b) return nullptr;
  if (flags & GMEM_MODIFY) return mem;  // only attributes change; none are kept
  if (!b->movable) {
    // A fixed block may move only when GMEM_MOVEABLE says so.
    if (bytes > b->size && !(flags & GMEM_MOVEABLE)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if (bytes <= b->size) {
      b->size = bytes;
      return mem;
    }
    void* p = allocate(bytes, flags);
    if (!p) return nullptr;
    std::memcpy(p, mem, b->size);
    if (flags & GMEM_ZEROINIT) std::memset(static_cast<char*>(p) + b->size, 0, bytes - b->size);
    Block moved = *b;
    moved.size = bytes;
    registry().erase(reinterpret_cast<uintptr_t>(mem));
    std::free(mem);
    registry()[reinterpret_cast<uintptr_t>(p)] = moved;
    return p;
  }
  Movable* r = b->record;
  if (r->locks) {  // a locked block keeps its address
    if (bytes > r->size) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    r->size = bytes;
    return mem;
  }
  void* p = bytes ? allocate(bytes, flags) : nullptr;
  if (bytes && !p) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (p && r->data) std::memcpy(p, r->data, bytes < r->size ? bytes : r->size);
  if (p && (flags & GMEM_ZEROINIT) && bytes > r->size) std::memset(static_cast<char*>(p) + r->size, 0, bytes - r->size);
  if (r->data) {
    by_address().erase(reinterpret_cast<uintptr_t>(r->data));
    std::free(r->data);
  }
  r->data = p;
  r->size = bytes;
  if (p) by_address()[reinterpret_cast<uintptr_t>(p)] = reinterpret_cast<uintptr_t>(mem);
  return mem;
}

}  // extern "C"
