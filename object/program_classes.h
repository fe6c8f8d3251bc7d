// The program class table: the class records of the compiled program by the
// index the compiler gives them.
//
// Invariants:
// - Set once by runtime initialisation; a slot may be null (a class name
//   that no lookup found). Indexes outside the table give null.
#pragma once
#include <cstdint>
#include <vector>

#include "object/class_record.h"

namespace zq {

void set_program_classes(std::vector<ClassRecord*> classes);
ClassRecord* program_class(int32_t index);
int32_t program_class_count();

}  // namespace zq
