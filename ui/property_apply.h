// Applying a (name, value) pair of a description to an object through the
// property setters of its class chain.
//
// Invariants:
// - The nearest class that has a property of that name (name comparison)
//   decides; a property without setter, or of a type that has no from-text
//   conversion, ignores the pair.
// - Class-typed values name a project object by number (0: nil).
// - The setter sees exactly what compiled code would pass: the object, the
//   property's parameter and the converted value; a converted string is
//   released after the call.
#pragma once
#include <string_view>

#include "object/object.h"

namespace zq::ui {

void apply_pair(Object* o, std::string_view name, std::string_view value);

}  // namespace zq::ui
