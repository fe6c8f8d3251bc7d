// The array entry routines of the Int, Single, Double and String families
// and of fast Boolean arrays (the Object family lives with the objects).
//
// Invariants:
// - Single elements are floats: a Double argument is rounded when stored
//   and widened when read. Double elements are 8 bytes.
// - A String element owns one reference: a store takes the new reference
//   before giving up the old one; a read hands the caller a reference of
//   its own; nil is stored as null.
// - Bad indexes raise (see array.h) before anything changes.
#include <cstring>

#include "entry_decls.h"
#include "values/array.h"
#include "values/array_sort.h"
#include "values/char_tables.h"
#include "values/fast_bool_array.h"
#include "values/string_functions.h"
#include "values/string_handle.h"

namespace zq::entry {
namespace {

// Gives the array code a typed surface: each routine casts the untyped pointer, asks for an
// element's slot with the width of its family, and passes the slot to a get or put helper that
// converts the value. The helpers accept a null slot, which is how null arrays and unwritten
// elements read as zero and how writes to a null array vanish. What a family owns shows only in
// the release it passes: release_string for strings, null for numbers. Fast Boolean arrays are a
// separate record with their own functions.
ArrayRecord* arr(void* a) { return static_cast<ArrayRecord*>(a); }
// The cast is unchecked, so a pointer from RuntimeCreateFastBooleanArray may go only to the Fast
// routines, and an ordinary array only to the others.
FastBoolArray* fba(void* a) { return static_cast<FastBoolArray*>(a); }

// Has the shape of ElementRelease, so the array code can give up string elements without knowing
// their type.
void release_string(void* s) { string_unlock(static_cast<StringRecord*>(s)); }

int32_t get_int(const uint8_t* slot) {
  int32_t v = 0;
  // The zero set above stands when there is no slot, so a missing element needs no storage to be
  // read.
  if (slot) std::memcpy(&v, slot, 4);
  return v;
}
void put_int(uint8_t* slot, int32_t v) {
  if (slot) std::memcpy(slot, &v, 4);
}
double get_single(const uint8_t* slot) {
  float v = 0;
  if (slot) std::memcpy(&v, slot, 4);
  return v;
}
void put_single(uint8_t* slot, double v) {
  // Precision is lost here: 0.1 is stored as the nearest float and reads back as about
  // 0.100000001.
  const float f = static_cast<float>(v);
  if (slot) std::memcpy(slot, &f, 4);
}
double get_double(const uint8_t* slot) {
  double v = 0;
  if (slot) std::memcpy(&v, slot, 8);
  return v;
}
void put_double(uint8_t* slot, double v) {
  if (slot) std::memcpy(slot, &v, 8);
}
StringRecord* get_string(const uint8_t* slot) {
  if (!slot) return nullptr;
  StringRecord* s;
  std::memcpy(&s, slot, sizeof s);
  // This reference belongs to the caller, so the string outlives a later overwrite or removal of
  // the element.
  string_lock(s);
  return s;
}
void put_string(uint8_t* slot, StringRecord* s) {
  if (!slot) return;
  // Storing the string a slot already holds shows why the order matters: if the slot had the last
  // reference, unlocking first would free the string about to be stored.
  string_lock(s);
  StringRecord* old;
  std::memcpy(&old, slot, sizeof old);
  std::memcpy(slot, &s, sizeof s);
  string_unlock(old);
}

int32_t locale_order(StringRecord* a, StringRecord* b) {
  const auto view = [](StringRecord* s) {
    // A null element compares as an empty string. The length comes from the record, so the text is
    // not cut at a zero byte.
    return s ? std::string_view(s->text(), static_cast<size_t>(s->length)) : std::string_view();
  };
  return strfn::str_compare(system_char_tables(), view(a), view(b), 1);
}

}  // namespace

// ---- creation, bounds, disposal -------------------------------------------

void* RuntimeCreateArray() { return array_create(); }
// Called once per dimension, outermost first, after creation. Until the first call every index
// raises, because the bounds start at -1.
void RuntimeArrayCreateAddIndex(void* a, int32_t lower, int32_t upper) { array_add_dimension(arr(a), lower, upper); }
int32_t RuntimeUBound(void* a) { return array_ubound(arr(a)); }
// d is 0-based. Neither this nor the disposal below takes a width, since each list carries its
// own; with no release they suit any plain number.
void RuntimeRedimIntArrayLevel(void* a, int32_t d, int32_t u) { array_redim(arr(a), d, u, nullptr); }
void RuntimeRedimStringArrayLevel(void* a, int32_t d, int32_t u) { array_redim(arr(a), d, u, release_string); }
void RuntimeDisposeIntArray(void* a) { array_dispose(arr(a), nullptr); }
void RuntimeDisposeStringArray(void* a) { array_dispose(arr(a), release_string); }

// ---- direct access ---------------------------------------------------------

int32_t RuntimeDirectReadIntArray(void* a, int32_t i) { return get_int(array_direct_read(arr(a), i, 4, false)); }
double RuntimeDirectReadSingleArray(void* a, int32_t i) { return get_single(array_direct_read(arr(a), i, 4, true)); }
// Passing 8 widens the list before the slot is located, even on a read, so a Double is never taken
// from 4-byte slots.
double RuntimeDirectReadDoubleArray(void* a, int32_t i) { return get_double(array_direct_read(arr(a), i, 8, true)); }
StringRecord* RuntimeDirectReadStringArray(void* a, int32_t i) {
  return get_string(array_direct_read(arr(a), i, 4, true));
}
void RuntimeDirectWriteIntArray(void* a, int32_t i, int32_t v) { put_int(array_direct_write(arr(a), i, 4, false), v); }
void RuntimeDirectWriteSingleArray(void* a, int32_t i, double v) {
  put_single(array_direct_write(arr(a), i, 4, true), v);
}
void RuntimeDirectWriteDoubleArray(void* a, int32_t i, double v) {
  put_double(array_direct_write(arr(a), i, 8, true), v);
}
// The array takes its own reference in put_string; the caller still holds the one it came with.
void RuntimeDirectWriteStringArray(void* a, int32_t i, StringRecord* v) {
  put_string(array_direct_write(arr(a), i, 4, true), v);
}

// ---- append, insert, remove --------------------------------------------------

void RuntimeIntArrayAppend(void* a, int32_t v) { put_int(array_append(arr(a), 4), v); }
void RuntimeSingleArrayAppend(void* a, double v) { put_single(array_append(arr(a), 4), v); }
void RuntimeDoubleArrayAppend(void* a, double v) { put_double(array_append(arr(a), 8), v); }
// The new slot must be zeroed: put_string unlocks whatever the slot held before.
void RuntimeStringArrayAppend(void* a, StringRecord* v) { put_string(array_append(arr(a), 4), v); }
void RuntimeIntArrayInsert(void* a, int32_t i, int32_t v) { put_int(array_insert(arr(a), i, 4), v); }
void RuntimeSingleArrayInsert(void* a, int32_t i, double v) { put_single(array_insert(arr(a), i, 4), v); }
void RuntimeDoubleArrayInsert(void* a, int32_t i, double v) { put_double(array_insert(arr(a), i, 8), v); }
void RuntimeStringArrayInsert(void* a, int32_t i, StringRecord* v) { put_string(array_insert(arr(a), i, 4), v); }
void RuntimeIntArrayRemove(void* a, int32_t i) { array_remove(arr(a), i, nullptr); }
// The element's reference is given up before the later ones close over it.
void RuntimeStringArrayRemove(void* a, int32_t i) { array_remove(arr(a), i, release_string); }

// ---- multi-index access --------------------------------------------------------

void RuntimeArrayStartReadAccess(void* a, int32_t i) { array_start_access(arr(a), i, false); }
// Use the write forms for the whole path: they create missing rows, while after a read form a
// missing row leaves no list and the final write stores nothing.
void RuntimeArrayStartWriteAccess(void* a, int32_t i) { array_start_access(arr(a), i, true); }
void RuntimeArrayAddReadIndex(void* a, int32_t i) { array_add_access_index(arr(a), i, false); }
void RuntimeArrayAddWriteIndex(void* a, int32_t i) { array_add_access_index(arr(a), i, true); }
int32_t RuntimeReadIntArray(void* a, int32_t i) { return get_int(array_final_read(arr(a), i, 4)); }
double RuntimeReadSingleArray(void* a, int32_t i) { return get_single(array_final_read(arr(a), i, 4)); }
double RuntimeReadDoubleArray(void* a, int32_t i) { return get_double(array_final_read(arr(a), i, 8)); }
StringRecord* RuntimeReadStringArray(void* a, int32_t i) { return get_string(array_final_read(arr(a), i, 4)); }
void RuntimeWriteIntArray(void* a, int32_t i, int32_t v) { put_int(array_final_write(arr(a), i, 4), v); }
void RuntimeWriteSingleArray(void* a, int32_t i, double v) { put_single(array_final_write(arr(a), i, 4), v); }
void RuntimeWriteDoubleArray(void* a, int32_t i, double v) { put_double(array_final_write(arr(a), i, 8), v); }
// Rows made on the way down start empty, so the slot's old value is null on a first store.
void RuntimeWriteStringArray(void* a, int32_t i, StringRecord* v) { put_string(array_final_write(arr(a), i, 4), v); }

// ---- sorting ------------------------------------------------------------------

void RuntimeIntArraySort(void* a) {
  // Null arrays and arrays of several dimensions yield no list and stay unsorted.
  if (ElementList* l = array_sortable_list(arr(a), 4))
    sort_ints(reinterpret_cast<int32_t*>(l->block), l->count);
}
void RuntimeSingleArraySort(void* a) {
  if (ElementList* l = array_sortable_list(arr(a), 4)) sort_singles(reinterpret_cast<float*>(l->block), l->count);
}
void RuntimeDoubleArraySort(void* a) {
  if (ElementList* l = array_sortable_list(arr(a), 8)) sort_doubles(reinterpret_cast<double*>(l->block), l->count);
}
void RuntimeStringArraySort(void* a) {
  // Sorting only moves pointers within the block, so no reference counts change.
  if (ElementList* l = array_sortable_list(arr(a), 4))
    sort_strings(reinterpret_cast<StringRecord**>(l->block), l->count, locale_order);
}

// ---- fast Boolean arrays -----------------------------------------------------------

void* RuntimeCreateFastBooleanArray(int32_t upper) { return fast_bool_create(upper); }
void RuntimeDisposeFastBooleanArray(void* a) { fast_bool_dispose(fba(a)); }
// An empty array has count 0 and so reports -1, as ordinary arrays do.
int32_t RuntimeFastArrayUBound(void* a) { return fast_bool_count(fba(a)) - 1; }
void RuntimeRedimFastBoolArray(void* a, int32_t upper) { fast_bool_redim(fba(a), upper); }
bool RuntimeFastReadBoolArray(void* a, int32_t i) { return fast_bool_read(fba(a), i); }
void RuntimeFastWriteBoolArray(void* a, int32_t i, Bool32 v) { fast_bool_write(fba(a), i, as_bool(v)); }
void RuntimeFastBooleanArrayAppend(void* a, Bool32 v) { fast_bool_append(fba(a), as_bool(v)); }
void RuntimeFastBooleanArrayInsert(void* a, int32_t i, Bool32 v) { fast_bool_insert(fba(a), i, as_bool(v)); }
void RuntimeFastBooleanArrayRemove(void* a, int32_t i) { fast_bool_remove(fba(a), i); }

}  // namespace zq::entry
