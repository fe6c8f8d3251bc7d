// The intrinsic type descriptions: String, Integer, Boolean, Single,
// Double, Form and Color.
//
// Invariants:
// - One static description per type (kind 0); every property and parameter
//   of that type points at it, so types compare by identity.
// - to_text returns a string with one reference for the caller; from_text
//   reads a borrowed string. String's release and add_ref are the string
//   reference operations; the other types have none.
#pragma once
#include <cstdint>

#include "object/builtin_catalogue.h"
#include "values/string_record.h"

namespace zq {

using ToText = StringRecord* (*)(uint32_t value);
using FromText = uint32_t (*)(StringRecord* text);
using ValueOp = void (*)(uint32_t value);

struct IntrinsicType {
  int32_t kind;  // 0
  const char* name;
  ToText to_text;
  FromText from_text;
  ValueOp release;
  ValueOp add_ref;
};
static_assert(sizeof(IntrinsicType) == 24, "type descriptions are six words");

const IntrinsicType* intrinsic_type(Intrinsic t);

}  // namespace zq
