// Where the compiled program's machine code lies: see compiled_code.h.
#include "base/abi/compiled_code.h"

#include <atomic>

namespace zq::abi {

namespace {
std::atomic<uint32_t> g_begin{0};
std::atomic<uint32_t> g_end{0};
}  // namespace

void set_compiled_code(const void* base, uint32_t size) {
  auto b = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base));
  uint32_t e = b + size;
  if (e < b) e = 0xFFFFFFFFu;  // cannot happen for a real block; keep the range sane
  g_begin.store(b);
  g_end.store(e);
}

bool in_compiled_code(uint32_t addr, uint32_t n) {
  uint32_t b = g_begin.load(std::memory_order_relaxed);
  uint32_t e = g_end.load(std::memory_order_relaxed);
  return addr >= b && addr < e && n <= e - addr;
}

uint32_t compiled_code_begin() { return g_begin.load(std::memory_order_relaxed); }
uint32_t compiled_code_end() { return g_end.load(std::memory_order_relaxed); }

}  // namespace zq::abi
