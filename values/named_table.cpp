/*
 * Rolls a name's bytes into a hash with a-z folded, so names differing only in ASCII case share a
 * bucket.
 */
#include "values/named_table.h"

namespace zq {

uint32_t named_table_hash(std::string_view name) {
  uint32_t h = 0;
  for (char ch : name) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    int32_t s = static_cast<int8_t>(c);
    h = (h << 2) ^ static_cast<uint32_t>(s);
  }
  return h;
}

}  // namespace zq
