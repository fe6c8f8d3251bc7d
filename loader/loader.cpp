/*
 * Takes the process from start-up to the return of the compiled program. start_runtime prepares
 * the runtime's services and calls run_loader, which picks the payload source: the program file
 * itself when its pickle record says it is bound, otherwise separate .dat files. Both paths meet
 * in link_and_run, which links, relocates, publishes the loaded program and calls its entry
 * routine. Errors travel back as messages and end in fail.
 */
#include "loader/loader.h"

#include <cstring>
#include <new>

#include "base/abi/boundary.h"
#include "base/abi/compiled_code.h"
#include "base/app_message.h"
#include "base/exit_status.h"
#include "loader/linker.h"
#include "loader/payload.h"
#include "loader/program.h"
#include "base/allocator.h"
#include "object/exceptions.h"
#include "loader/ui_wiring.h"

namespace zq {

namespace {

int fail(const std::string& message) {
  show_app_message(message);
  return kExitLoadFailed;
}

int link_and_run(HINSTANCE instance, Payload& pl, uint32_t resource_offset, bool bound) {
  LinkTarget t{pl.code1.data(), pl.code1.size(), pl.data1.data(), pl.data1.size()};
  if (Status s = link_code(t, pl.code2.data(), static_cast<uint32_t>(pl.code2.size())); !s) return fail(s.error());
  if (Status s = relocate_data(t, pl.data2.data(), static_cast<uint32_t>(pl.data2.size())); !s) return fail(s.error());
  ByteBlock().swap(pl.data2);  // released once applied
  ByteBlock().swap(pl.code2);  // no longer used after linking

  uint32_t entry;
  // Read after relocate_data, because the first word of data1 must by now be an absolute address
  // in code1.
  std::memcpy(&entry, t.data, 4);
  auto code_base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t.code));
  // The lower bound is tested first so the subtraction cannot wrap. With code at 0x400000 and size
  // 0x1000, 0x400FFF passes and 0x401000 fails; an empty code block always fails.
  if (entry < code_base || entry - code_base >= t.code_size)
    return fail(damaged_payload_message("the entry routine lies outside the code block"));

  LoadedProgram& prog = loaded_program_for_loader();
  prog.instance = instance;
  prog.code_size = pl.code1.size();
  // The size is read before release gives the block up. The address does not change, so patched
  // calls and the linker's saved code pointer stay valid.
  prog.code_base = pl.code1.release();  // both stay for the life of the process
  prog.data_size = pl.data1.size();
  prog.data_base = pl.data1.release();
  prog.resource_offset = resource_offset;
  prog.bound = bound;
  // Registered before the entry routine runs, so the range is known from the first compiled
  // instruction.
  abi::set_compiled_code(prog.code_base, prog.code_size);

  abi::call_root(reinterpret_cast<abi::CodePtr>(static_cast<uintptr_t>(entry)));
  return kExitOk;
}

}  // namespace

int run_loader(HINSTANCE instance) {
  PickleRecord pickle = read_pickle_record(instance);
  if (!pickle.bound) {
    auto pl = read_unbound_payload();
    if (!pl) return fail(pl.error());
    return link_and_run(instance, pl.value(), 0, false);
  }
  char path[1024];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A result equal to the buffer size means the path was cut off, so it is refused rather than
  // opened.
  if (n == 0 || n >= sizeof path)
    return fail("The application could not be loaded because the path of its program file could not be found.");
  auto pl = read_bound_payload(path, pickle.payload_offset);
  if (!pl) return fail(pl.error());
  return link_and_run(instance, pl.value(), pickle.resource_offset, true);
}

int run_unbound_from(const std::string& folder) {
  auto pl = read_unbound_payload(folder);
  if (!pl) return fail(pl.error());
  return link_and_run(nullptr, pl.value(), 0, false);
}

int start_runtime(HINSTANCE instance) {
  loaded_program_for_loader().instance = instance;
  InitCommonControls();
  mem::allocator_init();  // nothing may allocate from the runtime's heap before this
  install_exception_runtime();
  install_window_subsystem();
  // C++ containers inside the runtime end the program on exhausted memory
  // exactly as the allocator does, instead of throwing through compiled code.
  std::set_new_handler([] { mem::fail_out_of_memory(0); });
  return run_loader(instance);
}

}  // namespace zq
