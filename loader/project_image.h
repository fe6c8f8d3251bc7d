// A bounds-checked view of the loaded program for reading its tables.
//
// Invariants:
// - Nothing outside data1 is ever read: every word, string record, text and
//   byte run is checked against [data, data + data_size) before it is used.
// - A string is a pointer to a literal string record in data1 (0 = empty);
//   the record's characters must lie in data1 too.
// - Code pointers are checked against code1 when code1 is known; a null code
//   pointer is allowed and means "none".
// - A reader that failed stays failed and remembers the first error.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "values/string_record.h"

namespace zq {

struct ProgramImage {
  const uint8_t* data = nullptr;
  uint32_t data_size = 0;
  const uint8_t* code = nullptr;  // null: code pointers are not checked (tests)
  uint32_t code_size = 0;

  bool in_data(uint32_t address, uint32_t n) const {
    uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
    return data && address >= base && n <= data_size && address - base <= data_size - n;
  }
  bool code_ok(uint32_t address) const {
    if (address == 0 || !code) return true;
    uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code));
    return address >= base && address - base < code_size;
  }
};

class ImageReader {
 public:
  ImageReader(const ProgramImage& image, uint32_t address, std::string what)
      : image_(image), pos_(address), what_(std::move(what)) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  uint32_t position() const { return pos_; }

  uint32_t word() {
    if (!ok()) return 0;
    if (!image_.in_data(pos_, 4)) return fail("runs past the end of the data block"), 0;
    uint32_t v;
    std::memcpy(&v, ptr(pos_), 4);
    pos_ += 4;
    return v;
  }
  int32_t integer() { return static_cast<int32_t>(word()); }
  // A count of items of at least item_bytes each, plausible for what is left.
  uint32_t count(uint32_t item_bytes) {
    uint32_t n = word();
    if (ok() && item_bytes && n > image_.data_size / item_bytes) fail("has an impossible count");
    return ok() ? n : 0;
  }
  const void* code() {
    uint32_t v = word();
    if (ok() && !image_.code_ok(v)) fail("points outside the code block");
    return ok() ? reinterpret_cast<const void*>(static_cast<uintptr_t>(v)) : nullptr;
  }
  StringRecord* string() {
    uint32_t v = word();
    if (!ok() || v == 0) return nullptr;
    return checked_string(v);
  }
  // A data1 pointer with n bytes behind it.
  const uint8_t* bytes_at(uint32_t address, uint32_t n) {
    if (!ok()) return nullptr;
    if (!image_.in_data(address, n)) return fail("points outside the data block"), nullptr;
    return ptr(address);
  }
  StringRecord* checked_string(uint32_t address) {
    if (!image_.in_data(address, sizeof(StringRecord))) return fail("names a string outside the data block"), nullptr;
    StringRecord rec;
    std::memcpy(&rec, ptr(address), sizeof(rec));
    uint32_t chars = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(rec.chars));
    if (rec.length <= 0 || !image_.in_data(chars, static_cast<uint32_t>(rec.length) + 1)) {
      return fail("names a damaged string"), nullptr;
    }
    return reinterpret_cast<StringRecord*>(const_cast<uint8_t*>(ptr(address)));
  }
  void fail(const std::string& why) {
    if (ok()) error_ = what_ + " " + why;
  }

 private:
  const uint8_t* ptr(uint32_t address) const { return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address)); }

  const ProgramImage& image_;
  uint32_t pos_;
  std::string what_;
  std::string error_;
};

}  // namespace zq
