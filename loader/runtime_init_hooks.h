// The steps of runtime initialisation that later subsystems complete: they
// install their routine here before the compiled program starts.
//
// Invariants:
// - Every hook is optional; an absent hook leaves its step to the object
//   runtime's own part (objects are still made, with their stored value).
// - Hooks run on the first thread, inside RuntimeInit, in its order.
#pragma once
#include <cstdint>
#include <string_view>

#include "object/object.h"
#include "platform/win32.h"

namespace zq {

struct RuntimeInitHooks {
  // Step 1: the window procedures of the two runtime window classes.
  WNDPROC window_proc = nullptr;
  WNDPROC pane_proc = nullptr;
  // Step 4: starts the plugin libraries recorded by Win32InstallPlugins.
  void (*install_plugins)() = nullptr;
  // Kind 1: gives a new Picture object its image; `data` has `available`
  // bytes of data1 behind it.
  void (*attach_picture)(Object* picture, const uint8_t* data, uint32_t available) = nullptr;
  // Kind 2: builds the menu bar from a menu description.
  void (*build_menu_bar)(const uint8_t* bytes, uint32_t size) = nullptr;
  // Kind 10: gives a new Database object its data source.
  void (*attach_database_source)(Object* database, std::string_view kind, const uint8_t* bytes,
                                 uint32_t count) = nullptr;
  // Step 13: opens the MDI frame window (640 x 480) with its caption.
  void (*open_mdi_frame)(std::string_view caption) = nullptr;
};

RuntimeInitHooks& runtime_init_hooks();

}  // namespace zq
