// The intrinsic type descriptions.
//
// Invariants: see intrinsic_types.h. Decimal texts use "-" for negatives
// and no separators; Boolean reads "True" in any letter case as true.
#include "object/intrinsic_types.h"

#include <charconv>

#include "values/name_compare.h"
#include "values/string_handle.h"

namespace zq {
namespace {

// A String value is the record's address itself, so converting to text copies nothing: the same
// record comes back with one more reference.
StringRecord* string_to_text(uint32_t v) {
  auto* s = reinterpret_cast<StringRecord*>(static_cast<uintptr_t>(v));
  string_lock(s);
  return s;
}
// The text is borrowed, so the value takes its own reference, which string_release later gives up.
uint32_t string_from_text(StringRecord* s) {
  string_lock(s);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s));
}
void string_release(uint32_t v) { string_unlock(reinterpret_cast<StringRecord*>(static_cast<uintptr_t>(v))); }
void string_add_ref(uint32_t v) { string_lock(reinterpret_cast<StringRecord*>(static_cast<uintptr_t>(v))); }

StringRecord* int_to_text(uint32_t v) { return StringHandle::from_int(static_cast<int32_t>(v)).detach(); }
uint32_t int_from_text(StringRecord* s) {
  if (!s) return 0;
  const char* p = s->text();
  const char* end = p + s->length;
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = (*p++ == '-');
  uint32_t v = 0;
  // Parsing stops at the first non-digit, so " -12abc" gives -12. Text without digits after the
  // sign, or a number above 4294967295, gives 0.
  auto r = std::from_chars(p, end, v);
  if (r.ec != std::errc()) return 0;
  // The magnitude is unsigned so that -2147483648 fits: 0u - 0x80000000 is again 0x80000000.
  return negative ? 0u - v : v;
}

// Only the low byte decides: 256 reads as "False".
StringRecord* bool_to_text(uint32_t v) { return StringHandle::from_cstr((v & 0xFF) ? "True" : "False").detach(); }
uint32_t bool_from_text(StringRecord* s) {
  return name_equal(std::string_view(record_text(s), record_length(s)), "True") ? 1u : 0u;
}

// Rows must stand in the order of the Intrinsic values, because intrinsic_type uses the value as
// the index; the assertion below checks only their number. A null converter means the type has no
// text form here, so test it before calling.
const IntrinsicType kTypes[] = {
    {0, "String", string_to_text, string_from_text, string_release, string_add_ref},
    {0, "Integer", int_to_text, int_from_text, nullptr, nullptr},
    {0, "Boolean", bool_to_text, bool_from_text, nullptr, nullptr},
    {0, "Single", nullptr, nullptr, nullptr, nullptr},
    {0, "Double", nullptr, nullptr, nullptr, nullptr},
    {0, "Form", nullptr, nullptr, nullptr, nullptr},
    {0, "Color", int_to_text, int_from_text, nullptr, nullptr},
};
static_assert(sizeof(kTypes) / sizeof(kTypes[0]) == static_cast<size_t>(Intrinsic::Count));
}  // namespace

const IntrinsicType* intrinsic_type(Intrinsic t) { return &kTypes[static_cast<int32_t>(t)]; }

}  // namespace zq
