// Packed integers and texts: decoding, bounds, and the writer's round trip.
#include <vector>

#include <gtest/gtest.h>

#include "values/packed.h"

namespace zq {
namespace {

// Pins down the packed integer and text format from both sides. Fixed bytes go through
// PackedReader to fix values, bounds and the lasting failed state, then PackedWriter's output is
// measured and read back. Reads move one position forward, so their order must match the order of
// the data, and at_end shows that nothing was left over.
TEST(Packed, DecodesOneToFiveByteIntegers) {
  struct Case { std::vector<uint8_t> bytes; int32_t want; };
  const Case cases[] = {
      {{0x12}, 18}, {{0x20}, 32}, {{0x41}, -1}, {{0x00}, 0}, {{0x40}, 0}, {{0x3F}, 63}, {{0x7F}, -63},
      {{0x80, 0x01}, 64}, {{0xC0, 0x01}, -64}, {{0xBF, 0x7F}, 8191},
      {{0xBF, 0xFF, 0xFF, 0xFF, 0x0F}, INT32_MAX},
      {{0x80, 0x80, 0x80, 0x80, 0x10}, INT32_MIN},   // 0x80000000 unsigned
      {{0xC0, 0x80, 0x80, 0x80, 0x10}, INT32_MIN},   // ... and with the sign: not negated
      {{0xC1, 0x80, 0x80, 0x80, 0x10}, INT32_MAX},   // -(0x80000001) in 32 bits
      {{0x80, 0x80, 0x80, 0x80, 0x7F}, static_cast<int32_t>(0xF8000000u)},  // bits past 31 dropped
  };
  for (const Case& c : cases) {
    PackedReader r(c.bytes.data(), c.bytes.size());
    std::optional<int32_t> v = r.read_int();
    ASSERT_TRUE(v.has_value()) << c.want;
    EXPECT_EQ(*v, c.want);
    EXPECT_TRUE(r.at_end()) << c.want;
  }
}

TEST(Packed, RunningPastTheEndIsAnErrorAndStaysOne) {
  const std::vector<std::vector<uint8_t>> truncated = {
      {}, {0x80}, {0xBF, 0xFF, 0xFF, 0xFF}, {0x05, 'a', 'b'}, {0x85}};
  for (const auto& bytes : truncated) {
    PackedReader r(bytes.data(), bytes.size());
    // The three-byte row is the one text: it announces five bytes and has two. The other rows are
    // integers that end too early.
    const bool is_text = bytes.size() == 3;
    EXPECT_FALSE(is_text ? r.read_text().has_value() : r.read_int().has_value()) << bytes.size();
    EXPECT_TRUE(r.failed());
    EXPECT_FALSE(r.read_byte().has_value()) << "a failed reader stays failed";
  }
  const uint8_t two[] = {0x01, 0x02};
  PackedReader r(two, sizeof two);
  // Skipping too far fails the reader as a whole, so the next read fails although two bytes are
  // there.
  EXPECT_FALSE(r.skip(3));
  EXPECT_FALSE(r.read_int().has_value());
}

TEST(Packed, TextsWithNonPositiveLengthsAreEmptyAndTakeNoBytes) {
  // In reading order: length 0, length -1, length 3 with abc, length 2 with d and a NUL, then the
  // integer -63. A negative length that consumed bytes would shift all that follows.
  const uint8_t bytes[] = {0x00, 0x41, 0x03, 'a', 'b', 'c', 0x02, 'd', 0x00, 0x7F};
  PackedReader r(bytes, sizeof bytes);
  EXPECT_EQ(r.read_text(), std::string_view());
  EXPECT_EQ(r.read_text(), std::string_view());  // -1
  EXPECT_EQ(r.read_text(), "abc");
  EXPECT_EQ(r.read_text(), std::string_view("d\0", 2));
  EXPECT_EQ(r.read_int(), -63);
  EXPECT_TRUE(r.at_end());
  EXPECT_FALSE(r.failed());
}

TEST(Packed, WriterRoundTripsWithTheShortestEncoding) {
  struct Case { int32_t v; size_t bytes; };
  // The pairs sit on the size limits: one byte carries 6 bits of magnitude, and further bytes add
  // 7, giving 63, 8191, 1048575 and 134217727 as the largest values for one to four bytes.
  const Case cases[] = {{0, 1},       {63, 1},         {-63, 1},        {64, 2},        {-64, 2},
                        {8191, 2},    {8192, 3},       {1048575, 3},    {1048576, 4},   {134217727, 4},
                        {134217728, 5}, {INT32_MAX, 5}, {INT32_MIN, 5}, {-INT32_MAX, 5}};
  for (const Case& c : cases) {
    PackedWriter w;
    w.write_int(c.v);
    EXPECT_EQ(w.bytes().size(), c.bytes) << c.v;
    PackedReader r(w.bytes().data(), w.bytes().size());
    EXPECT_EQ(r.read_int(), c.v);
    EXPECT_TRUE(r.at_end());
  }
  PackedWriter w;
  w.write_text("window");
  // An empty text still writes its length, or the 7 after it would be read as one.
  w.write_text("");
  w.write_byte(7);
  PackedReader r(w.bytes().data(), w.bytes().size());
  EXPECT_EQ(r.read_text(), "window");
  EXPECT_EQ(r.read_text(), "");
  EXPECT_EQ(r.read_byte(), 7);
  EXPECT_TRUE(r.at_end());
}

}  // namespace
}  // namespace zq
