// Ends of the process that the object runtime can reach.
//
// Invariants: see fatal.h. Both ends go through the runtime's one fatal
// exit (base/app_message.h) and never return.
#include "base/fatal.h"

#include <string>

#include "base/app_message.h"
#include "base/exit_status.h"
#include "base/allocator.h"

namespace zq {

void raise_exception_placeholder(const char* class_name) {
  std::string text = "An exception of class ";
  text += class_name ? class_name : "";
  text += " was not handled.\rThe application must shut down.";
  fatal_app_exit(text, kExitFatal);
}

void fatal_out_of_memory() { mem::fail_out_of_memory(0); }

}  // namespace zq
