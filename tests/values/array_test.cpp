// Arrays through their entry routines: bounds, sparse storage, ownership of
// string and object elements, several dimensions, insert/remove, sorting
// and fast Boolean arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "entry_decls.h"
#include "object/object_lifecycle.h"
#include "tests/memory/alloc_guard.h"
#include "tests/object/class_fixture.h"
#include "tests/values/values_fixture.h"
#include "values/array.h"
#include "values/fast_bool_array.h"

namespace zq {
namespace {

using namespace entry;
using testing::AllocGuard;
using testing::new_string;
using testing::take_text;

// Builds an array with one dimension per listed upper bound: {6} has indexes 0 to 6, {2, 4} is
// three rows of five, and {-1} starts empty, ready for appends. No element kind is given here; the
// typed routines called afterwards settle it. The caller disposes the array, with the string or
// object routine when its elements hold references.
void* make_array(std::initializer_list<int32_t> uppers) {
  void* a = RuntimeCreateArray();
  for (int32_t u : uppers) RuntimeArrayCreateAddIndex(a, 0, u);
  return a;
}
// The number of top-level elements that have storage, as opposed to the upper bound: a new array
// can have bound 10 and count 0.
int32_t top_count(void* a) { return static_cast<ArrayRecord*>(a)->top.count; }

// Reads up to the bound, not the stored count, so elements never written show up as 0. An empty
// array has bound -1 and gives an empty vector.
std::vector<int32_t> ints_of(void* a) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i <= RuntimeUBound(a); ++i) v.push_back(RuntimeDirectReadIntArray(a, i));
  return v;
}
// Bound -1 makes the first append land at index 0.
void* int_array(std::initializer_list<int32_t> values) {
  void* a = make_array({-1});
  for (int32_t v : values) RuntimeIntArrayAppend(a, v);
  return a;
}

TEST(Arrays, EveryKindChecksItsIndexes) {
  AllocGuard guard;
  void* a = make_array({6});
  for (int32_t i : {0, 6}) {
    // Writing i + 1 gives 1 and 7, so neither value can be mistaken for the 0 of an unwritten
    // element.
    RuntimeDirectWriteIntArray(a, i, i + 1);
    EXPECT_EQ(RuntimeDirectReadIntArray(a, i), i + 1);
  }
  // 7 is one past the bound, and the two extremes would expose index arithmetic that wraps. The
  // other element kinds can be tried on this integer array because the index has to be refused
  // before any element is touched.
  for (int32_t bad : {7, -1, INT32_MIN, INT32_MAX}) {
    EXPECT_OUT_OF_BOUNDS(RuntimeDirectReadIntArray(a, bad));
    EXPECT_OUT_OF_BOUNDS(RuntimeDirectWriteIntArray(a, bad, 1));
    EXPECT_OUT_OF_BOUNDS(RuntimeDirectReadSingleArray(a, bad));
    EXPECT_OUT_OF_BOUNDS(RuntimeDirectWriteDoubleArray(a, bad, 1.0));
    EXPECT_OUT_OF_BOUNDS(RuntimeDirectReadStringArray(a, bad));
    EXPECT_OUT_OF_BOUNDS(RuntimeDirectWriteObjectArray(a, bad, nullptr));
    EXPECT_OUT_OF_BOUNDS(RuntimeIntArrayRemove(a, bad));
  }
  EXPECT_OUT_OF_BOUNDS(RuntimeIntArrayInsert(a, 7, 1));  // the end needs Append
  EXPECT_EQ(RuntimeUBound(a), 6) << "a failed check changes nothing";
  RuntimeDisposeIntArray(a);

  // A null array reads as zero and ignores writes.
  EXPECT_EQ(RuntimeDirectReadIntArray(nullptr, 3), 0);
  EXPECT_EQ(RuntimeDirectReadStringArray(nullptr, 3), nullptr);
  RuntimeDirectWriteDoubleArray(nullptr, 0, 1.0);
  EXPECT_EQ(RuntimeUBound(nullptr), -1);
}

