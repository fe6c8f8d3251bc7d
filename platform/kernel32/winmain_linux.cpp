// The process entry of the Linux build: hands over to WinMain as Windows does.
// A test or a user may drive the program with an automation script
// (ZQ_AUTOMATION=FILE); it starts on this thread's message loop.
#include <string>

#include "platform/automation.h"
#include "platform/win32.h"

int main(int argc, char** argv) {
  std::string cmdline;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) cmdline += ' ';
    cmdline += argv[i];
  }
  zq::automation::start_from_environment();
  return WinMain(GetModuleHandleA(nullptr), nullptr, cmdline.data(), SW_SHOWDEFAULT);
}
