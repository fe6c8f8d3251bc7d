// Raising the language's built-in exceptions from any floor.
//
// Invariants:
// - raise_builtin_exception never returns: it hands the exception to the
//   object runtime's raise (installed with set_builtin_raise), which unwinds
//   to the compiled handler, or reports it as unhandled and ends the process.
// - Before a raise is installed (early start-up, unit tests of lower floors)
//   the exception is reported as unhandled (end_by_unhandled_exception).
#pragma once

namespace zq {

// The built-in exception classes of the catalogue that runtime routines raise.
enum class BuiltinException {
  NilObject,      // NilObjectException
  IllegalCast,    // IllegalCastException
  StackOverflow,  // stackOverflowException
  TypeMismatch,   // typeMismatchException
  OutOfBounds,    // OutOfBoundsException
  End,            // EndException
};

const char* builtin_exception_class_name(BuiltinException kind);

[[noreturn]] void raise_builtin_exception(BuiltinException kind);

using BuiltinRaise = void (*)(BuiltinException kind);  // must not return
void set_builtin_raise(BuiltinRaise raise);

}  // namespace zq
