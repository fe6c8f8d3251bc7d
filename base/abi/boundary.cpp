#include "base/abi/boundary.h"

#include <cstdlib>
#include <exception>
#include <new>

#include "base/app_message.h"
#include "base/exit_status.h"
#include "base/allocator.h"
#include "platform/win32.h"

namespace zq::abi {

// The frame of call_root bounds the thread's outermost compiled segment:
// the exception walk never looks above it.
__attribute__((noinline)) uint32_t call_root(CodePtr code, std::initializer_list<uint32_t> args) {
  if (args.size() > kRootMaxArgs) std::abort();  // a runtime bug, never program input
  uint32_t outer = root_segment_top();
  set_root_segment_top(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(__builtin_frame_address(0))));
  uint32_t r = zq_call_root(code, static_cast<uint32_t>(args.size()), args.begin());
  set_root_segment_top(outer);
  return r;
}

void fatal_escaped_exception() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    mem::fail_out_of_memory(0);
  } catch (...) {
  }
  fatal_app_exit("The application has encountered an internal error and must shut down.", kExitFatal);
}

}  // namespace zq::abi
