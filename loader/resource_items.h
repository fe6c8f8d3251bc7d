// The resource item locator: where item n of the resource section begins.
//
// The section lies in the executable (bound) or in "data3.dat" (unbound, at
// offset 0). The file is opened on the first request and kept open; if that
// opening fails, every later request fails too.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/win32.h"

namespace zq {

struct ResourceItem {
  HFILE file;
  uint32_t position;  // absolute file position of the item's data
};

std::optional<ResourceItem> locate_resource_item(int32_t n);

void reset_resource_locator_for_tests();

}  // namespace zq
