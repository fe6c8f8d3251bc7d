// Packed integers and packed texts: the variable-length encodings of window
// descriptions, menu descriptions and the settings stream.
//
// A packed integer is a signed 32-bit value in one to five bytes. First byte:
// bit 7 = another byte follows, bit 6 = negative, bits 0-5 = magnitude bits
// 0-5. Each further byte: bit 7 = another byte follows, bits 0-6 = the next
// seven magnitude bits (6-12, 13-19, 20-26, 27-31); bits beyond 31 are
// dropped. The magnitude is unsigned and negated when the sign bit is set,
// except 0x80000000, which reads as -2147483648 either way. A packed text is
// a packed integer n and then n bytes (none when n <= 0), no terminator.
//
// Invariants:
// - PackedReader never reads outside its span: a value that runs past the
//   end is an error value (nullopt), and the reader stays failed from then
//   on, with every later read failing too.
// - PackedWriter produces the shortest encoding; reading it back gives the
//   value written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zq {

class PackedReader {
 public:
  PackedReader() = default;
  explicit PackedReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  PackedReader(const void* data, size_t size) : bytes_(static_cast<const uint8_t*>(data), size) {}

  std::optional<int32_t> read_int();
  // The text's bytes, a view into the span; empty for n <= 0.
  std::optional<std::string_view> read_text();
  // One plain byte (descriptions mix them with packed values).
  std::optional<uint8_t> read_byte();
  // Skips count bytes; fails when fewer are left.
  bool skip(size_t count);

  bool failed() const { return failed_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool at_end() const { return pos_ == bytes_.size(); }

 private:
  std::nullopt_t fail() {
    failed_ = true;
    pos_ = bytes_.size();
    return std::nullopt;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

class PackedWriter {
 public:
  void write_int(int32_t value);
  void write_text(std::string_view text);
  void write_byte(uint8_t b) { bytes_.push_back(b); }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace zq
