// The boundary between compiled code and the runtime, exercised by real
// assembly routines (boundary_fixture.S) against stand-in runtime routines.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "base/abi/boundary.h"



extern "C" {
// Adds a skew to the stack before the call; the result is a set of bits, one for each thing
// checked.
uint32_t compiled_call_misaligned(uint32_t skew);
uint32_t compiled_double_loop(uint32_t n);
uint32_t compiled_bool_result(uint32_t v);
uint32_t compiled_clobber(uint32_t a, uint32_t b);
uint32_t compiled_return_word(uint32_t v);
double compiled_scale(double x, uint32_t k);
uint32_t compiled_root_probe(uint32_t a, uint32_t b);
uint32_t call_core_keeps_registers();
}

namespace {

int32_t sum3(int32_t a, int32_t b, int32_t c) { return a + b + c; }
double half(double x) { return x / 2; }
bool is_odd(uint32_t v) { return (v & 1) != 0; }
bool check_align() {
  // A body entered with a 16-aligned stack at its call has ebp = 16k + 8.
  auto fp = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  // The call pushes a 4-byte return address and the prologue pushes ebp, so a stack aligned at the
  // call leaves the frame pointer 8 below a multiple of 16; adding 8 must give remainder 0.
  return (fp + 8) % 16 == 0;
}

}  // namespace

extern "C" {
// A const object has internal linkage by default in C++, so extern is needed, and the C linkage
// keeps the name unmangled for assembly routines to refer to.
extern const zq::abi::EntryDesc test_desc_sum3 = zq::abi::desc_of<&sum3>();
extern const zq::abi::EntryDesc test_desc_half = zq::abi::desc_of<&half>();
extern const zq::abi::EntryDesc test_desc_is_odd = zq::abi::desc_of<&is_odd>();
extern const zq::abi::EntryDesc test_desc_check_align = zq::abi::desc_of<&check_align>();
}

TEST(Boundary, ArgumentWordsFollowTheSignature) {
  EXPECT_EQ(test_desc_sum3.words, 3u);
  EXPECT_EQ(test_desc_half.words, 2u);  // a Double takes two words
  EXPECT_EQ(test_desc_check_align.words, 0u);
}

TEST(Boundary, CompiledCallsSurviveAnyStackSkew) {
  // These are the four word-sized offsets a stack can have within 16 bytes.
  for (uint32_t skew : {0u, 4u, 8u, 12u}) {
    SCOPED_TRACE(skew);
    // Each bit reports one check, so a failure names the register or property that was lost; a
    // full pass sets bits 0 to 6, which is 127.
    uint32_t bits = compiled_call_misaligned(skew);
    EXPECT_TRUE(bits & 1) << "argument words or result";
    EXPECT_TRUE(bits & 2) << "ebx";
    EXPECT_TRUE(bits & 4) << "esi";
    EXPECT_TRUE(bits & 8) << "edi";
    EXPECT_TRUE(bits & 16) << "ebp";
    EXPECT_TRUE(bits & 32) << "esp";
    EXPECT_TRUE(bits & 64) << "the C++ body did not get a 16-aligned stack";
  }
}

TEST(Boundary, DoubleResultsLeaveTheX87StackBalanced) {
  // half(2i) = i; sum over i < 20 is 190; TOP must be 0 after popping each.
  uint32_t r = compiled_double_loop(20);
  // The low three bits hold TOP. One leaked result per pass would move it by 20 mod 8 = 4, so the
  // leak could not wrap round to 0 and stay hidden.
  EXPECT_EQ(r & 7u, 0u) << "x87 stack depth";
  EXPECT_EQ(r >> 8, 190u);
}

TEST(Boundary, BooleanResultOfARuntimeRoutineIsInAl) {
  EXPECT_EQ(compiled_bool_result(7), 1u);
  EXPECT_EQ(compiled_bool_result(0x100), 0u);  // bit 8 must not leak into al
}

