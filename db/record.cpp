/*
 * Builds record bytes, walks the fields of a row record, and turns values into keys that sort
 * correctly as plain bytes. Each builder reserves six header bytes, appends its body and lets
 * set_header() fill them last, because the header holds the final length. A loose Value is first
 * encoded as a field, so its key takes the same path as one read from a record.
 */
#include "db/record.h"

#include <algorithm>

namespace zq::db {

// The visitor accepts each field, so the walk fails just on a field that does not fit. Ten bytes
// are the header of 6 and the row id of 4; a record of exactly ten is a valid row with no fields.
bool RecordView::row_valid() const {
  if (!valid_ || len_ < 10) return false;
  return each_field([](uint8_t, const FieldRef&) { return true; });
}

// The walk stops at the first match. One that breaks off on a damaged field also gives kNull, so
// row_valid() is what tells damage from absence.
FieldRef RecordView::field(uint8_t column) const {
  FieldRef found;
  if (len_ < 10) return found;
  each_field([&](uint8_t col, const FieldRef& f) {
    if (col != column) return true;
    found = f;
    return false;
  });
  return found;
}

void encode_field(std::string& out, uint8_t column, const Value& v) {
  out.push_back(static_cast<char>(column));
  out.push_back(static_cast<char>(v.type));
  switch (v.type) {
    case kSmallint: append16(out, static_cast<uint16_t>(v.i)); break;
    case kInteger: case kLongVarchar: case kLongVarbinary: append32(out, static_cast<uint32_t>(v.i)); break;
    case kFloat: { float f = static_cast<float>(v.d); uint32_t u; std::memcpy(&u, &f, 4); append32(out, u); break; }
    case kDouble: {
      uint64_t u; std::memcpy(&u, &v.d, 8);
      append32(out, static_cast<uint32_t>(u >> 32)); append32(out, static_cast<uint32_t>(u));
      break;
    }
    case kDate: case kTime: for (int k = 0; k < 3; ++k) append16(out, v.t[k]); break;
    case kBoolean: out.push_back(v.i ? 1 : 0); break;
    case kChar: case kBinary: append32(out, static_cast<uint32_t>(v.bytes.size())); out += v.bytes; break;
    default: break;
  }
}

void set_header(std::string& rec, uint32_t txn, uint8_t status) {
  put16(reinterpret_cast<uint8_t*>(rec.data()), static_cast<uint16_t>(rec.size()));
  put32(reinterpret_cast<uint8_t*>(rec.data()) + 2, txn);
  // put32 filled bytes 2 to 5, and the status now replaces the top byte of the stamp, so this must
  // come second. A txn of 0x012345 leaves the status, 01, 23, 45.
  rec[2] = static_cast<char>(status);
}

std::string row_record(uint32_t txn, uint32_t row_id, const std::string& fields) {
  std::string r(6, '\0');
  append32(r, row_id);
  r += fields;
  set_header(r, txn, kLive);
  return r;
}

std::string catalog_record(uint32_t txn, uint32_t id, uint32_t root, std::string_view name) {
  std::string r(6, '\0');
  append32(r, id);
  append32(r, root);
  append32(r, static_cast<uint32_t>(name.size()));
  r += name;
  set_header(r, txn, kLive);
  return r;
}

std::string pointer_record(uint32_t txn, uint16_t count, uint32_t child, std::string_view key) {
  std::string r(6, '\0');
  append16(r, count);
  append32(r, child);
  r += key;
  set_header(r, txn, kLive);
  return r;
}

std::string catalog_key(std::string_view name) {
  std::string k("\x01\x01", 2);
  for (unsigned char c : name) k.push_back(static_cast<char>(kCollation[c]));
  k.push_back('\0');
  return k;
}

// Short values go in a byte at a time: a library call per key costs more than
// the bytes (keys are built for every step of a seek).
void append_key_value(std::string& out, const FieldRef& f) {
  if (f.type == kNull) { out.push_back('\0'); return; }
  const uint8_t* p = f.value;
  auto put = [&](uint8_t b) { out.push_back(static_cast<char>(b)); };
  put(1);
  switch (f.type) {
    // Flipping the sign bit puts negatives first in unsigned order: -1 is FF FF and becomes 7F FF,
    // 0 becomes 80 00.
    case kSmallint: put(p[0] ^ 0x80); put(p[1]); break;
    case kInteger: case kLongVarchar: case kLongVarbinary: put(p[0] ^ 0x80); put(p[1]); put(p[2]); put(p[3]); break;
    case kChar: case kBinary: {
      uint32_t n = f.size - 4;
      size_t at = out.size();
      out.resize(at + n + 1);
      auto* d = reinterpret_cast<uint8_t*>(&out[at]);
      for (uint32_t k = 0; k < n; ++k) d[k] = kCollation[p[4 + k]];
      // The 0 ends the text, so in a key of several columns the next column's bytes are not
      // compared with the rest of a longer text.
      d[n] = 0;
      break;
    }
    case kFloat: case kDouble: {
      uint32_t n = f.type == kFloat ? 4 : 8;
      bool neg = p[0] & 0x80;
      // A negative number has all its bits inverted, since a larger magnitude must sort lower:
      // -1.0f, BF800000, gives 407FFFFF and -2.0f, C0000000, gives 3FFFFFFF. A positive one just
      // flips the sign bit.
      for (uint32_t k = 0; k < n; ++k) put(neg ? static_cast<uint8_t>(~p[k]) : (k == 0 ? static_cast<uint8_t>(p[0] ^ 0x80) : p[k]));
      break;
    }
    case kDate: case kTime: for (int k = 0; k < 6; ++k) put(p[k]); break;
    case kBoolean: put(p[0]); break;
    default: break;
  }
}

void append_key_int(std::string& out, uint8_t type, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  out.push_back('\1');
  if (type == kSmallint) {
    out.push_back(static_cast<char>((u >> 8 & 0xFF) ^ 0x80));
    out.push_back(static_cast<char>(u & 0xFF));
    return;
  }
  out.push_back(static_cast<char>((u >> 24) ^ 0x80));
  out.push_back(static_cast<char>(u >> 16 & 0xFF));
  out.push_back(static_cast<char>(u >> 8 & 0xFF));
  out.push_back(static_cast<char>(u & 0xFF));
}

void append_key_value(std::string& out, const Value& v) {
  std::string field;
  encode_field(field, 0, v);
  long n = v.type == kNull ? 0 : value_size(v.type, reinterpret_cast<const uint8_t*>(field.data()) + 2,
                                            static_cast<uint32_t>(field.size() - 2));
  FieldRef f{v.type, reinterpret_cast<const uint8_t*>(field.data()) + 2, static_cast<uint32_t>(n < 0 ? 0 : n)};
  append_key_value(out, f);
}

std::string row_key(const RecordView& r, const std::vector<uint8_t>& key_columns) {
  // Without key columns the key is the bare four bytes of the row id, with no leading 1 and no
  // sign flip.
  if (key_columns.empty()) return std::string(reinterpret_cast<const char*>(r.data() + 6), 4);
  std::string k;
  for (uint8_t c : key_columns) append_key_value(k, r.field(c));
  return k;
}

}  // namespace zq::db
