// The array entry routines of the Object family.
//
// Invariants:
// - An Object element owns one reference: a store takes the new reference
//   before giving up the old one; a read hands the caller a reference of
//   its own; nil is stored as null.
#include <cstring>

#include "entry_decls.h"
#include "object/object_lifecycle.h"
#include "values/array.h"

namespace zq::entry {
namespace {

ArrayRecord* arr(void* a) { return static_cast<ArrayRecord*>(a); }
void release_object(void* o) { unlock_object(static_cast<Object*>(o)); }

Object* get_object(const uint8_t* slot) {
  if (!slot) return nullptr;
  Object* o;
  std::memcpy(&o, slot, sizeof o);
  lock_object(o);
  return o;
}
void put_object(uint8_t* slot, Object* o) {
  if (!slot) return;
  lock_object(o);
  Object* old;
  std::memcpy(&old, slot, sizeof old);
  std::memcpy(slot, &o, sizeof o);
  unlock_object(old);
}

}  // namespace

void RuntimeRedimObjectArrayLevel(void* a, int32_t d, int32_t u) { array_redim(arr(a), d, u, release_object); }
void RuntimeDisposeObjectArray(void* a) { array_dispose(arr(a), release_object); }
Object* RuntimeDirectReadObjectArray(void* a, int32_t i) { return get_object(array_direct_read(arr(a), i, 4, true)); }
void RuntimeDirectWriteObjectArray(void* a, int32_t i, Object* v) {
  put_object(array_direct_write(arr(a), i, 4, true), v);
}
void RuntimeObjectArrayAppend(void* a, Object* v) { put_object(array_append(arr(a), 4), v); }
void RuntimeObjectArrayInsert(void* a, int32_t i, Object* v) { put_object(array_insert(arr(a), i, 4), v); }
void RuntimeObjectArrayRemove(void* a, int32_t i) { array_remove(arr(a), i, release_object); }
Object* RuntimeReadObjectArray(void* a, int32_t i) { return get_object(array_final_read(arr(a), i, 4)); }
void RuntimeWriteObjectArray(void* a, int32_t i, Object* v) { put_object(array_final_write(arr(a), i, 4), v); }

}  // namespace zq::entry
