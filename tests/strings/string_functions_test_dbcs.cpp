// The double-byte forms of the string entry routines on a system whose code
// page has lead bytes: this program switches the Win32 layer to code page
// 932 before anything builds the character tables.
#include <gtest/gtest.h>

#include <string>

#include "entry_decls.h"
#include "platform/codepage.h"
#include "values/char_tables.h"
#include "tests/memory/alloc_guard.h"
#include "values/string_handle.h"

namespace {

using zq::StringHandle;
using zq::StringRecord;

const bool kCodePage932 = platform::set_ansi_code_page(932);

StringHandle str(std::string_view t) { return StringHandle::from(t); }
std::string take(StringRecord* s) { return std::string(StringHandle::take(s).view()); }

// 'a', hiragana A (82 A0), 'b'; and katakana A (83 41) whose trail byte is 'A'.
const std::string kMixed = "a\x82\xA0" "b";
const std::string kTrailA = "\x83" "A";

TEST(StringDbcsEntries, TheSystemHasLeadBytes) {
  ASSERT_TRUE(kCodePage932);
  EXPECT_TRUE(zq::system_char_tables().dbcs());
}

TEST(StringDbcsEntries, CountsAndPartsByCharacters) {
  const zq::testing::AllocGuard guard;
  const StringHandle s = str(kMixed);
  using namespace zq::entry;
  EXPECT_EQ(StringDBCSLen(s.get()), 3);
  EXPECT_EQ(StringLen(s.get()), 4);
  EXPECT_EQ(take(StringDBCSLeft(s.get(), 2)), "a\x82\xA0");
  EXPECT_EQ(take(StringDBCSRight(s.get(), 2)), "\x82\xA0" "b");
  EXPECT_EQ(take(StringDBCSMid3(s.get(), 2, 1)), "\x82\xA0");
  EXPECT_EQ(take(StringDBCSMid2(s.get(), 3)), "b");
  EXPECT_EQ(take(StringDBCSMid3(s.get(), 2, INT32_MAX)), "\x82\xA0" "b");
  EXPECT_EQ(take(StringDBCSMid3(s.get(), INT32_MAX, INT32_MAX)), "");
  EXPECT_EQ(StringDBCSAsc(StringHandle::from("\x82\xA0").get()), 0x82A0);
  EXPECT_EQ(StringDBCSAsc(s.get()), 'a');
  StringRecord* whole = StringDBCSRight(s.get(), 3);
  EXPECT_EQ(whole, s.get());
  EXPECT_EQ(s.get()->refcount, 2);
  zq::string_unlock(whole);
}

TEST(StringDbcsEntries, SearchesStartOnlyOnCharacterBoundaries) {
  const zq::testing::AllocGuard guard;
  using namespace zq::entry;
  const StringHandle s = str(kTrailA + "xa"), a = str("A"), dash = str("-");
  EXPECT_EQ(StringInStr(1, s.get(), a.get()), 2);  // the plain form matches the trail byte
  EXPECT_EQ(StringDBCSInStr(1, s.get(), a.get()), 3);
  EXPECT_EQ(StringDBCSInStr(3, s.get(), a.get()), 3);
  EXPECT_EQ(take(StringReplaceAll(s.get(), a.get(), dash.get())), kTrailA + "x-");
  EXPECT_EQ(StringCountFields(s.get(), a.get()), 2);
  EXPECT_EQ(take(StringNthField(s.get(), a.get(), 1)), kTrailA + "x");
}

TEST(StringDbcsEntries, CaseAndTrimWalkCharacters) {
  const zq::testing::AllocGuard guard;
  using namespace zq::entry;
  // Upper-casing leaves the trail byte 'a' of 82 61 alone; the walk of
  // TitleCase stops at a lead byte in the last position.
  EXPECT_EQ(take(StringUCase(str("x\x82" "a").get())), "X\x82" "a");
  EXPECT_EQ(take(StringTitleCase(str("ab \x82\x81" "C x\x82").get())), "Ab \x82\x81" "c X\x82");
  // The ideographic space 81 40 is white space; 81 20 is one character that is not.
  EXPECT_EQ(take(runTrim(str("\x81\x40 a\x81\x40").get())), "a");
  EXPECT_EQ(take(runRTrim(str("a\x81\x20").get())), "a\x81\x20");
  EXPECT_EQ(take(runLTrim(str(" \x81\x40").get())), "");
}

}  // namespace
