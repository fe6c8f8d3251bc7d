// The runtime halves of the assembly fast entries (fast_entries.S): what
// happens once a count has reached 0.
#include "base/abi/boundary.h"
#include "object/object_lifecycle.h"
#include "values/string_handle.h"

extern "C" const zq::abi::EntryDesc zq_string_free_desc = zq::abi::desc_of<&zq::string_free_at_zero>();
extern "C" const zq::abi::EntryDesc zq_object_destroy_desc = zq::abi::desc_of<&zq::destroy_object_at_zero>();
