// The process entry of the Linux build: hands over to WinMain as Windows does.
#include <string>

#include "platform/win32.h"

int main(int argc, char** argv) {
  std::string cmdline;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) cmdline += ' ';
    cmdline += argv[i];
  }
  return WinMain(GetModuleHandleA(nullptr), nullptr, cmdline.data(), SW_SHOWDEFAULT);
}
