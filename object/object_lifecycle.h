// Creation, reference counting and destruction of objects; the live list.
//
// Invariants:
// - create_instance returns an object with count 1, its class set, every
//   byte after the class word zero, its constructors run root class first,
//   and the object at the head of the live-object list.
// - unlock_object at count 1 destroys exactly once: destructors most derived
//   first (while the count holds kDestroyingCount, so a destructor that locks
//   and unlocks the object does not destroy it again), then the object leaves
//   the live list and its block goes back with the size of its own class.
// - A count already at 0 goes to -1 and nothing is destroyed (the caller's
//   fault, left visible).
// - Constructors and destructors are compiled code or runtime routines of
//   the same convention, called through the boundary only.
// - Counts change atomically and the live list changes under its own lock,
//   so objects shared with the language's threads are counted and listed
//   correctly; on one thread the behaviour is that of plain counting.
#pragma once
#include <cstdint>
#include <vector>

#include "object/class_record.h"
#include "object/object.h"

namespace zq {

Object* create_instance(ClassRecord* c);
inline void lock_object(Object* o) {
  if (o) __atomic_fetch_add(&o->refcount, 1, __ATOMIC_RELAXED);
}
void unlock_object(Object* o);
// The second half of unlock_object, for an object whose count has just gone
// from 1 to 0 (the assembly fast path of RuntimeUnlockObject).
void destroy_object_at_zero(Object* o);

// Bytes an instance of c occupies (instance size rounded up to 4).
int32_t instance_block_size(const ClassRecord* c);

// The live-object list, newest first. The head is for the first thread's
// own walks; live_object_classes takes a consistent snapshot.
Object* live_objects_head();
std::vector<const ClassRecord*> live_object_classes();
int32_t live_object_count();

}  // namespace zq
