// Reading window descriptions: conversions, placement and damaged streams.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "ui/window_description.h"
#include "values/packed.h"

namespace zq::ui {
namespace {

// Checks how window descriptions become values: first the text, frame and placement helpers, then
// the stream reader. sample_stream writes one valid description with PackedWriter, and three tests
// share it: one reads it back field by field, one cuts it at each length, and one puts a length in
// front of it. The forged-count test builds its own short streams instead. A refused stream must
// give ok false, and where the reason is checked it must name the part that failed.
TEST(DescriptionValues, DigitsParseAndBoolean) {
  // Characters that are not digits are skipped, so "1,024" gives 1024. A minus counts at the front
  // but not after a digit: "1-2" gives 12. Overflow wraps at 32 bits, so 4294967297 (2^32 + 1)
  // gives 1.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"12ab3", 123}, {"-2147483648", INT_MIN}, {"1,024", 1024}, {"abc", 0}, {"-", 0},
               {"", 0},        {"16777215", 16777215}, {"4294967297", 1}, {"-12", -12}, {"1-2", 12}};
  for (const auto& c : cases) EXPECT_EQ(digits_parse(c.text), c.value) << c.text;
  EXPECT_TRUE(boolean_text("true"));
  EXPECT_TRUE(boolean_text("TRUE"));
  EXPECT_FALSE(boolean_text("1"));
  EXPECT_FALSE(boolean_text("yes"));
  EXPECT_FALSE(boolean_text("True "));
}

TEST(DescriptionValues, FrameKindsAndPlacement) {
  // Both arrays are indexed by the Frame value: Frame 3 must give kind 1 and placement 0.
  int32_t kinds[] = {8, 3, 2, 1, 4, 5, 6, 9};
  int32_t placements[] = {4, 2, 2, 0, 2, 2, 4, 0};
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(frame_choice(f).kind, kinds[f]);
    EXPECT_EQ(frame_choice(f).default_placement, placements[f]);
  }
  EXPECT_EQ(frame_choice(99).kind, 8);  // unknown Frame values open a document window

  // The order is top, left, bottom, right: 350 high and 586 wide. Placing must keep that size, as
  // in 400 - 50 = 350 and 596 - 10 = 586.
  Rect16 r{0, 0, 350, 586};
  EXPECT_EQ(place_bounds(r, 0, 4, 1024, 768), (Rect16{50, 10, 400, 596}));
  EXPECT_EQ(place_bounds(r, 0, 0, 1024, 768), (Rect16{100, 4, 450, 590}));
  // Centred: (1024 - 586) / 2 = 219 right, (768 - 350) / 4 = 104 down.
  EXPECT_EQ(place_bounds(r, 2, 4, 1024, 768), (Rect16{104, 219, 454, 805}));
  // An unknown placement such as 7 leaves the rectangle where the description put it.
  EXPECT_EQ(place_bounds(r, 7, 4, 1024, 768), r);
  // Larger than the screen: truncation toward zero moves it up and left.
  EXPECT_EQ(place_bounds(Rect16{0, 0, 1000, 1100}, 1, 0, 1024, 768), (Rect16{-58, -38, 942, 1062}));
}

std::vector<uint8_t> sample_stream() {
  PackedWriter w;
  // For the window the pair count comes before the class, while each control below writes its
  // class first.
  w.write_int(2);   // window pairs
  w.write_int(3);   // class
  w.write_text("Title");
  w.write_text("Main");
  w.write_text("Width");
  w.write_text("300");
  w.write_int(2);   // controls
  w.write_int(5);
  w.write_int(2);
  w.write_text("Name");
  w.write_text("OK");
  w.write_text("Index");
  w.write_text("-2147483648");
  w.write_int(6);
  w.write_int(0);
  w.write_int(1);   // bindings
  // A binding is written as source index, source text, target index, target text, binder class,
  // then the source and target parts.
  w.write_int(0);
  w.write_text("source");
  w.write_int(1);
  w.write_text("target");
  w.write_int(7);
  w.write_text("getCheckedAction");
  w.write_text("");
  return w.take();
}