TEST(Arrays, StorageGrowsOnlyWhenWritten) {
  AllocGuard guard;
  void* a = make_array({10});
  // An index inside the bound but without storage reads as 0, and the read must not create
  // storage.
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 5), 0);
  EXPECT_EQ(top_count(a), 0);
  // A write makes room for 16 elements counted from its index, cut off at the bound. Here the
  // bound wins with 11; in the next array, index 5 under bound 100 gives 21.
  RuntimeDirectWriteIntArray(a, 5, 9);
  EXPECT_EQ(top_count(a), 11) << "min(5 + 16, 10 + 1)";
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 4), 0);
  RuntimeDisposeIntArray(a);

  void* b = make_array({100});
  RuntimeDirectWriteSingleArray(b, 5, 0.1);
  EXPECT_EQ(top_count(b), 21);
  // The element is a float, so what comes back is 0.1f widened to double, which differs from the
  // double 0.1.
  EXPECT_EQ(RuntimeDirectReadSingleArray(b, 5), static_cast<double>(0.1f));
  RuntimeDisposeIntArray(b);

  void* d = make_array({3});
  // Append goes after the upper bound, not after the last stored element: the bound is 3, so the
  // value lands at index 4 although nothing was written before it.
  RuntimeDoubleArrayAppend(d, 0.1);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 4), 0.1) << "8-byte elements keep a double exactly";
  RuntimeDisposeIntArray(d);
}

// Bounds computed below -1 mean "no elements": nothing is written before
// the block and nothing is released that was never stored.
TEST(Arrays, UpperBoundsBelowMinusOneMeanEmpty) {
  AllocGuard guard;
  void* a = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(a, 0, -5);
  EXPECT_EQ(RuntimeUBound(a), -1);
  // A null string still takes up an element. It becomes index 0 and s index 1, hence the bound of
  // 1 below.
  RuntimeStringArrayAppend(a, nullptr);
  StringRecord* s = new_string("kept");
  RuntimeStringArrayAppend(a, s);
  EXPECT_EQ(RuntimeUBound(a), 1);
  // One reference belongs to the variable s and one to the element.
  EXPECT_EQ(s->refcount, 2);
  RuntimeRedimStringArrayLevel(a, 0, -7);
  EXPECT_EQ(RuntimeUBound(a), -1);
  EXPECT_EQ(s->refcount, 1);
  EXPECT_EQ(top_count(a), 0);
  RuntimeDisposeStringArray(a);
  string_unlock(s);

  void* f = RuntimeCreateFastBooleanArray(-9);
  EXPECT_EQ(RuntimeFastArrayUBound(f), -1);
  RuntimeRedimFastBoolArray(f, -3);
  EXPECT_EQ(RuntimeFastArrayUBound(f), -1);
  // Lands at index 0, so append counts from the clamped bound of -1 and not from the -3 that was
  // asked for.
  RuntimeFastBooleanArrayAppend(f, 1);
  EXPECT_TRUE(RuntimeFastReadBoolArray(f, 0));
  RuntimeDisposeFastBooleanArray(f);
}

