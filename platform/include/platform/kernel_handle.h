// Linux only: the table of kernel handles (files, searches, and any other
// kernel object a later part of the layer adds), and CloseHandle over it.
//
// Invariants:
// - A handle is a small multiple of 4 from 0x100 up, never 0 and never
//   INVALID_HANDLE_VALUE; a closed handle's number is not reused while the
//   process has fewer than about a million handles open at once.
// - The table owns each object through a shared pointer: a call that has
//   looked an object up keeps it alive even if another thread closes the
//   handle meanwhile; the object's destructor releases what it holds.
// - close_handle removes the entry and reports the object's own close
//   result (e.g. a flush failure); a handle of another kind is refused.
#pragma once
#include <memory>

#include "platform/win32_types.h"

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Releases the object's resources; false (with SetLastError) on failure.
  virtual bool close() { return true; }
};

HANDLE insert_handle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> lookup_handle(HANDLE h);
// Looks up a handle of one kind; null (ERROR_INVALID_HANDLE) otherwise.
template <class T>
std::shared_ptr<T> lookup_handle_as(HANDLE h);
// Removes the handle and closes its object; false for an unknown handle.
bool close_handle(HANDLE h);

}  // namespace platform

#include "platform/kernel_handle_impl.h"
