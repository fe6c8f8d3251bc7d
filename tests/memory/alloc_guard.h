// AllocGuard: proves that a test gave back every block it took.
//
// It records the allocator's counters when made and, when destroyed, expects
// bytes in use and the live small and large block counts to be back at
// those values. Tests of any subsystem may put one at the top of a case.
#pragma once
#include <gtest/gtest.h>

#include "base/allocator.h"

namespace zq::testing {

class AllocGuard {
 public:
  AllocGuard() : start_((mem::allocator_init(), mem::allocator_stats())) {}
  ~AllocGuard() {
    const mem::AllocatorStats now = mem::allocator_stats();
    EXPECT_EQ(now.bytes_in_use, start_.bytes_in_use) << "small-block bytes leaked or over-released";
    EXPECT_EQ(now.live_blocks, start_.live_blocks) << "blocks leaked or over-released";
    EXPECT_EQ(now.large_blocks, start_.large_blocks) << "large blocks leaked or over-released";
  }
  AllocGuard(const AllocGuard&) = delete;
  AllocGuard& operator=(const AllocGuard&) = delete;

  const mem::AllocatorStats& start() const { return start_; }

 private:
  mem::AllocatorStats start_;
};

}  // namespace zq::testing