TEST(Arrays, StringElementsOwnOneReferenceEach) {
  AllocGuard guard;
  StringRecord* strs[6];
  for (int i = 0; i < 6; ++i) strs[i] = new_string("s" + std::to_string(i));
  void* a = make_array({5});
  for (int32_t i = 0; i < 6; ++i) RuntimeDirectWriteStringArray(a, i, strs[i]);
  for (StringRecord* s : strs) EXPECT_EQ(s->refcount, 2);

  // Whatever is taken and released on the way, the count has to end where it began.
  RuntimeDirectWriteStringArray(a, 0, strs[0]);  // storing what the element holds
  EXPECT_EQ(strs[0]->refcount, 2);
  // The read hands out a reference of its own and take_text gives it back; otherwise strs[0] could
  // not be down to 1 after the removal below.
  EXPECT_EQ(take_text(RuntimeDirectReadStringArray(a, 0)), "s0");
  // Overwriting with null releases the old string.
  RuntimeDirectWriteStringArray(a, 1, nullptr);
  EXPECT_EQ(strs[1]->refcount, 1);

  // Bound 2 keeps indexes 0 to 2, so the strings at 3, 4 and 5 lose the array's reference.
  RuntimeRedimStringArrayLevel(a, 0, 2);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(strs[i]->refcount, 1) << i;
  EXPECT_EQ(strs[2]->refcount, 2);
  RuntimeRedimStringArrayLevel(a, 0, 5);  // growing keeps what is left
  EXPECT_EQ(RuntimeDirectReadStringArray(a, 4), nullptr);

  // The elements are now s0, null, s2, null, null, null. Removing index 0 releases s0 and moves s2
  // from index 2 to 1.
  RuntimeStringArrayRemove(a, 0);
  EXPECT_EQ(strs[0]->refcount, 1);
  EXPECT_EQ(take_text(RuntimeDirectReadStringArray(a, 1)), "s2");
  RuntimeStringArrayInsert(a, 0, strs[5]);
  EXPECT_EQ(strs[5]->refcount, 2);
  // Only s2 and s5 are still held here; afterwards each string is back to the test's own
  // reference.
  RuntimeDisposeStringArray(a);
  for (StringRecord* s : strs) {
    EXPECT_EQ(s->refcount, 1);
    string_unlock(s);
  }
}

TEST(Arrays, ObjectElementsOwnOneReferenceEach) {
  ClassRecord* thing = testing::make_class("ArrayThing", nullptr, 28);
  AllocGuard guard;
  Object* o = create_instance(thing);
  void* a = make_array({2, 1});
  // With two dimensions a write takes two calls: this one picks the row, and the typed write then
  // gives the last index.
  RuntimeArrayStartWriteAccess(a, 2);
  RuntimeWriteObjectArray(a, 1, o);
  RuntimeArrayStartWriteAccess(a, 0);
  RuntimeWriteObjectArray(a, 0, o);
  // One reference from create_instance and one for each of the two elements.
  EXPECT_EQ(o->refcount, 3);
  RuntimeArrayStartReadAccess(a, 2);
  Object* r = RuntimeReadObjectArray(a, 1);
  EXPECT_EQ(r, o);
  // The read adds a reference that the caller must release.
  EXPECT_EQ(o->refcount, 4);
  unlock_object(r);
  EXPECT_OUT_OF_BOUNDS(RuntimeDirectReadObjectArray(a, 0));  // two dimensions
  RuntimeRedimObjectArrayLevel(a, 0, 1);                     // row 2 goes
  EXPECT_EQ(o->refcount, 2);
  RuntimeDisposeObjectArray(a);
  EXPECT_EQ(o->refcount, 1);

  void* b = make_array({-1});
  // o goes in at index 0, the inserted null pushes it to 1, and removing index 1 releases it.
  RuntimeObjectArrayAppend(b, o);
  RuntimeObjectArrayInsert(b, 0, nullptr);
  RuntimeObjectArrayRemove(b, 1);
  EXPECT_EQ(o->refcount, 1);
  RuntimeDisposeObjectArray(b);
  unlock_object(o);
}