TEST(DescriptionReader, ReadsEverythingInOrder) {
  std::vector<uint8_t> s = sample_stream();
  DescriptionResult r = read_description_stream(s.data(), s.size());
  ASSERT_TRUE(r.ok) << r.error;
  const WindowDescription& d = r.description;
  EXPECT_EQ(d.class_index, 3);
  // ASSERT stops the test here, so the indexing below cannot run past a short vector.
  ASSERT_EQ(d.pairs.size(), 2u);
  EXPECT_EQ(d.pairs[1].name, "Width");
  EXPECT_EQ(d.pairs[1].value, "300");
  ASSERT_EQ(d.controls.size(), 2u);
  EXPECT_EQ(d.controls[0].class_index, 5);
  // The stream holds "Index", so the lookup must ignore case. An absent name gives null, as the
  // next check shows.
  EXPECT_EQ(*find_pair(d.controls[0].pairs, "index"), "-2147483648");
  EXPECT_EQ(find_pair(d.controls[0].pairs, "Caption"), nullptr);
  EXPECT_TRUE(d.controls[1].pairs.empty());
  ASSERT_EQ(d.bindings.size(), 1u);
  EXPECT_EQ(d.bindings[0].target, 1);
  EXPECT_EQ(d.bindings[0].binder_class, 7);
  EXPECT_EQ(d.bindings[0].source_part, "getCheckedAction");
  EXPECT_EQ(d.bindings[0].target_part, "");
}

// Every truncation of a valid stream is refused with a reason, and no read
// goes past the bytes given (each copy is exactly as long as the cut, so
// AddressSanitizer sees any overread).
TEST(DescriptionReader, EveryTruncationIsRefused) {
  std::vector<uint8_t> s = sample_stream();
  // The loop stops before the full length, which is the one valid size.
  for (size_t n = 0; n < s.size(); ++n) {
    auto copy = std::make_unique<uint8_t[]>(n ? n : 1);
    std::memcpy(copy.get(), s.data(), n);
    DescriptionResult r = read_description_stream(copy.get(), n);
    EXPECT_FALSE(r.ok) << "cut at " << n;
    EXPECT_FALSE(r.error.empty()) << "cut at " << n;
    // Holds even for cuts inside the bindings, after both controls were read: a failed result
    // carries no partial controls.
    EXPECT_TRUE(r.description.controls.empty());
  }
}

TEST(DescriptionReader, CountsLargerThanTheStreamAreRefusedBeforeReserving) {
  // The ints follow stream order, so {0, 3, 1, 5, 300000000} means no window pairs, class 3, one
  // control of class 5 and a forged pair count.
  struct Case {
    std::vector<int32_t> ints;
    const char* error;
  } cases[] = {
      {{1000000000, 3}, "window properties"},
      {{0, 3, 2000000000}, "controls"},
      {{0, 3, -1}, "controls"},
      {{0, 3, 1, 5, 300000000}, "control properties"},
      {{0, 3, 0, 100000000}, "bindings"},
  };
  for (const auto& c : cases) {
    PackedWriter w;
    for (int32_t v : c.ints) w.write_int(v);
    auto bytes = w.take();
    DescriptionResult r = read_description_stream(bytes.data(), bytes.size());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST(DescriptionReader, BlockLengthMustFitTheData) {
  std::vector<uint8_t> s = sample_stream();
  std::vector<uint8_t> block(4 + s.size());
  uint32_t n = static_cast<uint32_t>(s.size());
  std::memcpy(block.data(), &n, 4);
  std::memcpy(block.data() + 4, s.data(), s.size());
  EXPECT_TRUE(read_window_description(block.data(), block.size()).ok);
  // The length now claims one byte more than is present.
  EXPECT_FALSE(read_window_description(block.data(), block.size() - 1).ok);
  EXPECT_FALSE(read_window_description(block.data(), 3).ok);
  EXPECT_FALSE(read_window_description(nullptr, 0).ok);
  // Read as a signed number this is -16, which a signed comparison would take for a length that
  // fits.
  uint32_t huge = 0xFFFFFFF0u;
  std::memcpy(block.data(), &huge, 4);
  DescriptionResult r = read_window_description(block.data(), block.size());
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("length"), std::string::npos);
}

}  // namespace
}  // namespace zq::ui
