// Entry routines of exceptions: raising an object, re-raising and the
// stack check the compiled code makes at the start of its routines.
//
// Invariants:
// - RuntimeRaiseException never returns; nil raises a NilObjectException.
// - RuntimeStackCheck raises stackOverflowException while the thread has
//   less than kStackReserve bytes of stack left, so deep recursion ends in
//   an exception the program can catch instead of a crash.
#include "base/abi/unwind.h"
#include "base/stack_limit.h"
#include "entry_decls.h"
#include "object/exceptions.h"

namespace zq {
namespace {
// Connects the raise of every floor to the walk as soon as the runtime is
// loaded, before any compiled code or unit test can raise.
const bool g_installed = (install_exception_runtime(), true);
}  // namespace
}  // namespace zq

namespace zq::entry {

// Raising entries are never inlined: their frame lies directly below their
// wrapper's, which lets the walk start without a C++ throw.
__attribute__((noinline)) void RuntimeRaiseException(Object* e) {
  abi::raise_from_entry_body(exception_to_raise(e));
}

void RuntimeReraiseException() {}

__attribute__((noinline)) void RuntimeStackCheck() {
  if (stack_nearly_exhausted(reinterpret_cast<uintptr_t>(__builtin_frame_address(0))))
    abi::raise_from_entry_body(new_builtin_exception(BuiltinClass::StackOverflowException));
}

}  // namespace zq::entry
