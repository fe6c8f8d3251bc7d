// The loader: from process start to the compiled entry routine's return.
//
// Invariants:
// - No program code runs unless the whole payload was read, linked and
//   relocated without error, and the entry routine lies inside code1.
// - Any failure shows exactly one "ZQ App" message and gives a non-zero
//   exit status; success (the entry routine returned) gives 0.
#pragma once
#include <string>

#include "platform/win32.h"

namespace zq {

// Start-up in order: instance, common controls, allocator, loader.
int start_runtime(HINSTANCE instance);

// The loader alone; returns the process exit status.
int run_loader(HINSTANCE instance);

// Loads the .dat files of an explicit folder (tests, benchmarks). Returns
// the exit status.
int run_unbound_from(const std::string& folder);

}  // namespace zq
