// Records: the bytes of one catalog, pointer or row record, read with every
// length checked against the record, and the key of a record.
//
// Invariants:
// - A RecordView never reads outside the bytes it was given; a record whose
//   framing or fields do not fit is reported as damaged (valid() false), never
//   followed.
// - Keys compare as unsigned byte strings, the shorter prefix first; the key
//   of a row record is built from the cursor's key columns, NULL (absent) as
//   the single byte 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/format.h"

namespace zq::db {

// A value in native form, as the engine hands it out.
struct Value {
  uint8_t type = kNull;
  int32_t i = 0;              // smallint, integer, boolean, BLOB ids
  double d = 0;               // float, double
  uint16_t t[3] = {0, 0, 0};  // date (y, m, d), time (h, m, s)
  std::string bytes;          // char, binary, long values
};

// One stored field inside a record.
struct FieldRef {
  uint8_t type = kNull;
  const uint8_t* value = nullptr;  // the value bytes after the type code
  uint32_t size = 0;               // value bytes (for codes 5 and 14, with the length word)
};

class RecordView {
 public:
  RecordView(const uint8_t* p, uint32_t avail) : p_(p) {
    if (avail < 6) return;
    len_ = get16(p);
    valid_ = len_ >= 6 && len_ <= avail;
  }
  bool valid() const { return valid_; }
  uint16_t length() const { return len_; }
  uint8_t status() const { return p_[2]; }
  uint32_t stamp() const { return static_cast<uint32_t>(p_[3]) << 16 | p_[4] << 8 | p_[5]; }
  const uint8_t* data() const { return p_; }
  // Row records: the row id; every field walked and checked.
  bool row_valid() const;
  uint32_t row_id() const { return get32(p_ + 6); }
  FieldRef field(uint8_t column) const;  // type kNull when absent
  template <class F> bool each_field(F f) const;

 private:
  const uint8_t* p_;
  uint16_t len_ = 0;
  bool valid_ = false;
};

// Inline: every column read of every row goes through it.
inline Value decode(const FieldRef& f) {
  Value v;
  v.type = f.type;
  switch (f.type) {
    case kSmallint: v.i = static_cast<int16_t>(get16(f.value)); break;
    case kInteger: case kLongVarchar: case kLongVarbinary: v.i = static_cast<int32_t>(get32(f.value)); break;
    case kFloat: {
      uint32_t u = get32(f.value);
      float x;
      std::memcpy(&x, &u, 4);
      v.d = x;
      break;
    }
    case kDouble: {
      uint64_t u = static_cast<uint64_t>(get32(f.value)) << 32 | get32(f.value + 4);
      std::memcpy(&v.d, &u, 8);
      break;
    }
    case kDate: case kTime:
      for (int k = 0; k < 3; ++k) v.t[k] = get16(f.value + 2 * k);
      break;
    case kBoolean: v.i = f.value[0]; break;
    case kChar: case kBinary: v.bytes.assign(reinterpret_cast<const char*>(f.value + 4), f.size - 4); break;
    default: v.type = kNull; break;
  }
  return v;
}
// The field in its stored byte form (column, type, value) for a row record.
void encode_field(std::string& out, uint8_t column, const Value& v);

// Record building: header with status 'A' and the stamp of the transaction.
std::string row_record(uint32_t txn, uint32_t row_id, const std::string& fields);
std::string catalog_record(uint32_t txn, uint32_t id, uint32_t root, std::string_view name);
std::string pointer_record(uint32_t txn, uint16_t count, uint32_t child, std::string_view key);
void set_header(std::string& rec, uint32_t txn, uint8_t status);

// Keys.
std::string catalog_key(std::string_view name);
std::string row_key(const RecordView& r, const std::vector<uint8_t>& key_columns);
void append_key_value(std::string& out, const FieldRef& f);
void append_key_value(std::string& out, const Value& v);
// The key bytes of a smallint or integer value, as append_key_value makes them.
void append_key_int(std::string& out, uint8_t type, int32_t v);
// Inline: searches compare many short keys.
inline int compare_keys(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  const auto* x = reinterpret_cast<const unsigned char*>(a.data());
  const auto* y = reinterpret_cast<const unsigned char*>(b.data());
  if (n <= 16) {
    for (size_t k = 0; k < n; ++k)
      if (x[k] != y[k]) return x[k] < y[k] ? -1 : 1;
  } else if (int c = std::memcmp(x, y, n)) {
    return c < 0 ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

template <class F> bool RecordView::each_field(F f) const {
  uint32_t off = 10;
  while (off < len_) {
    if (len_ - off < 2) return false;
    uint8_t col = p_[off], type = p_[off + 1];
    long n = value_size(type, p_ + off + 2, len_ - off - 2);
    if (n < 0) return false;
    FieldRef r{type, p_ + off + 2, static_cast<uint32_t>(n)};
    if (!f(col, r)) return true;
    off += 2 + static_cast<uint32_t>(n);
  }
  return true;
}

}  // namespace zq::db
