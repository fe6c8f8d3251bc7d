// Helpers for tests of the files subsystem through its entries: the
// built-in classes registered, strings in and out, owned results.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/allocator.h"
#include "object/builtin_classes.h"
#include "object/object_handle.h"
#include "values/string_handle.h"

namespace files_test {

inline void setup_runtime() {
  zq::mem::allocator_init();
  zq::register_builtin_classes();
}

// An argument string (the handle keeps it alive for the call).
struct Arg {
  explicit Arg(const std::string& s) : h(zq::StringHandle::from(s)) {}
  operator zq::StringRecord*() const { return h.get(); }
  zq::StringHandle h;
};

// Takes over a string result.
inline std::string str(zq::StringRecord* r) { return std::string(zq::StringHandle::take(r).view()); }
inline zq::ObjectHandle own(zq::Object* o) { return zq::ObjectHandle::take(o); }

}  // namespace files_test
