// The string handle: the runtime's owning reference to a string record.
//
// Invariants:
// - A handle holds a record pointer or null (the empty string) and owns
//   exactly one reference to it; copying locks, destruction unlocks.
// - Records handed out are never written; writable_byte copies a record
//   whose count is not 1, or a literal, before giving write access.
// - Counts change atomically (records are shared implicitly, also between
//   threads); every replacement of a held record takes the new reference
//   before giving up the old one, so self-assignment is safe.
// - Results built from inputs share the input record wherever the result
//   equals it (left/right/middle covering everything, concatenation with
//   an empty string).
#pragma once
#include <cstdint>
#include <string_view>

#include "values/string_record.h"

namespace zq {

// Reference counting of records (null ignored). The unlock that reaches 0
// frees the buffer and then the record, for records built at run time only:
// literal records are never freed.
void string_lock(StringRecord* s);
void string_unlock(StringRecord* s);
// The second half of string_unlock, for a record whose count has just
// reached 0 (the assembly fast path of RuntimeUnlockString).
void string_free_at_zero(StringRecord* s);

// Exact ordering of two NUL-terminated texts: unsigned bytes, no folding
// (<0, 0, >0); null reads as the empty text.
int compare_exact(const char* a, const char* b);

class StringHandle {
 public:
  StringHandle() = default;                       // make empty
  ~StringHandle() { release(); }
  StringHandle(const StringHandle& o);             // copy
  StringHandle(StringHandle&& o) noexcept : rec_(o.rec_) { o.rec_ = nullptr; }
  StringHandle& operator=(const StringHandle& o);  // assign
  StringHandle& operator=(StringHandle&& o) noexcept;

  // Takes a reference of its own to a borrowed record.
  static StringHandle adopt(StringRecord* borrowed);
  // Takes over a reference the caller already owns (a result of a routine).
  static StringHandle take(StringRecord* owned);
  static StringHandle from_bytes(const void* bytes, int32_t count);
  static StringHandle from_cstr(const char* text);
  static StringHandle from_pstr(const uint8_t* text);
  static StringHandle from_int(int32_t v);
  static StringHandle from(std::string_view text) {
    return from_bytes(text.data(), static_cast<int32_t>(text.size()));
  }

  void release();
  // Hands the record to a caller with a reference of its own.
  StringRecord* detach() const;
  StringRecord* get() const { return rec_; }

  void set_bytes(const void* bytes, int32_t count);  // null bytes: leave to be filled
  void set_cstr(const char* text);
  void set_pstr(const uint8_t* text);

  int32_t length() const { return rec_ ? rec_->length : 0; }
  bool empty() const { return rec_ == nullptr; }
  const char* c_view() const;        // character view; never null
  const uint8_t* p_view() const;     // length-prefixed view; never null
  std::string_view view() const { return {c_view(), static_cast<size_t>(length())}; }
  // Address of byte index (0-based) of a record this handle alone holds:
  // copies a shared or literal record first. Null for an index outside
  // 0 .. length-1.
  uint8_t* writable_byte(int32_t index);

  // Parts: a result equal to the whole string shares its record; an empty
  // result is null. Negative k reads as 0.
  StringHandle left(int32_t n) const;
  StringHandle tail(int32_t k) const;
  StringHandle middle(int32_t k, int32_t n) const;
  StringHandle right(int32_t n) const;
  static StringHandle concatenate(const StringHandle& a, const StringHandle& b);
  StringHandle append_byte(uint8_t c) const;

  // Name comparison (values/name_compare.h).
  int compare_name(std::string_view other) const;
  bool equals_name(std::string_view other) const { return compare_name(other) == 0; }
  int compare_name(const StringHandle& other) const { return compare_name(other.view()); }

 private:
  StringRecord* rec_ = nullptr;
};

}  // namespace zq
