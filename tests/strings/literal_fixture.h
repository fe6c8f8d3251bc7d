// LiteralString: a string record laid out as the compiler lays literals down
// in data1 (length byte, text, NUL, padding, then the record with count 1 and
// capacity equal to the length). Its count belongs to the "program image".
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "values/string_record.h"

namespace zq::testing {

class LiteralString {
 public:
  explicit LiteralString(std::string_view text) : bytes_(text.size() + 2, 0) {
    bytes_[0] = static_cast<uint8_t>(text.size() > 255 ? 255 : text.size());
    std::memcpy(bytes_.data() + 1, text.data(), text.size());
    rec_.refcount = 1;
    rec_.chars = bytes_.data();
    rec_.capacity = static_cast<int32_t>(text.size());
    rec_.length = static_cast<int32_t>(text.size());
  }
  StringRecord* get() { return &rec_; }
  std::string_view text() const { return {reinterpret_cast<const char*>(bytes_.data() + 1), bytes_.size() - 2}; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  StringRecord rec_{};
};

}  // namespace zq::testing
