// The database file's fixed shapes: sizes, page kinds, record framing, the
// engine type codes and their value sizes, big-endian access and the
// collation weights that order text keys.
//
// Invariants:
// - Every multi-byte number in the file is big-endian; the helpers here are
//   the only place that turns file bytes into numbers.
// - A field's value size depends only on its type code (and, for codes 5 and
//   14, on the 4-byte length in front of the bytes); an unknown code has no
//   size and makes the record unreadable.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace zq::db {

constexpr uint32_t kMagic = 0xFEEDDBDB;
constexpr uint32_t kVersion = 1;
constexpr uint32_t kHeaderSize = 64;
constexpr uint32_t kPageSize = 8192;
constexpr uint32_t kPageHeader = 18;
constexpr uint32_t kRecordArea = kPageSize - kPageHeader;  // 8174
// A key longer than this would make a pointer record that cannot share a new
// root page with the root's first (empty-key) pointer record.
constexpr uint32_t kMaxKey = kRecordArea - 12 - 12;  // 8150
constexpr uint32_t kMaxPages = (0x7FFFFFFFu - kHeaderSize) / kPageSize;

constexpr uint32_t kCatalogLeaf = 0xBEEF0002;
constexpr uint32_t kTableLeaf = 0xBEEF0003;
constexpr uint32_t kInterior = 0x0001BEEF;

constexpr uint8_t kLive = 'A';
constexpr uint8_t kDeleted = 'D';

// Engine type codes.
enum : uint8_t {
  kNull = 0,
  kSmallint = 2,
  kInteger = 3,
  kChar = 5,
  kFloat = 6,
  kDouble = 7,
  kDate = 8,
  kTime = 9,
  kTimestamp = 10,
  kBoolean = 12,
  kBinary = 14,
  kLongVarchar = 15,
  kLongVarbinary = 16,
};

inline uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
inline void put16(uint8_t* p, uint16_t v) { p[0] = static_cast<uint8_t>(v >> 8); p[1] = static_cast<uint8_t>(v); }
inline void put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24); p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8); p[3] = static_cast<uint8_t>(v);
}
inline void append16(std::string& s, uint16_t v) { uint8_t b[2]; put16(b, v); s.append(reinterpret_cast<char*>(b), 2); }
inline void append32(std::string& s, uint32_t v) { uint8_t b[4]; put32(b, v); s.append(reinterpret_cast<char*>(b), 4); }

// Bytes of the value of a stored field of this type, given the bytes that
// follow the type code (avail of them); -1 when the type is unknown or the
// value does not fit.
inline long value_size(uint8_t type, const uint8_t* p, uint32_t avail) {
  long n;
  switch (type) {
    case kSmallint: n = 2; break;
    case kInteger: case kFloat: case kLongVarchar: case kLongVarbinary: n = 4; break;
    case kDouble: n = 8; break;
    case kDate: case kTime: n = 6; break;
    case kBoolean: n = 1; break;
    case kChar: case kBinary:
      if (avail < 4) return -1;
      if (get32(p) > avail - 4) return -1;
      n = 4 + static_cast<long>(get32(p));
      break;
    default: return -1;
  }
  return n <= static_cast<long>(avail) ? n : -1;
}

// Types a table column may have.
bool storable_type(uint8_t type);

extern const uint8_t kCollation[256];

}  // namespace zq::db
