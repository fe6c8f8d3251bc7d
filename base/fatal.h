// Ends of the process that the object runtime can reach.
//
// Invariants:
// - end_by_unhandled_exception is the one end of an exception that no
//   compiled handler took: the message (none when the program is quitting,
//   that is for EndException), then the exit list, then the process ends;
//   status 0 when quitting, kExitUnhandledException otherwise.
// - fatal_out_of_memory ends the process when a block the runtime cannot do
//   without is not available.
#pragma once
#include <string>
#include <string_view>

namespace zq {

// "An exception of class <name> was not handled.\rThe application must shut down."
std::string unhandled_exception_message(std::string_view class_name);
[[noreturn]] void end_by_unhandled_exception(std::string_view class_name, bool quitting);
[[noreturn]] void fatal_out_of_memory();

}  // namespace zq
