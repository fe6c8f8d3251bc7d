// The loaded program: where code1 and data1 live for the life of the process.
//
// Invariants:
// - Set once by the loader before the compiled entry routine runs, never
//   changed afterwards (the blocks are never released).
// - code1 is readable, writable and executable until the pending plugin
//   imports are bound; after that it is read and execute only.
#pragma once
#include <cstdint>

#include "platform/win32.h"

namespace zq {

struct LoadedProgram {
  HINSTANCE instance = nullptr;
  uint8_t* code_base = nullptr;
  uint32_t code_size = 0;
  uint8_t* data_base = nullptr;
  uint32_t data_size = 0;
  uint32_t resource_offset = 0;  // 0 unbound, 0xFFFFFFFF no resource section
  bool bound = false;
};

const LoadedProgram& loaded_program();
LoadedProgram& loaded_program_for_loader();

// True when [p, p + n) lies inside code1 / data1.
bool in_code1(const void* p, uint32_t n);
bool in_data1(const void* p, uint32_t n);

}  // namespace zq
