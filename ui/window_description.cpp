// Reading window descriptions: see window_description.h.
#include "ui/window_description.h"

#include <cstring>

#include "values/name_compare.h"
#include "values/packed.h"

namespace zq::ui {
namespace {

// Each pair takes at least two bytes (two packed lengths), each control two
// (class index and pair count), each binding seven.
bool count_fits(int32_t count, const PackedReader& r, size_t least_bytes_each) {
  // Dividing the remaining bytes, rather than multiplying the count, cannot overflow. With 20
  // bytes left and 7 per binding, a count of 2 passes and 3 is refused.
  return count >= 0 && static_cast<size_t>(count) <= r.remaining() / least_bytes_each;
}

struct StreamReader {
  PackedReader r;
  std::string error;

  bool fail(const std::string& what) {
    // The first error is kept, so the message names the place where reading first stopped.
    if (error.empty()) error = what;
    return false;
  }
  bool integer(int32_t* out, const char* what) {
    auto v = r.read_int();
    if (!v) return fail(std::string("the description ends inside ") + what);
    *out = *v;
    return true;
  }
  bool text(std::string* out, const char* what) {
    auto v = r.read_text();
    if (!v) return fail(std::string("the description ends inside ") + what);
    out->assign(v->data(), v->size());
    return true;
  }
  bool pairs(int32_t count, std::vector<PropertyPair>* out, const char* what) {
    // The check must come before the resize, or a damaged count could ask for a huge allocation.
    if (!count_fits(count, r, 2)) return fail(std::string("the number of ") + what + " is larger than the description");
    out->resize(static_cast<size_t>(count));
    for (auto& p : *out) {
      if (!text(&p.name, what) || !text(&p.value, what)) return false;
    }
    return true;
  }
};

}  // namespace

// Reads in stream order: window property count, class and pairs, then the control count and each
// control, then the binding count and each binding. Bytes left after the last binding are ignored.
DescriptionResult read_description_stream(const uint8_t* stream, size_t length) {
  DescriptionResult out;
  StreamReader s{PackedReader(stream, length), {}};
  WindowDescription& d = out.description;
  int32_t p = 0, k = 0, b = 0;
  // The && chain fixes the reading order and stops at the first failure, so p and k are used only
  // once they have been read.
  bool ok = s.integer(&p, "the window's property count") && s.integer(&d.class_index, "the window's class") &&
            s.pairs(p, &d.pairs, "window properties") && s.integer(&k, "the control count");
  if (ok && !count_fits(k, s.r, 2)) ok = s.fail("the number of controls is larger than the description");
  if (ok) {
    d.controls.resize(static_cast<size_t>(k));
    for (auto& c : d.controls) {
      int32_t q = 0;
      if (!(s.integer(&c.class_index, "a control's class") && s.integer(&q, "a control's property count") &&
            s.pairs(q, &c.pairs, "control properties"))) {
        ok = false;
        break;
      }
    }
  }
  if (ok) ok = s.integer(&b, "the binding count");
  if (ok && !count_fits(b, s.r, 7)) ok = s.fail("the number of bindings is larger than the description");
  if (ok) {
    d.bindings.resize(static_cast<size_t>(b));
    // Two texts of each binding are read into label and dropped; they must still be consumed for
    // the next value to start at the right byte.
    std::string label;
    for (auto& e : d.bindings) {
      if (!(s.integer(&e.source, "a binding") && s.text(&label, "a binding") && s.integer(&e.target, "a binding") &&
            s.text(&label, "a binding") && s.integer(&e.binder_class, "a binding") &&
            s.text(&e.source_part, "a binding") && s.text(&e.target_part, "a binding"))) {
        ok = false;
        break;
      }
    }
  }
  if (!ok) {
    out.error = s.error;
    // What was read so far is thrown away, so a failed result carries no half-filled description.
    out.description = {};
    return out;
  }
  out.ok = true;
  return out;
}

DescriptionResult read_window_description(const uint8_t* block, size_t available) {
  if (!block || available < 4) return {false, "the description has no length word", {}};
  uint32_t length;
  // memcpy because the block need not be aligned for a 32-bit read.
  std::memcpy(&length, block, 4);
  // available is at least 4 here, so the subtraction cannot wrap. With 20 bytes available a length
  // of 16 passes and 17 is refused.
  if (length > available - 4) return {false, "the description's length runs past the program's data", {}};
  return read_description_stream(block + 4, length);
}

const std::string* find_pair(const std::vector<PropertyPair>& pairs, std::string_view name) {
  const std::string* found = nullptr;
  for (const auto& p : pairs) {
    // No early exit: a later pair of the same name replaces an earlier one. The pointer leads into
    // pairs and lasts only while that vector is unchanged.
    if (name_equal(p.name, name)) found = &p.value;
  }
  return found;
}

// "-1,5" gives -15, while "3-4" gives 34 because its '-' is not the first character. Text without
// digits gives 0, and "4294967295" wraps to -1.
int32_t digits_parse(std::string_view text) {
  uint32_t v = 0;
  bool negative = !text.empty() && text[0] == '-';
  for (char c : text) {
    if (c >= '0' && c <= '9') v = v * 10u + static_cast<uint32_t>(c - '0');
  }
  return static_cast<int32_t>(negative ? 0u - v : v);
}

bool boolean_text(std::string_view text) { return name_equal(text, "True"); }

FrameChoice frame_choice(int32_t frame) {
  static const FrameChoice kChoices[8] = {{8, 4}, {3, 2}, {2, 2}, {1, 0}, {4, 2}, {5, 2}, {6, 4}, {9, 0}};
  return (frame >= 0 && frame < 8) ? kChoices[frame] : kChoices[0];
}

// Cases 1 to 3 treat right and bottom as the window's size, which holds for a rectangle starting
// at (0, 0). On a 1024 by 768 screen a 300 by 200 window moves by 362 and 142, a quarter of the
// spare height. Other placements outside 0..4 leave the rectangle where it is.
Rect16 place_bounds(Rect16 r, int32_t placement, int32_t default_placement, int32_t screen_width,
                    int32_t screen_height) {
  int32_t p = placement == 0 ? default_placement : placement;
  int32_t dx = 0, dy = 0;
  switch (p) {
    case 0: dx = 4; dy = 100; break;
    case 1: case 2: case 3:
      dx = (screen_width - r.right) / 2;
      dy = (screen_height - r.bottom) / 4;
      break;
    case 4: dx = 10; dy = 50; break;
    default: break;
  }
  r.left = static_cast<int16_t>(r.left + dx);
  r.right = static_cast<int16_t>(r.right + dx);
  r.top = static_cast<int16_t>(r.top + dy);
  r.bottom = static_cast<int16_t>(r.bottom + dy);
  return r;
}

}  // namespace zq::ui
