// Shared pieces of the graphics tests: the runtime made ready for objects,
// raises as C++ exceptions, and a surface over a memory DC that records
// what the port does with it.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "base/allocator.h"
#include "base/raise.h"
#include "graphics/graphics_object.h"
#include "graphics/surface.h"
#include "object/builtin_classes.h"
#include "object/object_handle.h"
#include "platform/win32.h"

namespace graphics_test {

struct Raised {
  zq::BuiltinException kind;
};
[[noreturn]] inline void throwing_raise(zq::BuiltinException kind) { throw Raised{kind}; }

class RuntimeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    zq::mem::allocator_init();
    zq::register_builtin_classes();
    zq::set_builtin_raise(throwing_raise);
  }
};

// What a fake surface saw; it outlives the surface (the port owns that).
struct SurfaceLog {
  int acquires = 0;
  int releases = 0;
  bool destroyed = false;
  HDC dc = nullptr;  // the DC handed out (kept by the test)
  bool gone = false;  // answer no DC
};

class FakeSurface final : public zq::graphics::Surface {
 public:
  FakeSurface(SurfaceLog* log, SIZE size) : log_(log), size_(size) {}
  ~FakeSurface() override { log_->destroyed = true; }
  HDC acquire_dc(intptr_t* cookie) override {
    *cookie = 7;
    if (log_->gone) return nullptr;
    ++log_->acquires;
    return log_->dc;
  }
  void release_dc(HDC dc, intptr_t cookie) override {
    EXPECT_EQ(dc, log_->dc);
    EXPECT_EQ(cookie, 7);
    ++log_->releases;
  }
  SIZE size() const override { return size_; }

 private:
  SurfaceLog* log_;
  SIZE size_;
};

inline zq::ObjectHandle fake_graphics(SurfaceLog* log, SIZE size = {16, 16}) {
  return zq::ObjectHandle::take(zq::graphics::new_graphics(std::make_unique<FakeSurface>(log, size)));
}

}  // namespace graphics_test
