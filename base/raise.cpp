/*
 * Passes a built-in exception to the installed raise function, or ends the process as unhandled
 * when none is installed. The function pointer is the only shared state.
 */
#include "base/raise.h"

#include <atomic>

#include "base/fatal.h"

namespace zq {

namespace {
std::atomic<BuiltinRaise> g_raise{nullptr};
}

const char* builtin_exception_class_name(BuiltinException kind) {
  switch (kind) {
    case BuiltinException::NilObject: return "NilObjectException";
    case BuiltinException::IllegalCast: return "IllegalCastException";
    case BuiltinException::StackOverflow: return "stackOverflowException";
    case BuiltinException::TypeMismatch: return "typeMismatchException";
    case BuiltinException::OutOfBounds: return "OutOfBoundsException";
    case BuiltinException::End: return "EndException";
  }
  return "RuntimeException";
}

void set_builtin_raise(BuiltinRaise raise) { g_raise.store(raise); }

void raise_builtin_exception(BuiltinException kind) {
  // If raise did return, control would fall through and end the process, with status 0 for End.
  if (BuiltinRaise raise = g_raise.load()) raise(kind);
  end_by_unhandled_exception(builtin_exception_class_name(kind), kind == BuiltinException::End);
}

}  // namespace zq
