// The string entry routines called as compiled code calls them: through the
// runtime entry table's stubs and the common thunk.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/abi/boundary.h"
#include "loader/entry_table.h"
#include "tests/memory/alloc_guard.h"
#include "tests/strings/literal_fixture.h"
#include "values/string_handle.h"

namespace zq {
namespace {

using abi::word;
using testing::AllocGuard;
using testing::LiteralString;

// Calls the string routines by name with 32-bit words, as compiled code does, and checks the
// returned word and the reference counts. The helper finds the entry in the table and passes its
// address and the arguments through the common thunk; the casts turn result words back into
// pointers. Records made here must be released through the entries or a handle, while literals
// must end with the count of 1 they began with.
uint32_t call(const char* name, std::initializer_list<uint32_t> args) {
  const void* code = find_entry_linear(name);
  EXPECT_NE(code, nullptr) << name;
  return abi::call_compiled(code, args);
}
StringRecord* as_string(uint32_t w) { return reinterpret_cast<StringRecord*>(static_cast<uintptr_t>(w)); }
const char* as_text(uint32_t w) { return reinterpret_cast<const char*>(static_cast<uintptr_t>(w)); }

TEST(StringEntries, AddStringSharesAnOperandWhenTheOtherIsEmpty) {
  AllocGuard guard;
  LiteralString abc("abc");
  StringRecord* r = as_string(call("RuntimeAddString", {0, word(abc.get())}));
  EXPECT_EQ(r, abc.get());
  // One reference is the literal's own and one belongs to the result, which the caller must
  // unlock.
  EXPECT_EQ(abc.get()->refcount, 2);
  call("RuntimeUnlockString", {word(r)});
  EXPECT_EQ(abc.get()->refcount, 1) << "back to the image's own reference, never freed";

  r = as_string(call("runtimeaddstring", {word(abc.get()), 0}));  // names bind without regard to case
  EXPECT_EQ(r, abc.get());
  call("RuntimeUnlockString", {word(r)});
  // Two empty operands give the null word: an empty string needs no record.
  EXPECT_EQ(call("RuntimeAddString", {0, 0}), 0u);

  LiteralString def("def");
  r = as_string(call("RuntimeAddString", {word(abc.get()), word(def.get())}));
  EXPECT_EQ(r->refcount, 1);
  // take consumes the result's single reference, so r must not be used after this line.
  EXPECT_EQ(StringHandle::take(r).view(), "abcdef");
  EXPECT_EQ(abc.get()->refcount, 1);
  EXPECT_EQ(def.get()->refcount, 1);
}

TEST(StringEntries, LockAndUnlockCountAndIgnoreNull) {
  AllocGuard guard;
  // detach leaves the test holding the one reference as a raw pointer; the two locks raise it to
  // 3, and three unlocks are needed to free the record.
  StringRecord* r = StringHandle::from("abc").detach();
  call("RuntimeLockString", {word(r)});
  call("VELTLockString", {word(r)});
  EXPECT_EQ(r->refcount, 3);
  call("VELTUnlockString", {word(r)});
  call("RuntimeUnlockString", {word(r)});
  call("RuntimeUnlockString", {word(r)});  // frees: the guard sees the blocks back
  call("RuntimeLockString", {0});
  call("RuntimeUnlockString", {0});
}

TEST(StringEntries, StringCompareIsCaseInsensitiveWithEmptyFirst) {
  AllocGuard guard;
  struct Case { std::string a, b; int32_t want; };
  const Case cases[] = {
      {"abc", "ABC", 0}, {"", "a", -1}, {"a", "", 1}, {"", "", 0}, {"b", "a", 1}, {"a", "B", -1},
      {std::string("a\0b", 3), std::string("a\0c", 3), -1},  // NUL bytes take part
      {"ab", "abc", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    StringHandle a = StringHandle::from(c.a), b = StringHandle::from(c.b);
    // The result comes back as an unsigned word, so -1 arrives as FFFFFFFF and needs the signed
    // cast. The handles keep both records alive during the call.
    EXPECT_EQ(static_cast<int32_t>(call("RuntimeStringCompare", {word(a.get()), word(b.get())})), c.want);
  }
}

TEST(StringEntries, FieldAccessorsKeepOneReferenceInTheField) {
  AllocGuard guard;
  alignas(4) uint8_t object[32] = {};  // 24-byte header, a string field at 24
  auto* obj = reinterpret_cast<Object*>(object);
  // Reads the field's bytes by copy, since the object is a plain byte array and not a declared
  // structure.
  auto field = [&] { StringRecord* f; std::memcpy(&f, object + 24, sizeof f); return f; };

  StringRecord* v = StringHandle::from("value").detach();
  call("stringSetter", {word(obj), 24, word(v)});
  EXPECT_EQ(field(), v);
  EXPECT_EQ(v->refcount, 2);
  string_unlock(v);  // the caller's temporary goes; the field keeps it alive

  // The new value must be locked before the old one is released. Here they are the same record
  // with a count of 1, so releasing first would free it before it was stored again.
  call("stringSetter", {word(obj), 24, word(field())});  // the field's only holder stores itself
  EXPECT_EQ(field(), v);
  EXPECT_EQ(v->refcount, 1);
  // adopt takes a reference of its own and gives it back, leaving the field's reference alone;
  // take here would free the record that the field still points to.
  EXPECT_EQ(StringHandle::adopt(v).view(), "value");

  StringRecord* got = as_string(call("stringGetter", {word(obj), 24}));
  EXPECT_EQ(got, v);
  // The getter hands out a reference of its own, so the caller can outlive a change of the field
  // and has to unlock the result.
  EXPECT_EQ(v->refcount, 2);
  string_unlock(got);

  LiteralString lit("lit");
  call("stringSetter", {word(obj), 24, word(lit.get())});  // releases "value": freed
  EXPECT_EQ(lit.get()->refcount, 2);
  call("stringSetter", {word(obj), 24, 0});
  EXPECT_EQ(field(), nullptr);
  EXPECT_EQ(lit.get()->refcount, 1);

  EXPECT_EQ(call("stringGetter", {0, 24}), 0u) << "a nil object reads as empty";
  // With no object there is nowhere to store, so the setter must not take a reference either.
  call("stringSetter", {0, 24, word(lit.get())});
  EXPECT_EQ(lit.get()->refcount, 1);
}

TEST(StringEntries, ViewsPointIntoTheRecordOrAtStaticEmptyText) {
  AllocGuard guard;
  // 300 characters exceed what a length byte can hold: the Pascal view shows 255, while the C view
  // starts at the text itself.
  StringHandle s = StringHandle::from(std::string(300, 'z'));
  for (const char* name : {"StringToCString", "StringGetCString"}) {
    // Comparing addresses, not contents, shows that no copy is made. The view is valid just as
    // long as the record lives.
    EXPECT_EQ(as_text(call(name, {word(s.get())})), s.get()->text()) << name;
    EXPECT_STREQ(as_text(call(name, {0})), "") << name;
  }
  for (const char* name : {"StringToPString", "StringGetPString"}) {
    const auto* p = reinterpret_cast<const uint8_t*>(as_text(call(name, {word(s.get())})));
    EXPECT_EQ(p, s.get()->chars) << name;
    EXPECT_EQ(p[0], 255) << name;
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(as_text(call(name, {0})))[0], 0) << name;
  }
  // The views took no reference, so callers have nothing to release.
  EXPECT_EQ(s.get()->refcount, 1);
}

TEST(StringEntries, OSTypeIsTheFirstFourBytesPaddedWithSpaces) {
  AllocGuard guard;
  struct Case { const char* text; const char bytes[5]; };
  const Case cases[] = {{"ab", "ab  "}, {"abcdef", "abcd"}, {"abcd", "abcd"}, {"", "????"}, {"x", "x   "}};
  for (const Case& c : cases) {
    StringHandle s = StringHandle::from(c.text);
    uint32_t code = call("StringToOSType", {word(s.get())});
    // Compares the bytes as they lie in memory, so the first character must be at the lowest
    // address of the code.
    EXPECT_EQ(std::memcmp(&code, c.bytes, 4), 0) << c.text;
  }
}

TEST(StringEntries, BuildStringCopiesBytesForPlugins) {
  AllocGuard guard;
  char bytes[] = "plug\0in";
  StringRecord* r = as_string(call("VELTBuildString", {word(bytes), 7}));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->refcount, 1);
  // Changing the source after the call shows that the record has its own copy of the bytes.
  bytes[0] = 'X';
  // The explicit length keeps the NUL inside the text; reading up to a NUL would stop after plug.
  EXPECT_EQ(StringHandle::take(r).view(), std::string_view("plug\0in", 7));
  EXPECT_EQ(call("VELTBuildString", {word(bytes), 0}), 0u);
  EXPECT_EQ(call("VELTBuildString", {word(bytes), static_cast<uint32_t>(-3)}), 0u);
  EXPECT_EQ(call("VELTBuildString", {0, 5}), 0u) << "no bytes to copy from";
}

}  // namespace
}  // namespace zq
