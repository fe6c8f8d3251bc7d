// Creation, reference counting and destruction of objects; the live list.
//
// Invariants: see object_lifecycle.h. The live list lock is a spin lock
// held only for a few pointer writes; the allocator serialises the blocks.
#include "object/object_lifecycle.h"

#include <atomic>
#include <cstring>

#include "base/abi/boundary.h"
#include "base/allocator.h"
#include "base/fatal.h"

namespace zq {
namespace {
Object* g_live_head = nullptr;
std::atomic_flag g_live_lock = ATOMIC_FLAG_INIT;

class LiveListLock {
 public:
  LiveListLock() {
    while (g_live_lock.test_and_set(std::memory_order_acquire)) __builtin_ia32_pause();
  }
  ~LiveListLock() { g_live_lock.clear(std::memory_order_release); }
};

void call_lifecycle(Code code, Object* o, ClassRecord* k) {
  abi::call_compiled(code, {abi::word(o), abi::word(k)});
}

// Destruction runs inside releases that must not throw (handles' destructors,
// the exception walk): an exception a destructor raises stays pending and
// surfaces when the runtime next returns to compiled code.
void call_destructor(Code code, Object* o, ClassRecord* k) {
  abi::call_compiled_deferred(code, {abi::word(o), abi::word(k)});
}

// Constructors from the root of the chain down to k.
void construct_from_root(ClassRecord* k, Object* o) {
  if (!k) return;
  construct_from_root(k->super, o);
  if (k->constructor) call_lifecycle(k->constructor, o, k);
}
}  // namespace

int32_t instance_block_size(const ClassRecord* c) {
  int32_t size = c->instance_size < kObjectHeaderSize ? kObjectHeaderSize : c->instance_size;
  return (size + 3) & ~3;
}

Object* create_instance(ClassRecord* c) {
  int32_t size = instance_block_size(c);
  auto* o = static_cast<Object*>(mem::allocate(size));
  if (!o) fatal_out_of_memory();
  std::memset(o, 0, static_cast<size_t>(size));
  o->refcount = 1;
  o->cls = c;

  construct_from_root(c, o);

  LiveListLock guard;
  o->prev = nullptr;
  o->next = g_live_head;
  if (g_live_head) g_live_head->prev = o;
  g_live_head = o;
  return o;
}

void unlock_object(Object* o) {
  if (!o) return;
  if (__atomic_fetch_sub(&o->refcount, 1, __ATOMIC_ACQ_REL) != 1) return;
  destroy_object_at_zero(o);
}

void destroy_object_at_zero(Object* o) {
  __atomic_store_n(&o->refcount, kDestroyingCount, __ATOMIC_RELAXED);
  for (ClassRecord* k = o->cls; k; k = k->super) {
    if (k->destructor) call_destructor(k->destructor, o, k);
  }

  {
    LiveListLock guard;
    if (o->prev) o->prev->next = o->next;
    else if (g_live_head == o) g_live_head = o->next;
    if (o->next) o->next->prev = o->prev;
    o->prev = o->next = nullptr;
  }
  mem::release(o, instance_block_size(o->cls));
}

Object* live_objects_head() { return g_live_head; }

std::vector<const ClassRecord*> live_object_classes() {
  LiveListLock guard;
  std::vector<const ClassRecord*> out;
  for (Object* o = g_live_head; o; o = o->next) out.push_back(o->cls);
  return out;
}

int32_t live_object_count() {
  LiveListLock guard;
  int32_t n = 0;
  for (Object* o = g_live_head; o; o = o->next) ++n;
  return n;
}

}  // namespace zq
