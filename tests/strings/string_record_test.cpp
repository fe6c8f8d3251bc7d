// String records and the string handle: building, the length byte, views,
// sharing, copy on write, literal records, self-assignment and counts.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/memory/alloc_guard.h"
#include "tests/strings/literal_fixture.h"
#include "values/string_handle.h"

namespace zq {
namespace {

using testing::AllocGuard;
using testing::LiteralString;

TEST(StringRecord, EmptyResultsAreNullNeverARecordOfLengthZero) {
  AllocGuard guard;
  EXPECT_TRUE(StringHandle::from_bytes("abc", 0).empty());
  EXPECT_TRUE(StringHandle::from_bytes("abc", -1).empty());
  EXPECT_TRUE(StringHandle::from_cstr(nullptr).empty());
  EXPECT_TRUE(StringHandle::from_cstr("").empty());
  EXPECT_TRUE(StringHandle::from_pstr(nullptr).empty());
  // The leading count decides, so the 'x' behind a count of 0 is not read as text.
  const uint8_t zero_p[] = {0, 'x'};
  EXPECT_TRUE(StringHandle::from_pstr(zero_p).empty());
  StringHandle h = StringHandle::from("abc");
  // Setting no bytes drops the record the handle held and leaves it null, so a test against null
  // is enough to recognise an empty string.
  h.set_bytes("x", 0);
  EXPECT_EQ(h.get(), nullptr);
}

TEST(StringRecord, BuiltRecordsHaveLengthByteTextNulAndCapacityLengthPlusTwo) {
  AllocGuard guard;
  struct Case { int32_t length; uint8_t length_byte; };
  // The lengths lie on both sides of the point where the length byte stops growing. Cut to eight
  // bits, 256 would be stored as 0 and make the length-prefixed view look empty.
  for (Case c : {Case{1, 1}, Case{254, 254}, Case{255, 255}, Case{256, 255}, Case{300, 255}}) {
    SCOPED_TRACE(c.length);
    std::string text(static_cast<size_t>(c.length), 'q');
    // A distinct first byte shows up a view that starts one byte too late.
    text[0] = 'a';
    StringHandle h = StringHandle::from(text);
    StringRecord* r = h.get();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->refcount, 1);
    EXPECT_EQ(r->length, c.length);
    EXPECT_EQ(r->capacity, c.length + 2);
    EXPECT_EQ(r->chars[0], c.length_byte);
    EXPECT_EQ(r->chars[1 + c.length], 0);
    EXPECT_EQ(h.view(), text);
    EXPECT_EQ(std::strlen(h.c_view()), static_cast<size_t>(c.length)) << "the character view shows everything";
    EXPECT_EQ(h.p_view()[0], c.length_byte) << "the length-prefixed view shows at most 255 bytes";
  }
}

TEST(StringRecord, ViewsOfTheEmptyStringAndOfEmbeddedNuls) {
  AllocGuard guard;
  StringHandle none;
  // A null handle still gives readable views, a lone NUL and a zero length byte, so callers need
  // not test for null first.
  EXPECT_STREQ(none.c_view(), "");
  EXPECT_EQ(none.p_view()[0], 0);
  EXPECT_EQ(none.length(), 0);
  // The explicit size is needed because a string_view made from a plain literal would end at the
  // embedded NUL.
  StringHandle nul = StringHandle::from(std::string_view("ab\0cd", 5));
  EXPECT_EQ(nul.length(), 5);
  EXPECT_STREQ(nul.c_view(), "ab");  // the character view ends at the first NUL
  EXPECT_EQ(nul.view(), std::string_view("ab\0cd", 5));
  const uint8_t pstr[] = {3, 'x', 'y', 'z', '!'};
  EXPECT_EQ(StringHandle::from_pstr(pstr).view(), "xyz");
}

TEST(StringRecord, FromIntIsDecimalText) {
  AllocGuard guard;
  // INT32_MIN has no positive counterpart in 32 bits, so a conversion that negated the value
  // before taking its digits would overflow.
  for (auto [v, text] : {std::pair{0, "0"}, {-5, "-5"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}}) {
    EXPECT_EQ(StringHandle::from_int(v).view(), text);
  }
}

// The part operations on "abcdef": results equal to the whole share the
// record, empty results are null.
TEST(StringHandle, PartsShareWholeResultsAndGiveNullForEmptyOnes) {
  AllocGuard guard;
  StringHandle s = StringHandle::from("abcdef");
  enum Op { Left, Tail, Middle, Right };
  // Offsets count from 0 here, so Middle with 2, 2 gives "cd". The shared flag tells whether the
  // result must be the very record of s, not merely equal text.
  struct Case { Op op; int32_t a, b; const char* want; bool shared; };
  const Case cases[] = {
      {Left, 6, 0, "abcdef", true},  {Left, 100, 0, "abcdef", true}, {Left, 2, 0, "ab", false},
      {Left, 0, 0, "", false},       {Left, -1, 0, "", false},
      {Tail, 0, 0, "abcdef", true},  {Tail, 2, 0, "cdef", false},    {Tail, 5, 0, "f", false},
      {Tail, 6, 0, "", false},       {Tail, 100, 0, "", false},
      {Middle, 0, 6, "abcdef", true}, {Middle, 0, 100, "abcdef", true}, {Middle, 2, 2, "cd", false},
      {Middle, 2, 100, "cdef", false}, {Middle, 6, 1, "", false},    {Middle, 1, 0, "", false},
      {Middle, 1, -3, "", false},
      {Right, 6, 0, "abcdef", true}, {Right, 7, 0, "abcdef", true},  {Right, 2, 0, "ef", false},
      {Right, 0, 0, "", false},      {Right, -2, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "op " << c.op << " (" << c.a << ", " << c.b << ")");
    StringHandle r = c.op == Left ? s.left(c.a) : c.op == Tail ? s.tail(c.a) : c.op == Middle ? s.middle(c.a, c.b) : s.right(c.a);
    EXPECT_EQ(r.view(), c.want);
    EXPECT_EQ(r.get() == s.get(), c.shared);
    // The view of a zero-length record would also equal "", so the pointer is checked separately.
    if (!*c.want) EXPECT_EQ(r.get(), nullptr);
  }
  // Each r gave its reference back at the end of its pass, so the shared results leave only the
  // one held by s.
  EXPECT_EQ(s.get()->refcount, 1);
  StringHandle none;
  EXPECT_TRUE(none.left(3).empty());
  EXPECT_TRUE(none.middle(0, 3).empty());
  EXPECT_TRUE(none.right(3).empty());
}

TEST(StringHandle, ConcatenationSharesWhenOneSideIsEmpty) {
  AllocGuard guard;
  StringHandle abc = StringHandle::from("abc");
  StringHandle none;
  StringHandle r1 = StringHandle::concatenate(none, abc);
  EXPECT_EQ(r1.get(), abc.get());
  EXPECT_EQ(abc.get()->refcount, 2);
  StringHandle r2 = StringHandle::concatenate(abc, none);
  EXPECT_EQ(r2.get(), abc.get());
  EXPECT_TRUE(StringHandle::concatenate(none, none).empty());
  // Lengths are added, not measured up to a NUL: 3 + 3 gives 6 bytes with the NUL kept inside.
  StringHandle r3 = StringHandle::concatenate(abc, StringHandle::from(std::string_view("d\0e", 3)));
  EXPECT_EQ(r3.view(), std::string_view("abcd\0e", 6));
  StringHandle long_one = StringHandle::concatenate(StringHandle::from(std::string(200, 'x')), StringHandle::from(std::string(100, 'y')));
  EXPECT_EQ(long_one.length(), 300);
  // Each part fits the length byte, but their sum of 300 doesn't, so the byte must be set from the
  // joined length.
  EXPECT_EQ(long_one.p_view()[0], 255);
  // A zero byte is content: the result is a string of length 1, not the empty string.
  EXPECT_EQ(none.append_byte(0).view(), std::string_view("\0", 1));
  EXPECT_EQ(abc.append_byte('!').view(), "abc!");
}

TEST(StringHandle, WritableByteCopiesASharedRecordAndLeavesTheOtherHolderAlone) {
  AllocGuard guard;
  StringHandle a = StringHandle::from("hello");
  StringRecord* unique = a.get();
  *a.writable_byte(0) = 'j';
  EXPECT_EQ(a.get(), unique) << "a record held once is written in place";
  // The copy shares the record and raises its count to 2. The write through b therefore has to
  // move b to a record of its own first, which brings a back to a count of 1.
  StringHandle b = a;
  *b.writable_byte(4) = 'y';
  EXPECT_NE(b.get(), a.get());
  EXPECT_EQ(a.view(), "jello");
  EXPECT_EQ(b.view(), "jelly");
  EXPECT_EQ(a.get()->refcount, 1);
  // Valid indexes run from 0 to length - 1. Index 5 is the closing NUL of "jelly", which must not
  // be overwritten.
  EXPECT_EQ(b.writable_byte(5), nullptr);
  EXPECT_EQ(b.writable_byte(-1), nullptr);
  StringHandle none;
  EXPECT_EQ(none.writable_byte(0), nullptr);
}

TEST(StringHandle, SelfAssignmentAndSettingFromOwnBytesKeepTheText) {
  AllocGuard guard;
  StringHandle h = StringHandle::from("abcdef");
  StringHandle& alias = h;
  // The record is held once, so an assignment that released the old value before locking the new
  // one would free the text it is about to keep.
  h = alias;
  EXPECT_EQ(h.view(), "abcdef");
  EXPECT_EQ(h.get()->refcount, 1);
  h = std::move(alias);
  EXPECT_EQ(h.view(), "abcdef");
  // The source points into the handle's own record, so its bytes must be copied before that record
  // is released. Starting at offset 2, three bytes of "abcdef" are "cde".
  h.set_bytes(h.c_view() + 2, 3);  // from the record about to be replaced
  EXPECT_EQ(h.view(), "cde");
  h.set_cstr(h.c_view() + 1);
  EXPECT_EQ(h.view(), "de");
  h.set_pstr(h.p_view());
  EXPECT_EQ(h.view(), "de");
}

TEST(StringHandle, AdoptTakeAndDetachCountReferences) {
  AllocGuard guard;
  // detach adds a reference for the caller while the handle keeps its own. The temporary handle
  // then gives its one up, which leaves a count of 1.
  StringRecord* r = StringHandle::from("xyz").detach();  // the caller now owns one
  EXPECT_EQ(r->refcount, 1);
  {
    // adopt adds a reference, so the caller keeps its own: 1 becomes 2 here, 3 after detach, 2
    // after the unlock and 1 when the block ends.
    StringHandle borrowed = StringHandle::adopt(r);
    EXPECT_EQ(r->refcount, 2);
    StringRecord* result = borrowed.detach();
    EXPECT_EQ(r->refcount, 3);
    string_unlock(result);
  }
  EXPECT_EQ(r->refcount, 1);
  // take adds nothing. It takes over the caller's reference, so r must not be unlocked separately
  // afterwards.
  StringHandle owner = StringHandle::take(r);
  EXPECT_EQ(r->refcount, 1);
  string_lock(nullptr);
  string_unlock(nullptr);
}

TEST(StringHandle, LiteralRecordsAreSharedAndNeverFreed) {
  AllocGuard guard;
  LiteralString lit("literal");
  {
    StringHandle h = StringHandle::adopt(lit.get());
    StringHandle whole = h.left(100);
    EXPECT_EQ(whole.get(), lit.get());
    // One reference belongs to the program image, one to h and one to whole. The image's reference
    // keeps the count above 1 while a handle holds the literal, so a write through the handle has
    // to copy.
    EXPECT_EQ(lit.get()->refcount, 3);
    *whole.writable_byte(0) = 'L';  // copies: a literal is never written
    EXPECT_NE(whole.get(), lit.get());
    EXPECT_EQ(whole.view(), "Literal");
  }
  EXPECT_EQ(lit.get()->refcount, 1);
  EXPECT_EQ(lit.text(), "literal");
  // An excess release (a faulty caller) brings the count to 0 but must not
  // hand the program image's bytes to the allocator.
  const std::vector<uint8_t> before = lit.bytes();
  string_unlock(lit.get());
  EXPECT_EQ(lit.get()->refcount, 0);
  EXPECT_EQ(lit.bytes(), before);
  // The record must still point at its own bytes, not merely at equal ones.
  EXPECT_EQ(lit.get()->chars, lit.bytes().data());
}

TEST(StringHandle, CountsStayExactWhenThreadsShareALiteral) {
  LiteralString lit("shared");
  StringHandle runtime = StringHandle::from("runtime");
  // Each pass raises and lowers both counts, one by direct calls and one through a handle's copy
  // and destruction. A count changed without an atomic step would lose updates between the threads
  // and end away from 1.
  auto worker = [&] {
    for (int i = 0; i < 100000; ++i) {
      string_lock(lit.get());
      StringHandle copy = runtime;
      string_unlock(lit.get());
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(worker);
  // The counts may be read only after the joins, when no worker can still change them.
  for (auto& t : threads) t.join();
  EXPECT_EQ(lit.get()->refcount, 1);
  EXPECT_EQ(runtime.get()->refcount, 1);
}

TEST(StringHandle, NameComparisonFoldsAndExactComparisonDoesNot) {
  StringHandle abc = StringHandle::from("abc");
  EXPECT_EQ(abc.compare_name("ABC"), 0);
  EXPECT_LT(abc.compare_name("abd"), 0);
  EXPECT_GT(abc.compare_name("ab"), 0);
  // Folding reaches beyond the ASCII letters: the bytes 8A and 80 count as the same in a name.
  EXPECT_TRUE(StringHandle::from("\x8A").equals_name("\x80"));
  EXPECT_EQ(abc.compare_name(StringHandle::from("AbC")), 0);
  EXPECT_GT(compare_exact("abc", "ABC"), 0);
  // As signed characters 0x80 would be -128 and sort before 'a'. As unsigned bytes, 128 comes
  // after 97.
  EXPECT_GT(compare_exact("\x80", "a"), 0) << "bytes compare as unsigned";
  // A null pointer compares as the empty string: below "a" and equal to "".
  EXPECT_LT(compare_exact(nullptr, "a"), 0);
  EXPECT_EQ(compare_exact(nullptr, ""), 0);
}

}  // namespace
}  // namespace zq
