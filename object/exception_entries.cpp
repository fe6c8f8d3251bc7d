// Entry routines of exceptions: raising an object, re-raising and the
// stack check the compiled code makes at the start of its routines.
//
// Invariants:
// - RuntimeRaiseException never returns; nil raises a NilObjectException.
// - RuntimeStackCheck raises stackOverflowException while the thread has
//   less than kStackReserve bytes of stack left, so deep recursion ends in
//   an exception the program can catch instead of a crash.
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

void RuntimeRaiseException(Object* e) { raise_object(e); }

void RuntimeReraiseException() {}

void RuntimeStackCheck() {
  if (stack_nearly_exhausted(reinterpret_cast<uintptr_t>(__builtin_frame_address(0))))
    raise_new_exception(BuiltinClass::StackOverflowException);
}

}  // namespace zq::entry
