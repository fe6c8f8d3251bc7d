// The MemoryBlock object and its entry routines: raw bytes read and written
// at byte offsets, multi-byte values little-endian.
//
// Invariants:
// - Layout: the object header, size at +24, address at +28, the owns-storage
//   byte at +32 (36 bytes in all).
// - A block that owns its bytes (newMemoryBlock with a size above 0) never
//   reads or writes outside them: an access that does not fit in size bytes
//   raises OutOfBoundsException and touches nothing. A block over somebody
//   else's address (size 0) cannot know that memory's extent and is
//   unchecked, except that address 0 is never read or written.
// - Owned bytes go back to the allocator, with their size, when the block is
//   destroyed; foreign bytes are never freed.
// - A nil block raises NilObjectException.
#include <cstring>

#include "base/abi/boundary.h"
#include "base/allocator.h"
#include "base/raise.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/object_lifecycle.h"
#include "object/variant.h"
#include "values/string_handle.h"

namespace zq {
namespace {

struct MemoryBlockObject {
  Object header;
  int32_t size;
  uint8_t* address;
  uint8_t owns;
};
static_assert(offsetof(MemoryBlockObject, size) == 24 || sizeof(void*) != 4);
static_assert(offsetof(MemoryBlockObject, owns) == 32 || sizeof(void*) != 4);

MemoryBlockObject* as_block(Object* o) {
  if (!o) raise_builtin_exception(BuiltinException::NilObject);
  return reinterpret_cast<MemoryBlockObject*>(o);
}

// The bytes [offset, offset + n) of the block, checked as the invariants say.
// n < 0 asks only for the start (a text read whose length is found there).
uint8_t* bytes_at(Object* o, int32_t offset, int64_t n) {
  MemoryBlockObject* b = as_block(o);
  if (!b->address) raise_builtin_exception(BuiltinException::OutOfBounds);
  if (b->owns && (offset < 0 || static_cast<int64_t>(offset) + (n < 0 ? 0 : n) > b->size))
    raise_builtin_exception(BuiltinException::OutOfBounds);
  return b->address + offset;
}
// Bytes left from offset to the end of an owned block; -1 when unknown.
int64_t room_from(Object* o, int32_t offset) {
  MemoryBlockObject* b = as_block(o);
  return b->owns ? static_cast<int64_t>(b->size) - offset : -1;
}

template <class T>
T get(Object* o, int32_t offset) {
  T v;
  std::memcpy(&v, bytes_at(o, offset, sizeof(T)), sizeof(T));
  return v;
}
template <class T>
void set(Object* o, int32_t offset, T v) {
  std::memcpy(bytes_at(o, offset, sizeof(T)), &v, sizeof(T));
}

void destroy_block(Object* o, ClassRecord*) {
  MemoryBlockObject* b = reinterpret_cast<MemoryBlockObject*>(o);
  if (b->owns && b->address) mem::release(b->address, b->size);
  b->address = nullptr;
  b->owns = 0;
}

const bool kLifecycleInstalled =
    (set_builtin_lifecycle(BuiltinClass::MemoryBlock, nullptr,
                           reinterpret_cast<Code>(&abi::Wrap<&destroy_block>::call)),
     true);

Object* new_block(int32_t size, uint8_t* address, bool owns) {
  (void)kLifecycleInstalled;
  Object* o = new_builtin_instance(static_cast<int>(BuiltinClass::MemoryBlock));
  MemoryBlockObject* b = reinterpret_cast<MemoryBlockObject*>(o);
  b->size = size;
  b->address = address;
  b->owns = owns ? 1 : 0;
  return o;
}

}  // namespace

namespace entry {

Object* newMemoryBlock(int32_t size) {
  if (size <= 0) return new_block(0, nullptr, false);
  return new_block(size, static_cast<uint8_t*>(mem::allocate_zeroed(size)), true);
}
Object* PtrToMemoryBlock(void* address) { return new_block(0, static_cast<uint8_t*>(address), false); }
void* memoryBlockGetPtr(Object* o) { return o ? reinterpret_cast<MemoryBlockObject*>(o)->address : nullptr; }

int32_t memoryGetLong(Object* o, int32_t at) { return get<int32_t>(o, at); }
void memorySetLong(Object* o, int32_t at, int32_t v) { set<int32_t>(o, at, v); }
int32_t memoryGetShort(Object* o, int32_t at) { return get<int16_t>(o, at); }
void memorySetShort(Object* o, int32_t at, int32_t v) { set<uint16_t>(o, at, static_cast<uint16_t>(v)); }
int32_t memoryGetUShort(Object* o, int32_t at) { return get<uint16_t>(o, at); }
int32_t memoryGetByte(Object* o, int32_t at) { return get<uint8_t>(o, at); }
void memorySetByte(Object* o, int32_t at, int32_t v) { set<uint8_t>(o, at, static_cast<uint8_t>(v)); }
double memoryGetSingle(Object* o, int32_t at) { return get<float>(o, at); }
void memorySetSingle(Object* o, int32_t at, double v) { set<float>(o, at, static_cast<float>(v)); }

Object* memoryGetPtr(Object* o, int32_t at) {
  const uint32_t address = get<uint32_t>(o, at);
  return address ? PtrToMemoryBlock(reinterpret_cast<void*>(static_cast<uintptr_t>(address))) : nullptr;
}
void memorySetPtr(Object* o, int32_t at, Object* other) {
  set<uint32_t>(o, at, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(memoryBlockGetPtr(other))));
}

// A length byte and that many bytes. Longer strings are cut at 255 bytes,
// so the length byte always tells how many bytes follow.
StringRecord* memoryGetPString(Object* o, int32_t at) {
  const uint8_t n = get<uint8_t>(o, at);
  return StringHandle::from_bytes(bytes_at(o, at, 1 + int64_t{n}) + 1, n).detach();
}
void memorySetPString(Object* o, int32_t at, StringRecord* s) {
  const int32_t n = s ? (s->length > 255 ? 255 : s->length) : 0;
  uint8_t* p = bytes_at(o, at, 1 + int64_t{n});
  p[0] = static_cast<uint8_t>(n);
  if (n) std::memcpy(p + 1, s->text(), static_cast<size_t>(n));
}

// Bytes up to the first zero byte; in an owned block, at most to its end.
StringRecord* memoryGetCString(Object* o, int32_t at) {
  const uint8_t* p = bytes_at(o, at, 0);
  const int64_t room = room_from(o, at);
  const size_t n = room < 0 ? std::strlen(reinterpret_cast<const char*>(p))
                            : strnlen(reinterpret_cast<const char*>(p), static_cast<size_t>(room));
  return StringHandle::from_bytes(p, static_cast<int32_t>(n)).detach();
}
void memorySetCString(Object* o, int32_t at, StringRecord* s) {
  const int32_t n = s ? s->length : 0;
  uint8_t* p = bytes_at(o, at, int64_t{n} + 1);
  if (n) std::memcpy(p, s->text(), static_cast<size_t>(n));
  p[n] = 0;
}

}  // namespace entry
}  // namespace zq