TEST(Boundary, BooleanResultOfCompiledCodeReadsLowByteOnly) {
  auto code = reinterpret_cast<zq::abi::CodePtr>(&compiled_return_word);
  // Only the low byte decides: 0xFFFFFF00 and 0x100 are nonzero words, yet they read as false
  // because their low byte is 0.
  EXPECT_TRUE(zq::abi::call_compiled_bool(code, {0xFFFFFF01u}));
  EXPECT_FALSE(zq::abi::call_compiled_bool(code, {0xFFFFFF00u}));
  EXPECT_FALSE(zq::abi::call_compiled_bool(code, {0x100u}));
  EXPECT_TRUE(zq::abi::call_compiled_bool(code, {1u}));
}

TEST(Boundary, CallIntoCompiledCodeKeepsCalleeSavedRegisters) {
  EXPECT_EQ(call_core_keeps_registers(), 1u);
  // And through the C++ helper, with the compiler's own live registers.
  uint32_t a = 40, b = 2, total = 0;
  for (int i = 0; i < 8; ++i)
    total += zq::abi::call_compiled(reinterpret_cast<zq::abi::CodePtr>(&compiled_clobber), {a + i, b});
  // The calls return 42, 43 and so on up to 49, which add up to 336 + 28 = 364. A live register
  // lost across a call would spoil the sum or the loop.
  EXPECT_EQ(total, 8u * 42u + 28u);
}

TEST(Boundary, DoubleResultOfCompiledCode) {
  double x = 1.25;
  uint32_t lo, hi;
  static_assert(sizeof x == 8);
  // A double argument travels as two 32-bit words, low word first. Copying bytes avoids reading
  // the double through a pointer of another type.
  __builtin_memcpy(&lo, &x, 4);
  __builtin_memcpy(&hi, reinterpret_cast<char*>(&x) + 4, 4);
  for (int i = 0; i < 12; ++i)  // more than eight: an unpopped result would overflow
    EXPECT_DOUBLE_EQ(zq::abi::call_compiled_f64(reinterpret_cast<zq::abi::CodePtr>(&compiled_scale), {lo, hi, 4u}), 5.0);
}

TEST(Boundary, RootCallStartsTheFrameChainAndSetsPrecision) {
  uint16_t before;
  asm volatile("fnstcw %0" : "=m"(before));
  // The probe packs its findings into one word: bit 31 is set if ebp was not 0, bits 16 to 23 hold
  // 3 + 4 = 7, and the low 16 bits hold the control word.
  uint32_t r = zq::abi::call_root(reinterpret_cast<zq::abi::CodePtr>(&compiled_root_probe), {3u, 4u});
  EXPECT_EQ(r & 0x80000000u, 0u) << "ebp was not 0 at the root";
  EXPECT_EQ(r & 0xFFFFu, 0x027Fu);
  EXPECT_EQ((r >> 16) & 0xFFu, 7u);
  uint16_t after;
  asm volatile("fnstcw %0" : "=m"(after));
  EXPECT_EQ(before, after) << "the caller's control word is restored";
}

namespace {
int32_t throws_bad_alloc() { throw std::bad_alloc(); }
// An int is not derived from std::exception, so this body reaches the handling for unknown
// exceptions, apart from the one for failed allocation.
int32_t throws_other() { throw 42; }
}  // namespace

TEST(BoundaryDeathTest, NoCppExceptionCrossesIntoCompiledCode) {
  auto bad_alloc_body = reinterpret_cast<zq::abi::CodePtr>(&zq::abi::Wrap<&throws_bad_alloc>::call);
  auto other_body = reinterpret_cast<zq::abi::CodePtr>(&zq::abi::Wrap<&throws_other>::call);
  // EXPECT_EXIT runs the call in a child process, so exit code 2 ends the child and not the test
  // program; the text is matched against the child's stderr.
  EXPECT_EXIT(zq::abi::call_compiled(bad_alloc_body), ::testing::ExitedWithCode(2), "run out of memory");
  EXPECT_EXIT(zq::abi::call_compiled(other_body), ::testing::ExitedWithCode(2), "internal error");
}
