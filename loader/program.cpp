/*
 * Keeps the one process-wide record of the loaded blocks, handed out read-only or writable, and
 * tests address ranges against it.
 */
#include "loader/program.h"

namespace zq {

namespace {
LoadedProgram g_program;

// Subtracts rather than adding, so p + n cannot wrap: with size 100 and n 8 the last offset
// accepted is 92.
bool inside(const uint8_t* base, uint32_t size, const void* p, uint32_t n) {
  auto a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(base);
  return base && a >= b && n <= size && a - b <= size - n;
}
}  // namespace

const LoadedProgram& loaded_program() { return g_program; }
LoadedProgram& loaded_program_for_loader() { return g_program; }

bool in_code1(const void* p, uint32_t n) { return inside(g_program.code_base, g_program.code_size, p, n); }
bool in_data1(const void* p, uint32_t n) { return inside(g_program.data_base, g_program.data_size, p, n); }

}  // namespace zq
