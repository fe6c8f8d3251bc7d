// Name comparison: the runtime's case-insensitive ordering of names it holds
// (loaded libraries, class names, control names, keywords).
//
// Bytes are compared after folding through one fixed table, whatever the
// system code page: a-z onto A-Z and the lower-case letters of the Mac OS
// Roman set onto their upper-case forms. The first differing folded byte
// decides, as unsigned; a string that ends first is the smaller.
#pragma once
#include <cstdint>
#include <string_view>

namespace zq {

uint8_t name_fold(uint8_t c);
int name_compare(std::string_view a, std::string_view b);  // <0, 0, >0
inline bool name_equal(std::string_view a, std::string_view b) { return name_compare(a, b) == 0; }

}  // namespace zq
