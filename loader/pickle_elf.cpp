// The PICKLE record of the Linux runtime: 8 bytes in an ELF section of their
// own, ".pickle", which the binder fills in (payload offset, resource section
// offset). Unbound, it reads "PICK". The platform layer serves it as
// resource 101 of type "PICKLE", as the Windows build serves its real one.
#include "platform/win32.h"

extern "C" {
__attribute__((section(".pickle"), used, aligned(4))) char zq_pickle_record[8] = {'P', 'I', 'C', 'K', 0, 0, 0, 0};
}

namespace {
const bool g_registered = [] {
  platform::register_resource(nullptr, "PICKLE", MAKEINTRESOURCEA(101), zq_pickle_record, sizeof zq_pickle_record);
  return true;
}();
}  // namespace
