// Class linking: interface method numbers and interface method tables.
//
// Invariants:
// - After link_all_classes, every member record of an interface carries its
//   1-based number and flag bit 8; members of other classes carry neither.
// - An interface record's table is complete (every method found with a
//   matching signature) or null; a table is never left half filled.
// - Signatures are compared (parameter count, then types) only between
//   members that carry parameter descriptions; a program member carries
//   none, so against one of them the name decides.
// - A class that fails to link leaves its failing interface records without
//   a table; other classes still link.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "object/class_record.h"

namespace zq {

struct LinkFailure {
  const ClassRecord* cls;
  const ClassRecord* iface;
  std::string method;  // the interface method that could not be matched
};

// Links every class of the class list; returns the classes that failed.
std::vector<LinkFailure> link_all_classes();
uint32_t link_generation();

// Two parameter types are the same type.
bool same_type(const void* a, const void* b);

}  // namespace zq
