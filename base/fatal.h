// Ends of the process that the object runtime can reach.
//
// Invariants:
// - raise_exception_placeholder is the one place where the object runtime
//   raises a language exception until the exception machinery exists: it
//   reports the exception as unhandled ("ZQ App" box) and ends the process
//   with a non-zero status.
// - fatal_out_of_memory ends the process when a block the runtime cannot do
//   without is not available.
#pragma once

namespace zq {

[[noreturn]] void raise_exception_placeholder(const char* class_name);
[[noreturn]] void fatal_out_of_memory();

}  // namespace zq
