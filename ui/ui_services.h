// What the window subsystem needs from the floors above it (the loader):
// installed by the loader before the program starts.
//
// Invariants:
// - Every service is optional; an absent one answers as "nothing there"
//   (no project object, no bytes known readable, no application object).
#pragma once
#include <cstddef>
#include <cstdint>

#include "object/object.h"

namespace zq::ui {

struct UiServices {
  // The project object of that number, borrowed; null for none.
  Object* (*project_object)(int32_t index) = nullptr;
  // How many bytes of the program's data are readable from p on (0 when p
  // lies outside the program's data).
  size_t (*data_available)(const void* p) = nullptr;
  Object* (*application)() = nullptr;
  bool (*mdi_mode)() = nullptr;
  void (*request_quit)() = nullptr;  // the Quit item and the MDI frame's close box
  void (*show_message)(const char* text) = nullptr;
};
UiServices& ui_services();

}  // namespace zq::ui
