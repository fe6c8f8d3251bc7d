// ObjectHandle: the runtime's owning reference to an object.
//
// Invariants:
// - A handle holds an object pointer or null and owns exactly one reference
//   to it: copying locks, destruction and reassignment unlock.
// - Assignment takes the new reference before giving up the old one, so
//   assigning a handle to itself (or to another handle of the same object)
//   never destroys the object.
#pragma once
#include <utility>

#include "object/object_lifecycle.h"

namespace zq {

class ObjectHandle {
 public:
  ObjectHandle() = default;
  ~ObjectHandle() { unlock_object(obj_); }
  ObjectHandle(const ObjectHandle& o) : obj_(o.obj_) { lock_object(obj_); }
  ObjectHandle(ObjectHandle&& o) noexcept : obj_(std::exchange(o.obj_, nullptr)) {}
  ObjectHandle& operator=(const ObjectHandle& o) {
    lock_object(o.obj_);
    Object* old = std::exchange(obj_, o.obj_);
    unlock_object(old);
    return *this;
  }
  ObjectHandle& operator=(ObjectHandle&& o) noexcept {
    if (this != &o) {
      Object* old = std::exchange(obj_, std::exchange(o.obj_, nullptr));
      unlock_object(old);
    }
    return *this;
  }

  // Takes a reference of its own to a borrowed object.
  static ObjectHandle adopt(Object* borrowed) {
    lock_object(borrowed);
    return ObjectHandle(borrowed);
  }
  // Takes over a reference the caller already owns (a new object, a result).
  static ObjectHandle take(Object* owned) { return ObjectHandle(owned); }

  Object* get() const { return obj_; }
  Object* operator->() const { return obj_; }
  explicit operator bool() const { return obj_ != nullptr; }
  // Hands the object to a caller with a reference of its own.
  Object* detach() const {
    lock_object(obj_);
    return obj_;
  }
  // Gives the handle's own reference to the caller and empties the handle.
  Object* release_to_caller() { return std::exchange(obj_, nullptr); }
  void reset() { unlock_object(std::exchange(obj_, nullptr)); }

 private:
  explicit ObjectHandle(Object* o) : obj_(o) {}
  Object* obj_ = nullptr;
};

}  // namespace zq
