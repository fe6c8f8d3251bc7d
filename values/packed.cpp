// Packed integers and texts (see packed.h for the encoding).
//
// Invariants:
// - Every byte read is checked against the span's end first.
// - The magnitude is assembled in uint32_t arithmetic, so shifted-out bits
//   are dropped without overflow.
#include "values/packed.h"

namespace zq {

std::optional<int32_t> PackedReader::read_int() {
  if (failed_ || pos_ >= bytes_.size()) return fail();
  uint8_t b = bytes_[pos_++];
  const bool negative = (b & 0x40) != 0;
  uint32_t magnitude = b & 0x3Fu;
  unsigned shift = 6;
  while (b & 0x80) {
    if (pos_ >= bytes_.size()) return fail();
    b = bytes_[pos_++];
    // The shifts run 6, 13, 20, 27, 34. Shifting a uint32_t by 32 or more is undefined, so bytes
    // from there on are consumed but add nothing.
    if (shift < 32) magnitude |= static_cast<uint32_t>(b & 0x7Fu) << shift;
    shift += 7;
  }
  if (negative && magnitude != 0x80000000u) magnitude = 0u - magnitude;
  return static_cast<int32_t>(magnitude);
}

std::optional<std::string_view> PackedReader::read_text() {
  std::optional<int32_t> n = read_int();
  if (!n) return std::nullopt;
  if (*n <= 0) return std::string_view();
  const size_t count = static_cast<size_t>(*n);
  // Comparing with remaining() instead of adding count to pos_ means a huge n cannot wrap the sum.
  if (count > remaining()) return fail();
  std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
  pos_ += count;
  return text;
}

std::optional<uint8_t> PackedReader::read_byte() {
  if (failed_ || pos_ >= bytes_.size()) return fail();
  return bytes_[pos_++];
}

bool PackedReader::skip(size_t count) {
  // The test comes before pos_ moves, so pos_ never passes the end and the unsigned subtraction in
  // remaining() cannot wrap.
  if (failed_ || count > remaining()) {
    fail();
    return false;
  }
  pos_ += count;
  return true;
}

void PackedWriter::write_int(int32_t value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic gives INT32_MIN the magnitude 0x80000000, where -value would
  // overflow.
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  uint8_t first = static_cast<uint8_t>((magnitude & 0x3Fu) | (negative ? 0x40u : 0u));
  magnitude >>= 6;
  if (!magnitude) {
    bytes_.push_back(first);
    return;
  }
  // Example: 100 leaves 0x24 in the low six bits and 1 above them, so it is written as A4 01, and
  // -100 as E4 01.
  bytes_.push_back(first | 0x80);
  while (magnitude) {
    uint8_t b = static_cast<uint8_t>(magnitude & 0x7Fu);
    magnitude >>= 7;
    bytes_.push_back(magnitude ? (b | 0x80) : b);
  }
}

void PackedWriter::write_text(std::string_view text) {
  write_int(static_cast<int32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace zq