TEST(Arrays, SeveralDimensions) {
  AllocGuard guard;
  // Rows 0 to 2, each with indexes 0 to 4.
  void* a = make_array({2, 4});
  RuntimeArrayStartWriteAccess(a, 1);
  RuntimeWriteIntArray(a, 2, 7);
  RuntimeArrayStartReadAccess(a, 1);
  EXPECT_EQ(RuntimeReadIntArray(a, 2), 7);
  RuntimeArrayStartReadAccess(a, 0);
  EXPECT_EQ(RuntimeReadIntArray(a, 2), 0);
  // The list of rows reaches just to the row written: writing row 1 gives 2, where a
  // one-dimensional write would have made room up to the bound.
  EXPECT_EQ(top_count(a), 2) << "reading row 0 made no list for it";
  // The chosen row is kept in the array between the two calls, and the finished read clears it.
  // Each element access therefore needs its own start call.
  EXPECT_EQ(static_cast<ArrayRecord*>(a)->access, nullptr);
  RuntimeArrayStartReadAccess(a, 2);
  EXPECT_OUT_OF_BOUNDS(RuntimeReadIntArray(a, 9)) << "checked against dimension 2 even without a row";
  RuntimeArrayStartWriteAccess(a, 1);
  EXPECT_OUT_OF_BOUNDS(RuntimeWriteIntArray(a, 5, 1));
  // The row index is checked in the start call itself, before any typed access.
  EXPECT_OUT_OF_BOUNDS(RuntimeArrayStartReadAccess(a, 3));
  RuntimeDisposeIntArray(a);

  void* c = make_array({1, 2, 3});
  // Three dimensions need a middle call: start gives index 1, add gives 2, and the typed write
  // gives 3, which sets element (1, 2, 3).
  RuntimeArrayStartWriteAccess(c, 1);
  RuntimeArrayAddWriteIndex(c, 2);
  RuntimeWriteDoubleArray(c, 3, 0.1);
  RuntimeArrayStartReadAccess(c, 1);
  RuntimeArrayAddReadIndex(c, 2);
  EXPECT_EQ(RuntimeReadDoubleArray(c, 3), 0.1);
  RuntimeArrayStartReadAccess(c, 0);
  RuntimeArrayAddReadIndex(c, 1);  // missing row: carries on, level still rises
  // The level decides which bound applies: 4 is past the third dimension's bound of 3, though no
  // row is stored there.
  EXPECT_OUT_OF_BOUNDS(RuntimeReadDoubleArray(c, 4));
  RuntimeArrayStartReadAccess(c, 0);
  EXPECT_OUT_OF_BOUNDS(RuntimeArrayAddReadIndex(c, 3));
  // Levels count from 0, so level 1 is the second dimension. Its bound drops from 2 to 0, and the
  // middle index 2 that worked above now fails.
  RuntimeRedimIntArrayLevel(c, 1, 0);  // rows below index 0 of dimension 2 go
  RuntimeArrayStartReadAccess(c, 1);
  EXPECT_OUT_OF_BOUNDS(RuntimeArrayAddReadIndex(c, 2));
  RuntimeDisposeIntArray(c);
}

TEST(Arrays, InsertAppendAndRemove) {
  AllocGuard guard;
  struct Case {
    std::vector<int32_t> start;
    char op;  // i insert, r remove, a append
    int32_t index, value;
    std::vector<int32_t> want;
  };
  // Removals ignore the value and appends ignore the index. The last row removes the only element
  // and must leave an empty array.
  const Case cases[] = {
      {{3, 1, 2}, 'i', 0, 9, {9, 3, 1, 2}}, {{3, 1, 2}, 'i', 2, 9, {3, 1, 9, 2}},
      {{3, 1, 2}, 'r', 0, 0, {1, 2}},       {{3, 1, 2}, 'r', 2, 0, {3, 1}},
      {{}, 'a', 0, 4, {4}},                 {{3}, 'r', 0, 0, {}},
  };
  for (const Case& c : cases) {
    void* a = make_array({-1});
    for (int32_t v : c.start) RuntimeIntArrayAppend(a, v);
    if (c.op == 'i') RuntimeIntArrayInsert(a, c.index, c.value);
    if (c.op == 'r') RuntimeIntArrayRemove(a, c.index);
    if (c.op == 'a') RuntimeIntArrayAppend(a, c.value);
    EXPECT_EQ(ints_of(a), c.want) << c.op << c.index;
    RuntimeDisposeIntArray(a);
  }
  // Beyond the count: insert fills the gap, remove only lowers the bound.
  void* a = make_array({40});
  // Nothing is stored yet, so the insert has to create storage past index 30 as well as raise the
  // bound from 40 to 41.
  RuntimeIntArrayInsert(a, 30, 5);
  EXPECT_EQ(RuntimeUBound(a), 41);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 30), 5);
  RuntimeIntArrayRemove(a, 41);
  EXPECT_EQ(RuntimeUBound(a), 40);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 30), 5);
  for (int i = 0; i < 100; ++i) RuntimeIntArrayInsert(a, 0, i);  // capacity grows past many steps
  // Each of the 100 inserts at the front moved the 5 up by one, from index 30 to 130.
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 130), 5);
  RuntimeDisposeIntArray(a);
}

