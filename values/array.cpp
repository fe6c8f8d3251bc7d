// Arrays (see array.h).
#include "values/array.h"

#include <cstring>

#include "base/allocator.h"
#include "base/raise.h"

namespace zq {
namespace {

// Stores arrays as lists that grow only when written, with the bounds kept apart in upper, so
// raising a bound allocates nothing and an element past a list's count reads as zero. Direct calls
// work on the top list alone. Multi-index calls walk down the rows: array_start_access picks the
// first row, array_add_access_index goes one dimension deeper, and a final read or write takes the
// last index. Disposal and shrinking recurse through the same rows with the caller's release.
int32_t sane_upper(int64_t upper) {
  if (upper < -1) return -1;
  // Leaves room for upper + 1, the element count, in an int32_t.
  if (upper > INT32_MAX - 1) return INT32_MAX - 1;
  return static_cast<int32_t>(upper);
}

void check_index(int32_t i, int32_t upper) {
  if (i < 0 || i > upper) raise_builtin_exception(BuiltinException::OutOfBounds);
}

ElementList* new_list() {
  auto* l = static_cast<ElementList*>(mem::allocate(sizeof(ElementList)));
  *l = empty_element_list();
  return l;
}

ElementList*& row_at(ElementList& l, int32_t i) {
  return *reinterpret_cast<ElementList**>(list_slot(l, i));
}

// Releases elements [from, count) of a list at dimension depth (0-based):
// values at the last dimension, whole rows above it.
void drop_elements(ArrayRecord* a, ElementList& l, int32_t depth, int32_t from, ElementRelease release);

void dispose_list_contents(ArrayRecord* a, ElementList& l, int32_t depth, ElementRelease release) {
  drop_elements(a, l, depth, 0, release);
  list_free(l);
}

// Leaves the count and the slots as they are, so the caller must cut or free the list next; until
// then the slots still hold released pointers.
void drop_elements(ArrayRecord* a, ElementList& l, int32_t depth, int32_t from, ElementRelease release) {
  const bool last = depth + 1 >= a->dimensions;
  for (int32_t i = from; i < l.count; ++i) {
    if (last) {
      if (release) release(*reinterpret_cast<void**>(list_slot(l, i)));
    } else if (ElementList* row = row_at(l, i)) {
      dispose_list_contents(a, *row, depth + 1, release);
      mem::release(row, sizeof(ElementList));
    }
  }
}

void redim_at(ArrayRecord* a, ElementList& l, int32_t depth, int32_t target, int32_t keep,
              ElementRelease release) {
  if (depth == target) {
    // Only shrinking touches storage: with 10 elements stored, a new upper of 4 gives keep 5, and
    // elements 5..9 are released and cut.
    if (l.count > keep) {
      drop_elements(a, l, depth, keep, release);
      list_cut(l, keep);
    }
    return;
  }
  for (int32_t i = 0; i < l.count; ++i)
    if (ElementList* row = row_at(l, i)) redim_at(a, *row, depth + 1, target, keep, release);
}

// The row that element i of l points at; created for a write.
ElementList* descend(ElementList& l, int32_t i, bool write) {
  if (!write) return i < l.count ? row_at(l, i) : nullptr;
  list_grow_to(l, i + 1);
  // Taken after list_grow_to, since growth can move the block and leave an earlier reference
  // dangling.
  ElementList*& row = row_at(l, i);
  if (!row) row = new_list();
  return row;
}

}  // namespace

ArrayRecord* array_create() {
  auto* a = static_cast<ArrayRecord*>(mem::allocate_zeroed(sizeof(ArrayRecord)));
  a->top = empty_element_list();
  for (int32_t& u : a->upper) u = -1;
  return a;
}

void array_add_dimension(ArrayRecord* a, int32_t lower, int32_t upper) {
  if (!a || a->dimensions >= kMaxArrayDimensions) return;
  // Widened to 64 bits before subtracting. Bounds 1 to 10 give 9; bounds 5 to 2 give -3, stored as
  // -1.
  a->upper[a->dimensions++] = sane_upper(static_cast<int64_t>(upper) - lower);
}

int32_t array_ubound(const ArrayRecord* a) { return a ? a->upper[0] : -1; }

void array_redim(ArrayRecord* a, int32_t dimension, int32_t upper, ElementRelease release) {
  if (!a || dimension < 0 || dimension >= a->dimensions) return;
  const int32_t u = sane_upper(upper);
  a->upper[dimension] = u;
  redim_at(a, a->top, 0, dimension, u + 1, release);
}

void array_dispose(ArrayRecord* a, ElementRelease release) {
  if (!a) return;
  dispose_list_contents(a, a->top, 0, release);
  mem::release(a, sizeof(ArrayRecord));
}

const uint8_t* array_direct_read(ArrayRecord* a, int32_t i, int32_t width, bool one_dimension) {
  if (!a) return nullptr;
  check_index(i, a->upper[0]);
  if (one_dimension && a->dimensions > 1) raise_builtin_exception(BuiltinException::OutOfBounds);
  if (width == 8) list_set_width(a->top, 8);
  return i < a->top.count ? list_slot(a->top, i) : nullptr;
}

uint8_t* array_direct_write(ArrayRecord* a, int32_t i, int32_t width, bool one_dimension) {
  if (!a) return nullptr;
  check_index(i, a->upper[0]);
  if (one_dimension && a->dimensions > 1) raise_builtin_exception(BuiltinException::OutOfBounds);
  if (width == 8) list_set_width(a->top, 8);
  // Grows ahead so that ascending writes need not grow the list each time. With upper 99 and i 10
  // the count becomes 26; with upper 20 it stops at 21. As i <= upper, slot i exists afterwards.
  if (i >= a->top.count) {
    const int64_t ahead = static_cast<int64_t>(i) + 16;
    list_grow_to(a->top, static_cast<int32_t>(ahead < a->upper[0] + 1LL ? ahead : a->upper[0] + 1LL));
  }
  return list_slot(a->top, i);
}

uint8_t* array_append_slow(ArrayRecord* a, int32_t width) {
  if (!a) return nullptr;
  if (a->upper[0] >= INT32_MAX - 1) mem::fail_out_of_memory(INT64_C(1) << 33);
  if (width == 8) list_set_width(a->top, 8);
  // Growth also fills the gap of a sparse list: with upper 9 and 3 elements stored, last is 10 and
  // the count becomes 11.
  const int32_t last = ++a->upper[0];
  list_grow_to(a->top, last + 1);
  return list_slot(a->top, last);
}

uint8_t* array_insert(ArrayRecord* a, int32_t i, int32_t width) {
  if (!a) return nullptr;
  // i may not be upper + 1, so an empty array raises here; new last elements go through
  // array_append.
  check_index(i, a->upper[0]);
  if (width == 8) list_set_width(a->top, 8);
  ++a->upper[0];
  list_grow_to(a->top, i);  // the gap below i, so the new element lands at i
  return list_open(a->top, i);
}

void array_remove(ArrayRecord* a, int32_t i, ElementRelease release) {
  if (!a) return;
  check_index(i, a->upper[0]);
  // An element past the count has no storage: with upper 9 and count 3, removing index 7 only
  // lowers upper to 8.
  if (i < a->top.count) {
    ElementList& top = a->top;
    if (a->dimensions > 1) {
      if (ElementList* row = row_at(top, i)) {
        dispose_list_contents(a, *row, 1, release);
        mem::release(row, sizeof(ElementList));
      }
    } else if (release) {
      release(*reinterpret_cast<void**>(list_slot(top, i)));
    }
    list_close(top, i);
  }
  --a->upper[0];
}

void array_start_access(ArrayRecord* a, int32_t i, bool write) {
  if (!a) return;
  check_index(i, a->upper[0]);
  a->access_level = 1;
  a->access = a->dimensions > 1 ? descend(a->top, i, write) : nullptr;
}

void array_add_access_index(ArrayRecord* a, int32_t i, bool write) {
  if (!a) return;
  const int32_t level = a->access_level;
  if (level < 1 || level >= kMaxArrayDimensions) raise_builtin_exception(BuiltinException::OutOfBounds);
  // level counts the indexes taken so far, which makes it the 0-based dimension of this one. An
  // index too many meets the -1 of an unused dimension and raises.
  check_index(i, a->upper[level]);
  // Only lists above the last dimension hold rows.
  a->access = a->access && level + 1 < a->dimensions ? descend(*a->access, i, write) : nullptr;
  a->access_level = level + 1;
}

const uint8_t* array_final_read(ArrayRecord* a, int32_t i, int32_t width) {
  if (!a) return nullptr;
  const int32_t level = a->access_level;
  if (level < 1 || level >= kMaxArrayDimensions) raise_builtin_exception(BuiltinException::OutOfBounds);
  check_index(i, a->upper[level]);
  ElementList* l = a->access;
  // The list is null when a row was missing on the way down; the level differs when too few
  // indexes were given.
  if (!l || level + 1 != a->dimensions) return nullptr;
  if (width == 8) list_set_width(*l, 8);
  return i < l->count ? list_slot(*l, i) : nullptr;
}

uint8_t* array_final_write(ArrayRecord* a, int32_t i, int32_t width) {
  if (!a) return nullptr;
  const int32_t level = a->access_level;
  if (level < 1 || level >= kMaxArrayDimensions) raise_builtin_exception(BuiltinException::OutOfBounds);
  check_index(i, a->upper[level]);
  ElementList* l = a->access;
  if (!l || level + 1 != a->dimensions) return nullptr;
  if (width == 8) list_set_width(*l, 8);
  list_grow_to(*l, i + 1);
  return list_slot(*l, i);
}

ElementList* array_sortable_list(ArrayRecord* a, int32_t width) {
  if (!a || a->dimensions != 1) return nullptr;
  if (width == 8) list_set_width(a->top, 8);
  // Unwritten elements are sorted as zeros: 5, 3 with upper 3 becomes 0, 0, 3, 5.
  list_grow_to(a->top, a->upper[0] + 1);
  return &a->top;
}

}  // namespace zq
