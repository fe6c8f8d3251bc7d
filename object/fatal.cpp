// Ends of the process that the object runtime can reach.
//
// Invariants: see fatal.h. Both ends go through the Win32 layer
// (MessageBoxA, ExitProcess) and never return.
#include "object/fatal.h"

#include <string>

#include "loader/exit_status.h"
#include "platform/win32.h"

namespace zq {

void raise_exception_placeholder(const char* class_name) {
  std::string text = "An exception of class ";
  text += class_name ? class_name : "";
  text += " was not handled.\rThe application must shut down.";
  MessageBoxA(nullptr, text.c_str(), "ZQ App", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  ExitProcess(kExitFatal);
}

void fatal_out_of_memory() {
  MessageBoxA(nullptr, "The application has run out of memory and must shut down.", "ZQ App",
              MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  ExitProcess(kExitFatal);
}

}  // namespace zq
