// The cost of the hot entries as compiled code calls them: string lock and
// unlock pairs through the hand-written fast entries beside the same C++
// bodies reached through a generic stub and the common thunk.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "entry_decls.h"
#include "base/abi/boundary.h"
#include "loader/entry_table.h"
#include "base/allocator.h"
#include "platform/win32.h"
#include "values/string_handle.h"

namespace {

using Clock = std::chrono::steady_clock;
using Fn = void (*)(zq::StringRecord*);  // cdecl, as compiled code calls

// A stub holds only the bare address of its descriptor, so both descriptors have static storage
// and stay valid for as long as the stubs can be called.
const zq::abi::EntryDesc kLockDesc = zq::abi::desc_of<&zq::entry::RuntimeLockString>();
const zq::abi::EntryDesc kUnlockDesc = zq::abi::desc_of<&zq::entry::RuntimeUnlockString>();

// A generic stub in executable memory: mov $desc, %eax; jmp zq_common_thunk.
Fn make_stub(uint8_t* at, const zq::abi::EntryDesc* desc) {
  uint32_t here = zq::abi::word(at), d = zq::abi::word(desc);
  // The displacement counts from the end of the jump: 5 bytes of mov plus 5 of jmp make 10. With
  // the stub at 0x1000 and the thunk at 0x5000 it is 0x3FF6; unsigned wraparound covers a thunk at
  // a lower address.
  uint32_t rel = zq::abi::word(reinterpret_cast<void*>(&zq_common_thunk)) - (here + 10);
  at[0] = 0xB8;
  // Copied bytewise because the operands at offsets 1 and 6 are not 4-byte aligned.
  std::memcpy(at + 1, &d, 4);
  at[5] = 0xE9;
  std::memcpy(at + 6, &rel, 4);
  return reinterpret_cast<Fn>(at);
}

// Keeps the fastest of five runs, so an interrupted run does not count. The loop and the two
// indirect calls are part of every figure.
double ns_per_pair(Fn lock, Fn unlock, zq::StringRecord* s, int n) {
  double best = 1e18;
  for (int run = 0; run < 5; ++run) {
    auto t = Clock::now();
    for (int i = 0; i < n; ++i) {
      lock(s);
      unlock(s);
    }
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - t).count() / n;
    if (ns < best) best = ns;
  }
  return best;
}

}  // namespace

int main() {
  zq::mem::allocator_init();
  auto* page = static_cast<uint8_t*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
  if (!page) return 1;
  // A stub takes 10 bytes, so an offset of 16 keeps the second clear of the first.
  Fn thunk_lock = make_stub(page, &kLockDesc), thunk_unlock = make_stub(page + 16, &kUnlockDesc);
  auto fast_lock = reinterpret_cast<Fn>(zq::find_entry_linear("RuntimeLockString"));
  auto fast_unlock = reinterpret_cast<Fn>(zq::find_entry_linear("RuntimeUnlockString"));

  // The handle keeps its own reference through the runs, so no unlock in a balanced pair drops the
  // last one and the loops never time a free.
  zq::StringHandle h = zq::StringHandle::from("a string held by the program");
  constexpr int kPairs = 5000000;
  double fast = ns_per_pair(fast_lock, fast_unlock, h.get(), kPairs);
  double thunk = ns_per_pair(thunk_lock, thunk_unlock, h.get(), kPairs);
  // With a null string there is no record to count, which leaves mostly the cost of the call path.
  double nil = ns_per_pair(fast_lock, fast_unlock, nullptr, kPairs);
  double nil_thunk = ns_per_pair(thunk_lock, thunk_unlock, nullptr, kPairs);
  std::printf("string lock + unlock pair, fast entries:         %6.2f ns\n", fast);
  std::printf("string lock + unlock pair, stub + common thunk:  %6.2f ns   ratio fast/thunk %.2f\n", thunk, fast / thunk);
  std::printf("nil lock + unlock pair, fast entries:            %6.2f ns\n", nil);
  std::printf("nil lock + unlock pair, stub + common thunk:     %6.2f ns   ratio fast/thunk %.2f\n", nil_thunk,
              nil / nil_thunk);
  std::printf("(a counted pair is two locked read-modify-writes either way; the thunk adds little to that)\n");
  return 0;
}
