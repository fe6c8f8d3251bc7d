// Window descriptions: the packed byte stream that lays out a window, its
// controls and their data bindings, read into plain values before anything
// is created.
//
// Invariants:
// - Reading never leaves the block: the block's length word must fit in the
//   bytes known to be there, every packed value must fit in the length, and
//   a count larger than the bytes that could possibly follow is refused
//   before anything is reserved for it. A description that does not read
//   completely gives an error naming what was cut short, and no window.
// - Pairs keep their order and every pair is kept, also those that match no
//   property (control templates replay them all).
// - Value texts convert by the rules of descriptions: digits_parse for
//   Integer and Color, "True" under name comparison for Boolean.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq::ui {

struct PropertyPair {
  std::string name;
  std::string value;
};

struct ControlEntry {
  int32_t class_index = 0;
  std::vector<PropertyPair> pairs;
};

struct BindingEntry {
  int32_t source = 0;
  int32_t target = 0;
  int32_t binder_class = 0;
  std::string source_part;
  std::string target_part;
};

struct WindowDescription {
  int32_t class_index = 0;
  std::vector<PropertyPair> pairs;
  std::vector<ControlEntry> controls;
  std::vector<BindingEntry> bindings;
};

struct DescriptionResult {
  bool ok = false;
  std::string error;  // what was cut short or wrong, when !ok
  WindowDescription description;
};

// Reads a description block (length word, then the stream); `available` is
// the number of bytes readable at `block`.
DescriptionResult read_window_description(const uint8_t* block, size_t available);
// Reads the stream alone (without its length word).
DescriptionResult read_description_stream(const uint8_t* stream, size_t length);

// The value of the last pair named `name` (name comparison), or null.
const std::string* find_pair(const std::vector<PropertyPair>& pairs, std::string_view name);

// Sign from a leading '-', then every decimal digit anywhere accumulated in
// wrapping 32-bit arithmetic; other characters are skipped.
int32_t digits_parse(std::string_view text);
bool boolean_text(std::string_view text);

constexpr int32_t kNoIndex = INT32_MIN;

// Frame value -> frame kind and default placement; values outside 0..7 are
// read as Frame 0 (a document window).
struct FrameChoice {
  int32_t kind;
  int32_t default_placement;
};
FrameChoice frame_choice(int32_t frame);

struct Rect16 {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const Rect16&) const = default;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool contains(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
  bool encloses(const Rect16& r) const {
    return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
  }
};

// Moves a window's bounds by its placement (0..4, 0 replaced by the
// default placement); the screen size is given.
Rect16 place_bounds(Rect16 bounds, int32_t placement, int32_t default_placement, int32_t screen_width,
                    int32_t screen_height);

}  // namespace zq::ui