TEST(ArraySort, NumbersAscending) {
  AllocGuard guard;
  void* a = int_array({5, -1, 3, 3, 0});
  RuntimeIntArraySort(a);
  EXPECT_EQ(ints_of(a), (std::vector<int32_t>{-1, 0, 3, 3, 5}));
  RuntimeDisposeIntArray(a);

  // Sparse: the elements never written sort as zeros.
  void* s = make_array({3});
  RuntimeDirectWriteIntArray(s, 0, 2);
  s = (RuntimeIntArraySort(s), s);
  EXPECT_EQ(ints_of(s), (std::vector<int32_t>{0, 0, 0, 2}));
  RuntimeDisposeIntArray(s);

  // A fixed seed, so every run sorts the same values.
  std::mt19937 rng(7);
  for (int kind = 0; kind < 2; ++kind) {
    std::vector<double> want;
    void* d = make_array({-1});
    for (int i = 0; i < 1000; ++i) {
      // Whole numbers from -25 to 24: a thousand of them give many duplicates, and a float holds
      // each one exactly, so the Single array can be compared with the same doubles.
      double v = static_cast<int>(rng() % 50) - 25;
      if (i % 97 == 0) v = -0.0;  // equal to 0.0 but told apart: the exact algorithm runs
      want.push_back(v);
      if (kind == 0) RuntimeDoubleArrayAppend(d, v); else RuntimeSingleArrayAppend(d, v);
    }
    if (kind == 0) RuntimeDoubleArraySort(d); else RuntimeSingleArraySort(d);
    std::sort(want.begin(), want.end());
    for (int i = 0; i < 1000; ++i) {
      const double got = kind == 0 ? RuntimeDirectReadDoubleArray(d, i) : RuntimeDirectReadSingleArray(d, i);
      // 0.0 and -0.0 compare equal, so this does not check which zero comes first; the next test
      // does.
      ASSERT_EQ(got, want[static_cast<size_t>(i)]) << i;
    }
    RuntimeDisposeIntArray(d);
  }
}

// The selection step keeps the last of equal numbers at the end, so a pair
// of zeros of both signs keeps its order either way.
TEST(ArraySort, EqualButDistinctNumbersFollowTheSortsOwnOrder) {
  AllocGuard guard;
  for (double first : {0.0, -0.0}) {
    void* d = make_array({-1});
    RuntimeDoubleArrayAppend(d, first);
    RuntimeDoubleArrayAppend(d, -first);
    RuntimeDoubleArraySort(d);
    // Only the sign bit tells the two zeros apart, as == calls them equal.
    EXPECT_EQ(std::signbit(RuntimeDirectReadDoubleArray(d, 0)), std::signbit(first));
    RuntimeDisposeIntArray(d);
  }
  // A NaN never stops the sort.
  void* n = make_array({-1});
  // Comparisons with NaN are false, which can upset a sort's loop conditions. The test asks only
  // that the sort returns, not for any order.
  for (double v : {3.0, double(NAN), 1.0, 2.0, double(NAN), 0.0, 5.0, 4.0}) RuntimeDoubleArrayAppend(n, v);
  RuntimeDoubleArraySort(n);
  RuntimeDisposeIntArray(n);
}

