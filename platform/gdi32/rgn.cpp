// Rgn: GDI's banded-rectangle regions as pixman regions with value
// semantics. Invariant: r_ is always initialised (possibly empty).
#include <algorithm>

#include "gdi_internal.h"

namespace zq::gdi {
namespace {

// Holds a pixman region as a copyable value: constructors initialise r_, the destructor frees it,
// and the operations between change it in place. Rectangles are half-open, with right and bottom
// outside. Empty or reversed ones are sorted out before they reach pixman, which takes widths and
// heights as unsigned numbers. The const_casts are there because pixman's functions may take
// non-const pointers even for regions they only read.
pixman_box32_t box_of(const RECT& r) { return pixman_box32_t{r.left, r.top, r.right, r.bottom}; }

}  // namespace

Rgn::Rgn() { pixman_region32_init(&r_); }

Rgn::Rgn(const RECT& r) {
  // A reversed rectangle, such as left 5 and right 3, would turn into a huge unsigned width below.
  if (rect_empty(r)) {
    pixman_region32_init(&r_);
  } else {
    pixman_region32_init_rect(&r_, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                              static_cast<unsigned>(r.bottom - r.top));
  }
}

Rgn::Rgn(const std::vector<RECT>& rects) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const RECT& r : rects)
    if (!rect_empty(r)) boxes.push_back(box_of(r));
  // An empty list and a failed bulk build both come here. r_ is made a valid empty region first,
  // then the boxes are joined one at a time; with no boxes it stays empty.
  if (boxes.empty() || !pixman_region32_init_rects(&r_, boxes.data(), static_cast<int>(boxes.size()))) {
    pixman_region32_init(&r_);
    for (const pixman_box32_t& b : boxes)
      pixman_region32_union_rect(&r_, &r_, b.x1, b.y1, static_cast<unsigned>(b.x2 - b.x1), static_cast<unsigned>(b.y2 - b.y1));
  }
}

Rgn::Rgn(const Rgn& other) {
  // The copy looks at the storage its destination already has, so r_ must be valid before it.
  pixman_region32_init(&r_);
  pixman_region32_copy(&r_, const_cast<pixman_region32_t*>(&other.r_));
}

Rgn& Rgn::operator=(const Rgn& other) {
  // The old storage is reused or released by the copy, so it is not finished first.
  if (this != &other) pixman_region32_copy(&r_, const_cast<pixman_region32_t*>(&other.r_));
  return *this;
}

Rgn::~Rgn() { pixman_region32_fini(&r_); }

int Rgn::kind() const {
  int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(&r_));
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Rgn::empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&r_)); }

RECT Rgn::box() const {
  // An empty region reports zeros, not whatever position its extents are left at.
  if (empty()) return RECT{0, 0, 0, 0};
  const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(&r_));
  return RECT{b->x1, b->y1, b->x2, b->y2};
}

std::vector<RECT> Rgn::rects() const {
  int n = 0;
  // The boxes belong to the region and go stale when it changes, so callers get their own copy.
  const pixman_box32_t* b = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&r_), &n);
  std::vector<RECT> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(RECT{b[i].x1, b[i].y1, b[i].x2, b[i].y2});
  return out;
}

bool Rgn::contains(int x, int y) const {
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&r_), x, y, nullptr);
}

bool Rgn::overlaps(const RECT& r) const {
  if (rect_empty(r)) return false;
  pixman_box32_t b = box_of(r);
  // Partly and wholly covered both count as overlap; only PIXMAN_REGION_OUT does not.
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&r_), &b) != PIXMAN_REGION_OUT;
}

bool Rgn::equals(const Rgn& other) const {
  // Pixman keeps one banded form for an area, so regions built by different steps compare equal
  // when they cover the same pixels.
  return pixman_region32_equal(const_cast<pixman_region32_t*>(&r_), const_cast<pixman_region32_t*>(&other.r_));
}

void Rgn::set_rect(const RECT& r) { *this = Rgn(r); }

void Rgn::offset(int dx, int dy) { pixman_region32_translate(&r_, dx, dy); }

void Rgn::intersect(const Rgn& other) {
  pixman_region32_intersect(&r_, &r_, const_cast<pixman_region32_t*>(&other.r_));
}

void Rgn::intersect(const RECT& r) {
  // Nothing is common with an empty rectangle, so the region is emptied, whereas unite leaves it
  // alone.
  if (rect_empty(r)) {
    pixman_region32_clear(&r_);
    return;
  }
  pixman_region32_intersect_rect(&r_, &r_, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                                 static_cast<unsigned>(r.bottom - r.top));
}

void Rgn::unite(const Rgn& other) { pixman_region32_union(&r_, &r_, const_cast<pixman_region32_t*>(&other.r_)); }

void Rgn::unite(const RECT& r) {
  if (rect_empty(r)) return;
  pixman_region32_union_rect(&r_, &r_, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                             static_cast<unsigned>(r.bottom - r.top));
}

void Rgn::subtract(const Rgn& other) {
  pixman_region32_subtract(&r_, &r_, const_cast<pixman_region32_t*>(&other.r_));
}

void Rgn::exclusive_or(const Rgn& other) {
  // Both differences are taken before r_ changes, since each needs the old area. For columns 0 to
  // 10 and 5 to 15 they are 0 to 5 and 10 to 15, and their union is the result.
  Rgn a_minus_b(*this), b_minus_a(other);
  a_minus_b.subtract(other);
  b_minus_a.subtract(*this);
  pixman_region32_union(&r_, a_minus_b.get(), b_minus_a.get());
}

RECT normalized(int left, int top, int right, int bottom) {
  // With edges held to this range a width or height is at most 1 << 28, so subtracting them cannot
  // overflow an int. A rectangle wholly beyond the limit has both edges moved onto it and becomes
  // empty.
  static constexpr int kLimit = 1 << 27;  // GDI's device space
  auto c = [](int v) { return std::clamp(v, -kLimit, kLimit); };
  return RECT{c(std::min(left, right)), c(std::min(top, bottom)), c(std::max(left, right)), c(std::max(top, bottom))};
}

}  // namespace zq::gdi
