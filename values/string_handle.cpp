// The string handle's operations.
//
// Invariants:
// - Every path that replaces the held record takes the new reference before
//   giving up the old one, so assigning a handle to itself, or setting it
//   from bytes inside its own record, never frees what is still needed.
// - A result equal to the whole input shares the input's record; an empty
//   result is null; new records come from string_new only.
#include "values/string_handle.h"

#include <charconv>
#include <cstring>

#include "base/allocator.h"
#include "values/name_compare.h"

namespace zq {
namespace {

// A count of 0 or less gives null from string_new, so nothing is copied. With null bytes the
// record still has its length byte and final NUL, and only the text is left to be filled.
StringRecord* build(const void* bytes, int32_t count) {
  StringRecord* s = string_new(count);
  if (s && bytes) std::memcpy(s->chars + 1, bytes, static_cast<size_t>(count));
  return s;
}

}  // namespace

int compare_exact(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  int r = std::strcmp(a, b);  // strcmp compares as unsigned char
  // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

StringHandle::StringHandle(const StringHandle& o) : rec_(o.rec_) { string_lock(rec_); }

StringHandle& StringHandle::operator=(const StringHandle& o) {
  if (this == &o) return *this;
  string_lock(o.rec_);
  StringRecord* old = rec_;
  rec_ = o.rec_;
  string_unlock(old);
  return *this;
}

// The reference moves across without touching the record's count; only the record held before is
// unlocked, and the source ends up empty.
StringHandle& StringHandle::operator=(StringHandle&& o) noexcept {
  if (this == &o) return *this;
  StringRecord* old = rec_;
  rec_ = o.rec_;
  o.rec_ = nullptr;
  string_unlock(old);
  return *this;
}

StringHandle StringHandle::adopt(StringRecord* borrowed) {
  string_lock(borrowed);
  return take(borrowed);
}

StringHandle StringHandle::take(StringRecord* owned) {
  // The new handle holds null, so storing into it directly loses no reference.
  StringHandle h;
  h.rec_ = owned;
  return h;
}

StringHandle StringHandle::from_bytes(const void* bytes, int32_t count) { return take(build(bytes, count)); }

StringHandle StringHandle::from_cstr(const char* text) {
  StringHandle h;
  h.set_cstr(text);
  return h;
}

StringHandle StringHandle::from_pstr(const uint8_t* text) {
  StringHandle h;
  h.set_pstr(text);
  return h;
}

StringHandle StringHandle::from_int(int32_t v) {
  char buf[16];
  // The longest value, -2147483648, takes 11 characters, so the buffer suffices. to_chars writes
  // no NUL, hence the length from r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return from_bytes(buf, static_cast<int32_t>(r.ptr - buf));
}

void StringHandle::release() {
  StringRecord* old = rec_;
  rec_ = nullptr;
  string_unlock(old);
}

// The handle keeps its own reference; the one added here is the caller's to unlock.
StringRecord* StringHandle::detach() const {
  string_lock(rec_);
  return rec_;
}

void StringHandle::set_bytes(const void* bytes, int32_t count) {
  StringRecord* fresh = build(bytes, count);  // before the old record goes
  StringRecord* old = rec_;
  rec_ = fresh;
  string_unlock(old);
}

void StringHandle::set_cstr(const char* text) {
  if (!text) return release();
  size_t n = std::strlen(text);
  // Checked before narrowing to int32_t, and with room for the two extra bytes of capacity.
  if (n > static_cast<size_t>(INT32_MAX - 2)) mem::fail_out_of_memory(static_cast<int64_t>(n) + 2);
  set_bytes(text, static_cast<int32_t>(n));
}

void StringHandle::set_pstr(const uint8_t* text) {
  if (!text) return release();
  // The first byte is the count, so at most 255 bytes are copied.
  set_bytes(text + 1, text[0]);
}

const char* StringHandle::c_view() const {
  return rec_ ? rec_->text() : reinterpret_cast<const char*>(kEmptyCText);
}

// For text longer than 255 bytes the length byte reads 255, so this view shows only the beginning.
const uint8_t* StringHandle::p_view() const { return rec_ ? rec_->chars : kEmptyPText; }

uint8_t* StringHandle::writable_byte(int32_t index) {
  if (!rec_ || index < 0 || index >= rec_->length) return nullptr;
  // A literal is copied even at count 1, because its capacity equals its length. The acquire load
  // pairs with the release in string_unlock, so another holder's earlier accesses are finished
  // before writing starts.
  if (__atomic_load_n(&rec_->refcount, __ATOMIC_ACQUIRE) != 1 || !string_is_runtime(rec_)) {
    set_bytes(rec_->chars + 1, rec_->length);
  }
  // rec_ is read again here because set_bytes may have replaced it.
  return rec_->chars + 1 + index;
}

StringHandle StringHandle::left(int32_t n) const {
  if (n >= length()) return *this;
  if (n <= 0) return {};
  // Both tests have passed, so 0 < n < length and rec_ cannot be null.
  return from_bytes(rec_->chars + 1, n);
}

StringHandle StringHandle::tail(int32_t k) const {
  if (k >= length()) return {};
  if (k <= 0) return *this;
  return from_bytes(rec_->chars + 1 + k, rec_->length - k);
}

StringHandle StringHandle::middle(int32_t k, int32_t n) const {
  if (k < 0) k = 0;
  if (k >= length() || n <= 0) return {};
  // Comparing n with what remains avoids k + n, which could overflow. For "hello", k = 1 and n =
  // 10 leave avail = 4 and give "ello".
  const int32_t avail = rec_->length - k;
  if (k == 0 && n >= avail) return *this;
  return from_bytes(rec_->chars + 1 + k, n < avail ? n : avail);
}

StringHandle StringHandle::right(int32_t n) const {
  if (n >= length()) return *this;
  if (n <= 0) return {};
  return from_bytes(rec_->chars + 1 + (rec_->length - n), n);
}

StringHandle StringHandle::concatenate(const StringHandle& a, const StringHandle& b) {
  // string_concat returns a reference for the caller even when it shares an input, so no further
  // lock is needed.
  return take(string_concat(a.rec_, b.rec_));
}

StringHandle StringHandle::append_byte(uint8_t c) const {
  const int32_t n = length();
  // The new record needs n + 1 text bytes plus 2, so n + 3 must fit in 32 bits.
  if (n > INT32_MAX - 3) mem::fail_out_of_memory(static_cast<int64_t>(n) + 3);
  StringRecord* s = string_new(n + 1);
  if (n) std::memcpy(s->chars + 1, rec_->chars + 1, static_cast<size_t>(n));
  // Text starts at chars[1]: appending to "ab" writes chars[3], before the NUL string_new put in
  // chars[4].
  s->chars[1 + n] = c;
  return take(s);
}

int StringHandle::compare_name(std::string_view other) const { return name_compare(view(), other); }

}  // namespace zq
