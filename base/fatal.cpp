// Ends of the process that the object runtime can reach.
//
// Invariants: see fatal.h. Both ends never return.
#include "base/fatal.h"

#include "base/allocator.h"
#include "base/app_message.h"
#include "base/exit_list.h"
#include "base/exit_status.h"
#include "platform/win32.h"

namespace zq {

std::string unhandled_exception_message(std::string_view class_name) {
  std::string text = "An exception of class ";
  text += class_name;
  text += " was not handled.\rThe application must shut down.";
  return text;
}

void end_by_unhandled_exception(std::string_view class_name, bool quitting) {
  if (!quitting) show_app_message(unhandled_exception_message(class_name));
  destroy_exit_list();
  ExitProcess(quitting ? kExitOk : kExitUnhandledException);
}

void fatal_out_of_memory() { mem::fail_out_of_memory(0); }

}  // namespace zq
