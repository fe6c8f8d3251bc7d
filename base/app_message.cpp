/*
 * Shows text in message boxes, copying each view into a string first because MessageBoxA needs the
 * terminating null a string_view may lack.
 */
#include "base/app_message.h"

#include <string>

#include "platform/win32.h"

namespace zq {

void show_app_message(std::string_view text) {
  std::string t(text);
  MessageBoxA(nullptr, t.c_str(), "ZQ App", MB_OK);
}

void fatal_app_exit(std::string_view text, int status) {
  std::string t(text);
  MessageBoxA(nullptr, t.c_str(), "ZQ App", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace zq
