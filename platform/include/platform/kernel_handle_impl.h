// The template part of platform/kernel_handle.h.
#pragma once
#include "platform/win32.h"

namespace platform {

template <class T>
std::shared_ptr<T> lookup_handle_as(HANDLE h) {
  auto p = std::dynamic_pointer_cast<T>(lookup_handle(h));
  if (!p) SetLastError(6L /* ERROR_INVALID_HANDLE */);
  return p;
}

}  // namespace platform
