// Thread information blocks for Windows code (see pe_thread_block.h).
#include "platform/kernel32/pe_thread_block.h"

#include <asm/ldt.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>

namespace platform::pe {
namespace {
constexpr uint32_t kBlock = 4096;
constexpr unsigned kLdtEntries = 8192;
thread_local bool t_ready = false;
// The descriptor table is shared by all threads of the process, so each attempt takes a number of
// its own. Numbers are not handed out again.
std::atomic<unsigned> g_next_entry{0};
alignas(4096) uint8_t g_process_block[kBlock];  // read as zeros

void put(uint8_t* b, uint32_t at, uint32_t v) { std::memcpy(b + at, &v, 4); }
}  // namespace

bool ensure_thread_block() {
  if (t_ready) return true;
  unsigned entry = g_next_entry.fetch_add(1);
  if (entry >= kLdtEntries) return false;
  void* p = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  auto* b = static_cast<uint8_t*>(p);
  // Both bounds stay 0 if the stack cannot be queried. The stack grows down, so its base, stored
  // at offset 4, is the high end.
  uintptr_t low = 0, high = 0;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* stack;
    size_t size;
    if (pthread_attr_getstack(&attr, &stack, &size) == 0) {
      low = reinterpret_cast<uintptr_t>(stack);
      high = low + size;
    }
    pthread_attr_destroy(&attr);
  }
  put(b, 0x00, 0xFFFFFFFFu);  // no exception handler registered
  put(b, 0x04, static_cast<uint32_t>(high));
  put(b, 0x08, static_cast<uint32_t>(low));
  put(b, 0x18, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(b)));
  put(b, 0x20, static_cast<uint32_t>(getpid()));
  put(b, 0x24, static_cast<uint32_t>(syscall(SYS_gettid)));
  // The upper half of the fresh mapping is still zero, so the slots there read as null.
  put(b, 0x2C, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(b + 0x800)));  // an empty storage array
  put(b, 0x30, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_process_block)));
  user_desc d{};
  d.entry_number = entry;
  d.base_addr = static_cast<unsigned>(reinterpret_cast<uintptr_t>(b));
  // The limit is the last valid offset, counted in bytes because limit_in_pages is left 0.
  d.limit = kBlock - 1;
  d.seg_32bit = 1;
  d.useable = 1;
  // The descriptor must be in place before fs is loaded, since loading a selector without a valid
  // descriptor faults.
  if (syscall(SYS_modify_ldt, 1, &d, sizeof d) != 0) {
    munmap(p, kBlock);
    return false;
  }
  // The index sits above three low bits: 4 picks the local table and 3 is the privilege level.
  // Entry 2 gives 0x17.
  uint16_t selector = static_cast<uint16_t>(entry << 3 | 4 | 3);  // LDT, user privilege
  asm volatile("mov %0, %%fs" : : "r"(selector));
  // Set only on success, so a thread that failed tries again on its next call.
  t_ready = true;
  return true;
}

}  // namespace platform::pe

namespace platform {
bool prepare_thread_for_windows_code() { return pe::ensure_thread_block(); }
}  // namespace platform
