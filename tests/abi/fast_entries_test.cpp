// The hand-written hot entries: lock and unlock of strings straight from
// compiled code, entering the runtime only when a count reaches 0.
#include <gtest/gtest.h>

#include "base/abi/boundary.h"
#include "loader/entry_table.h"
#include "base/allocator.h"
#include "values/string_handle.h"

namespace {

zq::abi::CodePtr entry(const char* name) { return zq::find_entry_linear(name); }
// Compiled code takes arguments as 32-bit words, so the record's address is passed as one.
uint32_t w(zq::StringRecord* s) { return zq::abi::word(s); }

}  // namespace

TEST(FastEntries, StringCountsAndTheFreeAtZero) {
  // Taken before the string exists, so that the comparison after the last unlock covers its
  // allocation too.
  const auto before = zq::mem::allocator_stats();
  zq::StringRecord* s = zq::StringHandle::from("fast path").detach();  // count 1, ours
  for (const char* lock : {"RuntimeLockString", "VELTLockString"}) zq::abi::call_compiled(entry(lock), {w(s)});
  // The count of 1 from detach plus one lock through each of the two names gives 3.
  EXPECT_EQ(s->refcount, 3);
  zq::abi::call_compiled(entry("RuntimeUnlockString"), {w(s)});
  zq::abi::call_compiled(entry("VELTUnlockString"), {w(s)});
  EXPECT_EQ(s->refcount, 1);
  // The record is gone after this call, so s must not be read again; from here only the allocator
  // figures are compared.
  zq::abi::call_compiled(entry("RuntimeUnlockString"), {w(s)});  // 0: freed through the runtime
  const auto after = zq::mem::allocator_stats();
  EXPECT_EQ(after.bytes_in_use, before.bytes_in_use);
  EXPECT_EQ(after.live_blocks, before.live_blocks);
  for (const char* name : {"RuntimeLockString", "RuntimeUnlockString", "RuntimeLockObject", "RuntimeUnlockObject"})
    zq::abi::call_compiled(entry(name), {0u});  // nil is ignored
}

TEST(FastEntries, ALiteralAtZeroIsNotFreed) {
  static uint8_t chars[] = {3, 'a', 'b', 'c', 0};
  static zq::StringRecord literal{1, chars, 3, 3};  // capacity == length: laid down by the compiler
  const auto before = zq::mem::allocator_stats();
  zq::abi::call_compiled(entry("RuntimeUnlockString"), {w(&literal)});
  // The count does reach 0, but the record stays readable because static memory does not belong to
  // the allocator.
  EXPECT_EQ(literal.refcount, 0);
  EXPECT_EQ(zq::mem::allocator_stats().live_blocks, before.live_blocks);
  // The record is static, so a repeated run in the same process would otherwise start from 0.
  literal.refcount = 1;
}

TEST(FastEntries, HotRowsBypassTheCommonThunk) {
  for (const auto& r : zq::kRoutines) {
    std::string n = r.name;
    bool hot = n == "RuntimeLockString" || n == "RuntimeUnlockString" || n == "RuntimeLockObject" ||
               n == "RuntimeUnlockObject";
    if (!hot) continue;
    auto* code = static_cast<const uint8_t*>(r.stub);
    // 0xB8 is the opcode that loads a 32-bit constant into eax, so the first byte is enough to
    // tell a generic stub from a hot entry.
    EXPECT_NE(code[0], 0xB8) << n << " starts like a generic stub (mov $desc, %eax)";
  }
}
