// The program class table.
//
// Invariants: see program_classes.h.
#include "object/program_classes.h"

#include <utility>

namespace zq {
namespace {
// Holds the class slots in a vector built on first use. Setting swaps in a whole new table, and a
// lookup gives null both for an empty slot and for an index out of range.
std::vector<ClassRecord*>& table() {
  static std::vector<ClassRecord*> t;
  return t;
}
}  // namespace

void set_program_classes(std::vector<ClassRecord*> classes) { table() = std::move(classes); }

ClassRecord* program_class(int32_t index) {
  auto& t = table();
  if (index < 0 || static_cast<size_t>(index) >= t.size()) return nullptr;
  return t[static_cast<size_t>(index)];
}

int32_t program_class_count() { return static_cast<int32_t>(table().size()); }

}  // namespace zq
