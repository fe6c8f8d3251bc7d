// Where the compiled program's machine code (code1) lies in memory.
//
// Invariants:
// - Set by the loader once code1 is linked, before any compiled code runs;
//   until then no address is compiled code.
// - in_compiled_code is the one test the exception walk uses before it
//   reads a byte of the compiled code's tables: [addr, addr + n) must lie
//   wholly inside code1 (no wrap-around).
#pragma once
#include <cstdint>

namespace zq::abi {

void set_compiled_code(const void* base, uint32_t size);
bool in_compiled_code(uint32_t addr, uint32_t n);
uint32_t compiled_code_begin();
uint32_t compiled_code_end();  // one past the last byte

}  // namespace zq::abi