TEST(ArraySort, StringsInTheLocaleOrderWithCase) {
  AllocGuard guard;
  void* a = make_array({-1});
  for (const char* s : {"b", "A", "a", "B"}) {
    StringRecord* r = new_string(s);
    RuntimeStringArrayAppend(a, r);
    // The element has its own reference, so the local one is released at once.
    string_unlock(r);
  }
  RuntimeStringArraySort(a);
  std::vector<std::string> got;
  for (int32_t i = 0; i < 4; ++i) got.push_back(take_text(RuntimeDirectReadStringArray(a, i)));
  // Byte order would give A, B, a, b. Here the letter decides first, and case only separates equal
  // letters, lower case before upper.
  EXPECT_EQ(got, (std::vector<std::string>{"a", "A", "b", "B"}));
  RuntimeDisposeStringArray(a);

  // Many equal keys, and random keys against the same order.
  void* b = make_array({-1});
  std::mt19937 rng(3);
  for (int i = 0; i < 600; ++i) {
    StringRecord* r = new_string(i < 300 ? std::string("same") : std::to_string(rng() % 1000));
    RuntimeStringArrayAppend(b, r);
    string_unlock(r);
  }
  RuntimeStringArraySort(b);
  for (int32_t i = 1; i < 600; ++i) {
    StringRecord* x = RuntimeDirectReadStringArray(b, i - 1);
    StringRecord* y = RuntimeDirectReadStringArray(b, i);
    // Comparing neighbours is enough to show the whole array is in order; 0 is allowed because of
    // the equal keys.
    EXPECT_LE(StringStrCompare(x, y, 1), 0) << i;
    string_unlock(x);
    string_unlock(y);
  }
  RuntimeDisposeStringArray(b);
}

TEST(FastBooleanArrays, BoundsAndShifts) {
  AllocGuard guard;
  // The argument is the upper bound, so this makes four elements.
  void* f = RuntimeCreateFastBooleanArray(3);
  EXPECT_EQ(RuntimeFastArrayUBound(f), 3);
  for (int32_t i = 0; i < 4; ++i) RuntimeFastWriteBoolArray(f, i, i % 2 ? 0x100 | 1 : 0x100);  // only the low byte counts
  EXPECT_OUT_OF_BOUNDS(RuntimeFastReadBoolArray(f, 4));
  EXPECT_OUT_OF_BOUNDS(RuntimeFastWriteBoolArray(f, -1, 1));
  // The count is 4, so 5 would leave a gap. Inserting at the count itself is allowed here, unlike
  // in the integer arrays.
  EXPECT_OUT_OF_BOUNDS(RuntimeFastBooleanArrayInsert(f, 5, 1));
  // The elements were false, true, false, true; without index 1 they are false, false, true.
  RuntimeFastBooleanArrayRemove(f, 1);
  EXPECT_EQ(RuntimeFastArrayUBound(f), 2);
  EXPECT_FALSE(RuntimeFastReadBoolArray(f, 0));
  EXPECT_FALSE(RuntimeFastReadBoolArray(f, 1));
  EXPECT_TRUE(RuntimeFastReadBoolArray(f, 2));
  RuntimeFastBooleanArrayInsert(f, 3, 1);  // at the count: the end
  // The element at the end made it false, false, true, true; this one in front gives true, false,
  // false, true, true, with bound 4.
  RuntimeFastBooleanArrayInsert(f, 0, 1);
  EXPECT_EQ(RuntimeFastArrayUBound(f), 4);
  EXPECT_TRUE(RuntimeFastReadBoolArray(f, 0));
  EXPECT_TRUE(RuntimeFastReadBoolArray(f, 4));
  // Five elements plus 100 end at index 104, and only the last one appended is true.
  for (int i = 0; i < 100; ++i) RuntimeFastBooleanArrayAppend(f, i == 99);
  EXPECT_TRUE(RuntimeFastReadBoolArray(f, 104));
  // Index 4 was true before this shrink, so a stale byte would show when the array grows again.
  RuntimeRedimFastBoolArray(f, 1);
  RuntimeRedimFastBoolArray(f, 50);  // the grown elements are false again
  EXPECT_FALSE(RuntimeFastReadBoolArray(f, 4));
  RuntimeDisposeFastBooleanArray(f);
}

}  // namespace
}  // namespace zq
