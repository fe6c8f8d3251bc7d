// Variants, collections and memory blocks through their entry routines,
// with the allocator's accounting back where it started after each case.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/object_lifecycle.h"
#include "object/variant.h"
#include "tests/memory/alloc_guard.h"
#include "tests/object/class_fixture.h"
#include "tests/values/values_fixture.h"

namespace zq {
namespace {

using namespace entry;
using testing::AllocGuard;
using testing::new_string;
using testing::raised_kind;
using testing::take_text;

// Every variant kind against every conversion: a value, or the exception.
TEST(Variants, ConversionTable) {
  // The class records are set up before the guard starts counting, because they stay registered
  // after the test and would otherwise look like a leak. The other tests keep the same order.
  ClassRecord* thing = testing::make_class("VariantThing", nullptr, 24);
  register_builtin_classes();
  AllocGuard guard;
  Object* o = create_instance(thing);
  StringRecord* twelve = new_string("12");
  // The order must match the enum below, which indexes this array and the table of types. The
  // argument 0x100 | 1 has a low byte of 1 and so counts as true.
  Object* vars[] = {intToVariant(-7), doubleToVariant(-2.7), booleanToVariant(0x100 | 1),
                    stringToVariant(twelve), objectToVariant(o), getNilVariant(), doubleToVariant(NAN)};
  enum { I, D, B, S, O, N, NaN };
  EXPECT_EQ(variantToInt(vars[I]), -7);
  // Conversion cuts toward zero: -2.7 gives -2, where rounding down would give -3.
  EXPECT_EQ(variantToInt(vars[D]), -2);
  EXPECT_EQ(variantToInt(vars[B]), 1);
  // NaN has no integer value; the expected result is the smallest int32, not an exception.
  EXPECT_EQ(variantToInt(vars[NaN]), INT32_MIN);
  EXPECT_TRUE(variantToBoolean(vars[I]));
  EXPECT_TRUE(variantToBoolean(vars[NaN])) << "false only for 0.0";
  Object* low_false = booleanToVariant(0x100);
  EXPECT_FALSE(variantToBoolean(low_false)) << "only the low byte of a Boolean argument counts";
  unlock_object(low_false);
  EXPECT_EQ(variantToDouble(vars[I]), -7.0);
  EXPECT_EQ(variantToDouble(vars[B]), 1.0);
  EXPECT_EQ(take_text(variantToString(vars[I])), "-7");
  Object* half = doubleToVariant(0.5);
  EXPECT_EQ(take_text(variantToString(half)), "0.5");
  unlock_object(half);
  EXPECT_EQ(take_text(variantToString(vars[B])), "True");
  EXPECT_EQ(take_text(variantToString(vars[S])), "12");
  Object* back = variantToObject(vars[O]);
  EXPECT_EQ(back, o);
  unlock_object(back);
  // A string is never parsed as a number: even "12" is a type mismatch.
  for (int k : {S, O, N}) {
    EXPECT_TYPE_MISMATCH(variantToInt(vars[k]));
    EXPECT_TYPE_MISMATCH(variantToDouble(vars[k]));
    EXPECT_TYPE_MISMATCH(variantToBoolean(vars[k]));
  }
  for (int k : {O, N}) EXPECT_TYPE_MISMATCH(variantToString(vars[k]));
  for (int k : {I, D, B, S, N}) EXPECT_TYPE_MISMATCH(variantToObject(vars[k]));
  EXPECT_TYPE_MISMATCH(variantToInt(nullptr));

  // In enum order. The null variant has type 1, while a null pointer has type 0; the IsNull checks
  // below keep the same distinction.
  const int32_t types[] = {2, 5, 11, 8, 13, 1, 5};
  for (int k = I; k <= NaN; ++k) EXPECT_EQ(VarType(vars[k]), types[k]);
  EXPECT_EQ(VarType(nullptr), 0);
  EXPECT_FALSE(IsNull(nullptr));
  EXPECT_TRUE(IsNull(vars[N]));
  EXPECT_TRUE(IsNumeric(vars[D]));
  EXPECT_FALSE(IsNumeric(vars[B]));
  EXPECT_FALSE(IsNumeric(nullptr));

  // One reference is the test's and one the variant's, so neither the conversions nor the refused
  // ones above kept an extra one.
  EXPECT_EQ(twelve->refcount, 2);
  EXPECT_EQ(o->refcount, 2);
  for (Object* v : vars) unlock_object(v);
  EXPECT_EQ(twelve->refcount, 1) << "a variant gives its string back when destroyed";
  EXPECT_EQ(o->refcount, 1);
  string_unlock(twelve);
  unlock_object(o);
}

TEST(Collections, KeysIndexesAndOwnership) {
  register_builtin_classes();
  AllocGuard guard;
  Object* c = new_builtin_instance(static_cast<int>(BuiltinClass::Collection));
  EXPECT_EQ(collectionCount(c), 0);
  EXPECT_OUT_OF_BOUNDS(collectionIdxItem(c, 1));
  // An absent key is no error: the lookup gives null and the removal does nothing, whereas a bad
  // index raises.
  EXPECT_EQ(collectionItem(c, nullptr), nullptr);
  collectionKeyRemove(c, nullptr);

  StringRecord* a = new_string("a");
  StringRecord* upper_a = new_string("A");
  Object* v1 = intToVariant(1);
  Object* v2 = intToVariant(2);
  collectionAdd(c, v1, a);
  collectionAdd(c, v2, upper_a);
  EXPECT_EQ(collectionCount(c), 2);
  // Adding takes a reference to the value and one to the key; the caller keeps its own.
  EXPECT_EQ(v1->refcount, 2);
  EXPECT_EQ(a->refcount, 2);

  Object* got = collectionItem(c, upper_a);
  EXPECT_EQ(got, v1) << "the first entry whose key is equal by name";
  unlock_object(got);
  got = collectionIdxItem(c, 2);
  EXPECT_EQ(got, v2);
  unlock_object(got);
  // Indexes run from 1 to the count, so with two entries both 0 and 3 are refused.
  EXPECT_OUT_OF_BOUNDS(collectionIdxItem(c, 0));
  EXPECT_OUT_OF_BOUNDS(collectionIdxItem(c, 3));
  EXPECT_OUT_OF_BOUNDS(collectionIdxRemove(c, 3));

  // Removes the first match, which is the entry stored under "a", and drops its references to v1
  // and a. The second entry then becomes index 1.
  collectionKeyRemove(c, upper_a);
  EXPECT_EQ(collectionCount(c), 1);
  EXPECT_EQ(v1->refcount, 1);
  EXPECT_EQ(a->refcount, 1);
  got = collectionIdxItem(c, 1);
  EXPECT_EQ(got, v2);
  unlock_object(got);

  collectionAdd(c, nullptr, nullptr);  // nil value, empty key
  Object* nil_item = collectionItem(c, nullptr);
  // A stored null looks the same as an absent key. The removal at index 2 below, which does not
  // raise, shows that the entry was there.
  EXPECT_EQ(nil_item, nullptr);
  collectionIdxRemove(c, 2);
  EXPECT_EQ(collectionCount(c), 1);

  unlock_object(c);  // the rest goes with the collection
  EXPECT_EQ(v2->refcount, 1);
  EXPECT_EQ(upper_a->refcount, 1);
  for (Object* v : {v1, v2}) unlock_object(v);
  for (StringRecord* s : {a, upper_a}) string_unlock(s);
  EXPECT_EQ(raised_kind([] { collectionCount(nullptr); }), BuiltinException::NilObject);
}

TEST(MemoryBlocks, BytesInTheProcessorsOrder) {
  register_builtin_classes();
  AllocGuard guard;
  Object* m = newMemoryBlock(16);
  // A direct pointer to the block's storage, used to check what the accessors really wrote; it is
  // valid only while m lives.
  auto* p = static_cast<uint8_t*>(memoryBlockGetPtr(m));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  // The lowest byte comes first in memory, so 0x01020304 is stored as 04 03 02 01.
  memorySetLong(m, 0, 0x01020304);
  EXPECT_EQ(p[0], 0x04);
  EXPECT_EQ(p[3], 0x01);
  // The two bytes become FF FF, read back as -1 when signed and 65535 when unsigned.
  memorySetShort(m, 4, -1);
  EXPECT_EQ(memoryGetShort(m, 4), -1);
  EXPECT_EQ(memoryGetUShort(m, 4), 65535);
  EXPECT_EQ(memoryGetByte(m, 5), 255);
  // Only the low byte FF of 0x1FF is stored; byte 7 must stay 0.
  memorySetByte(m, 6, 0x1FF);
  EXPECT_EQ(memoryGetByte(m, 6), 255);
  EXPECT_EQ(memoryGetByte(m, 7), 0);
  memorySetSingle(m, 8, 0.1);
  // The value was narrowed to a float when stored, so it equals 0.1f widened again and not the
  // double 0.1.
  EXPECT_EQ(memoryGetSingle(m, 8), static_cast<double>(0.1f));

  StringRecord* abc = new_string("abc");
  // This form is a length byte followed by the text, with no closing zero: 03 'a' 'b' 'c'.
  memorySetPString(m, 0, abc);
  EXPECT_EQ(std::memcmp(p, "\x03" "abc", 4), 0);
  EXPECT_EQ(take_text(memoryGetPString(m, 0)), "abc");
  memorySetCString(m, 10, abc);
  EXPECT_EQ(take_text(memoryGetCString(m, 10)), "abc");
  // A null string is the empty text, so only its closing zero is written and the old 'b' after it
  // remains.
  memorySetCString(m, 10, nullptr);
  EXPECT_EQ(p[10], 0);
  EXPECT_EQ(p[11], 'b');
  string_unlock(abc);

  // Stores the address of m's bytes inside m itself. Reading it back gives a separate object over
  // the same storage, so both show the same long at offset 0.
  memorySetPtr(m, 12, m);
  Object* view = memoryGetPtr(m, 12);
  EXPECT_EQ(memoryBlockGetPtr(view), p);
  EXPECT_EQ(memoryGetLong(view, 0), memoryGetLong(m, 0));
  unlock_object(view);  // a view never frees the bytes it shows
  memorySetPtr(m, 12, nullptr);
  EXPECT_EQ(memoryGetPtr(m, 12), nullptr);

  // A block of size 0 has no storage, so its pointer is null and even offset 0 is out of bounds.
  Object* empty = newMemoryBlock(0);
  EXPECT_EQ(memoryBlockGetPtr(empty), nullptr);
  EXPECT_OUT_OF_BOUNDS(memoryGetByte(empty, 0));
  unlock_object(empty);
  unlock_object(m);
}

// An owned block never reads or writes outside its bytes.
TEST(MemoryBlocks, AccessOutsideAnOwnedBlockRaisesAndTouchesNothing) {
  register_builtin_classes();
  AllocGuard guard;
  Object* m = newMemoryBlock(8);
  auto* p = static_cast<uint8_t*>(memoryBlockGetPtr(m));
  // Bytes 5 to 8 would be needed, but the block ends at 7.
  EXPECT_OUT_OF_BOUNDS(memoryGetLong(m, 5));
  EXPECT_OUT_OF_BOUNDS(memorySetLong(m, -1, 1));
  EXPECT_OUT_OF_BOUNDS(memoryGetByte(m, 8));
  // Here offset plus size exceeds the int32 range, so a bounds check that adds them in 32 bits
  // could wrap round and let the write through.
  EXPECT_OUT_OF_BOUNDS(memorySetShort(m, INT32_MAX, 1));
  EXPECT_OUT_OF_BOUNDS(memoryGetSingle(m, 6));
  StringRecord* long_text = new_string("0123456789");
  // Ten characters and a closing zero need 11 bytes, and so does the form with a length byte; the
  // block has 8.
  EXPECT_OUT_OF_BOUNDS(memorySetCString(m, 0, long_text));
  EXPECT_OUT_OF_BOUNDS(memorySetPString(m, 0, long_text));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], 0) << "a refused write leaves every byte";
  string_unlock(long_text);
  p[7] = 200;  // a length byte pointing past the end
  EXPECT_OUT_OF_BOUNDS(memoryGetPString(m, 7));
  std::memset(p, 'x', 8);  // no zero byte: the text stops at the end
  EXPECT_EQ(take_text(memoryGetCString(m, 4)), "xxxx");
  memoryGetLong(m, 4);  // the last four bytes fit
  unlock_object(m);
  // A null block raises NilObject, not OutOfBounds, although the offset is 0.
  EXPECT_EQ(raised_kind([] { memoryGetLong(nullptr, 0); }), BuiltinException::NilObject);
}

}  // namespace
}  // namespace zq
