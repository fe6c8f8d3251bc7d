// A raise caught by compiled code two frames up (bench_fixture.S), against
// the same calls returning normally: from an entry that raises directly
// (RuntimeNilObject: the walk starts at once) and from C++ inside a runtime
// routine (a C++ throw up to the entry's wrapper first). Each raise makes and
// releases one exception object.
#include <chrono>
#include <cstdio>

#include "base/abi/boundary.h"
#include "base/abi/compiled_code.h"
#include "base/raise.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/exceptions.h"
#include "object/object_lifecycle.h"
#include "object/program_classes.h"

extern "C" {
extern char __start_zqcode1[], __stop_zqcode1[];
uint32_t bench_outer(...);
uint32_t bench_inner(...);
}

namespace {

using Clock = std::chrono::steady_clock;

void raise_nil() { zq::raise_builtin_exception(zq::BuiltinException::NilObject); }
void no_raise() {}

const zq::abi::EntryDesc kRaise = zq::abi::desc_of<&raise_nil>();
const zq::abi::EntryDesc kNilEntry = zq::abi::desc_of<&zq::entry::RuntimeNilObject>();
const zq::abi::EntryDesc kPlain = zq::abi::desc_of<&no_raise>();

double ns_per_call(const zq::abi::EntryDesc* desc, int n) {
  const uint32_t inner = zq::abi::word(reinterpret_cast<const void*>(&bench_inner));
  double best = 1e18;
  for (int run = 0; run < 5; ++run) {
    auto t = Clock::now();
    for (int i = 0; i < n; ++i) {
      uint32_t e = zq::abi::call_compiled(reinterpret_cast<zq::abi::CodePtr>(&bench_outer),
                                          {inner, zq::abi::word(desc)});
      zq::unlock_object(reinterpret_cast<zq::Object*>(static_cast<uintptr_t>(e)));
    }
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - t).count() / n;
    if (ns < best) best = ns;
  }
  return best;
}

}  // namespace

int main() {
  zq::register_builtin_classes();
  zq::install_exception_runtime();
  zq::abi::set_compiled_code(__start_zqcode1, static_cast<uint32_t>(__stop_zqcode1 - __start_zqcode1));
  zq::set_program_classes({zq::builtin_class(zq::BuiltinClass::RuntimeException)});
  const int n = 20000;
  double plain = ns_per_call(&kPlain, n);
  double direct = ns_per_call(&kNilEntry, n);
  double thrown = ns_per_call(&kRaise, n / 20);
  std::printf("exceptions: call without raise, two compiled frames        %10.1f ns\n", plain);
  std::printf("exceptions: RuntimeNilObject caught two frames up          %10.1f ns\n", direct);
  std::printf("exceptions: C++ raise in a runtime routine, caught two up  %10.1f ns\n", thrown);
  return 0;
}
