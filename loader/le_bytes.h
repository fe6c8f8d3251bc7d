// Unaligned little-endian 32-bit words, as the payload's blocks hold them.
#pragma once
#include <cstdint>
#include <cstring>

namespace zq {

inline uint32_t load_le32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);  // the runtime is little-endian x86
  return v;
}
inline void store_le32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace zq
