// Shared pieces of the values tests: raises that come back as C++
// exceptions, and small helpers for string records.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/raise.h"
#include "values/string_handle.h"

namespace zq::testing {

struct Raised {
  BuiltinException kind;
};

[[noreturn]] inline void throwing_raise(BuiltinException kind) { throw Raised{kind}; }

// Installs the throwing raise for every test of the binary.
class RaiseEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { set_builtin_raise(throwing_raise); }
};

inline BuiltinException raised_kind(const std::function<void()>& f) {
  try {
    f();
  } catch (const Raised& r) {
    return r.kind;
  }
  return BuiltinException::End;  // stands for "nothing raised"
}
#define EXPECT_OUT_OF_BOUNDS(stmt) \
  EXPECT_EQ(::zq::testing::raised_kind([&] { stmt; }), ::zq::BuiltinException::OutOfBounds) << #stmt
#define EXPECT_TYPE_MISMATCH(stmt) \
  EXPECT_EQ(::zq::testing::raised_kind([&] { stmt; }), ::zq::BuiltinException::TypeMismatch) << #stmt

inline StringRecord* new_string(const std::string& s) {
  return StringHandle::from(s).detach();
}
inline std::string text_of(StringRecord* s) { return s ? std::string(s->text(), static_cast<size_t>(s->length)) : ""; }
// The text of a result that carries a reference for the caller, which is dropped.
inline std::string take_text(StringRecord* s) {
  std::string t = text_of(s);
  string_unlock(s);
  return t;
}

}  // namespace zq::testing
