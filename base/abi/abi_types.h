// The types that cross the boundary between compiled code and the runtime.
//
// Every value that compiled code passes or receives is one or two 32-bit words:
// integers, pointers to string records and objects, Booleans (only the low 8
// bits count) and Doubles (two words, low half first). These aliases name them
// so that the generated entry declarations read like the routines' meaning.
#pragma once
#include <cstdint>

namespace zq {

struct StringRecord;  // values/string_record.h
struct Object;        // object/object.h

// A Boolean argument from compiled code: only its low 8 bits are meaningful.
using Bool32 = uint32_t;
inline bool as_bool(Bool32 v) { return (v & 0xFFu) != 0; }

static_assert(sizeof(void*) == 4, "the runtime is a 32-bit program");

}  // namespace zq
