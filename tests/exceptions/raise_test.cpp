// Raising and catching language exceptions between the runtime and
// compiled code (raise_fixture.S), in process.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <vector>

#include "base/abi/boundary.h"
#include "base/abi/compiled_code.h"
#include "base/raise.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/exceptions.h"
#include "object/object_handle.h"
#include "object/object_lifecycle.h"
#include "object/program_classes.h"
#include "values/string_handle.h"

extern "C" {
// For a section whose name is a valid C identifier, the linker defines __start_ and __stop_
// symbols at its two ends; SetUp gets the length of the compiled code from their difference.
extern char __start_zqcode1[], __stop_zqcode1[];
// An empty parameter list with an ellipsis gives the routines that return uint32_t one shared
// type, so run() takes each of them with however many words a test passes.
uint32_t fx_outer(...);
uint32_t fx_outer_nil(...);
uint32_t fx_direct(...);
uint32_t fx_catch_here(...);
uint32_t fx_temps(...);
uint32_t fx_transparent(...);
uint32_t fx_nocatch(...);
void fx_raise_nil(...);
uint32_t fx_recurse(...);
// The tests fill fx_temp_s and fx_temp_o before a run and read fx_caught and the fx_seen words
// after it.
extern uint32_t fx_caught, fx_seen_s, fx_seen_o, fx_seen_t, fx_seen_u, fx_temp_s, fx_temp_o;
}

namespace {

using zq::BuiltinClass;
using zq::BuiltinException;
using zq::Object;
using zq::abi::word;

// A template, because the routines passed here differ in return type (fx_direct gives a word,
// fx_raise_nil nothing).
template <typename F>
uint32_t code(F* f) { return word(reinterpret_cast<const void*>(f)); }

// Stand-in runtime routines, entered through the thunk like real entries.
void raise_kind(uint32_t kind) { zq::raise_builtin_exception(static_cast<BuiltinException>(kind)); }

int g_guards = 0;
// Counts destructor runs, which shows whether the frame holding it was unwound or merely skipped.
struct Guard {
  ~Guard() { ++g_guards; }
};
// A runtime routine that holds a C++ object while it calls compiled code.
uint32_t guarded_callback(uint32_t callee, uint32_t arg) {
  Guard g;
  std::vector<int> v(100, 1);  // a non-trivial object in this frame too
  // When the callee raises, control leaves here by unwinding: the return below is not reached, and
  // g and v are destroyed on the way out.
  zq::abi::call_compiled(reinterpret_cast<zq::abi::CodePtr>(static_cast<uintptr_t>(callee)), {arg, 0});
  return static_cast<uint32_t>(v.size());
}
// A runtime routine that drops an object (its destructor may raise).
void release_object(uint32_t o) { zq::unlock_object(reinterpret_cast<Object*>(static_cast<uintptr_t>(o))); }
void do_nothing() {}

}  // namespace

extern "C" {
// A const at namespace scope has internal linkage even inside extern "C" braces; the explicit
// extern makes this symbol visible to other object files.
extern const zq::abi::EntryDesc fx_nil_desc = zq::abi::desc_of<&zq::entry::RuntimeNilObject>();
// Tests pass the address of such a descriptor as an argument word, which tells the compiled
// routine which runtime routine to enter.
const zq::abi::EntryDesc kind_desc = zq::abi::desc_of<&raise_kind>();
const zq::abi::EntryDesc raise_desc = zq::abi::desc_of<&zq::entry::RuntimeRaiseException>();
const zq::abi::EntryDesc cast_desc = zq::abi::desc_of<&zq::entry::RuntimeCheckCast>();
const zq::abi::EntryDesc callback_desc = zq::abi::desc_of<&guarded_callback>();
const zq::abi::EntryDesc release_desc = zq::abi::desc_of<&release_object>();
const zq::abi::EntryDesc stack_check_desc = zq::abi::desc_of<&zq::entry::RuntimeStackCheck>();
const zq::abi::EntryDesc nothing_desc = zq::abi::desc_of<&do_nothing>();
}

namespace {

class Raise : public ::testing::Test {
 protected:
  void SetUp() override {
    zq::register_builtin_classes();
    zq::install_exception_runtime();
    zq::abi::set_compiled_code(__start_zqcode1, static_cast<uint32_t>(__stop_zqcode1 - __start_zqcode1));
    zq::set_program_classes({zq::builtin_class(BuiltinClass::RuntimeException),
                             zq::builtin_class(BuiltinClass::NilObjectException),
                             zq::builtin_class(BuiltinClass::IllegalCastException)});
    // Starts at 0 so that a check for "nothing caught" can't be misled by an exception left over
    // from a test that stopped early.
    fx_caught = 0;
  }
  // Takes the caught exception (its one reference) from the handler.
  zq::ObjectHandle caught() {
    // Swapping in 0 lets the reference leave fx_caught once; read without clearing, two calls
    // would give two handles that each release the same reference.
    return zq::ObjectHandle::take(reinterpret_cast<Object*>(static_cast<uintptr_t>(std::exchange(fx_caught, 0u))));
  }
  // Without a handler in the compiled frames, the exception comes out of this call as a C++
  // LanguageUnwind.
  static uint32_t run(uint32_t (*f)(...), std::initializer_list<uint32_t> args) {
    return zq::abi::call_compiled(reinterpret_cast<zq::abi::CodePtr>(f), args);
  }
};

struct KindCase {
  BuiltinException kind;
  BuiltinClass cls;
};
const KindCase kKinds[] = {
    {BuiltinException::NilObject, BuiltinClass::NilObjectException},
    {BuiltinException::IllegalCast, BuiltinClass::IllegalCastException},
    {BuiltinException::StackOverflow, BuiltinClass::StackOverflowException},
    {BuiltinException::TypeMismatch, BuiltinClass::TypeMismatchException},
    {BuiltinException::OutOfBounds, BuiltinClass::OutOfBoundsException},
    {BuiltinException::End, BuiltinClass::EndException},
};

// A result of 1 together with a filled fx_caught means the handler ran. The refcount of 1 proves
// that the walk neither leaked a reference nor dropped one, with or without a frame in between.
TEST_F(Raise, EveryBuiltinExceptionIsCaughtOneAndTwoFramesUp) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(zq::builtin_exception_class_name(k.kind));
    auto kind = static_cast<uint32_t>(k.kind);
    // One frame up: the routine that called the raising runtime routine.
    ASSERT_EQ(run(fx_catch_here, {word(&kind_desc), kind, 0}), 1u);
    zq::ObjectHandle e = caught();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->cls, zq::builtin_class(k.cls));
    EXPECT_EQ(e->refcount, 1) << "the handler's slot holds the only reference";
    // Two frames up, through a routine without a handler.
    ASSERT_EQ(run(fx_outer, {code(fx_direct), word(&kind_desc), kind, 0}), 1u);
    zq::ObjectHandle e2 = caught();
    ASSERT_TRUE(e2);
    EXPECT_EQ(e2->cls, zq::builtin_class(k.cls));
    EXPECT_EQ(e2->refcount, 1);
  }
}

TEST_F(Raise, NoRaiseRunsNoHandler) {
  EXPECT_EQ(run(fx_outer, {code(fx_direct), word(&nothing_desc), 0, 0}), 0u);
  EXPECT_EQ(fx_caught, 0u);
}

TEST_F(Raise, HandlerClassesMatchByMembership) {
  // A NilObjectException handler takes NilObjectException...
  EXPECT_EQ(run(fx_outer_nil, {code(fx_direct), word(&fx_nil_desc), 0, 0}), 1u);
  // The returned handle is dropped at once, which releases the exception and leaves fx_caught at
  // 0.
  caught();
  // ...but not IllegalCastException, which passes on to the caller.
  zq::ObjectHandle thing = zq::ObjectHandle::take(zq::create_instance(zq::builtin_class(BuiltinClass::RuntimeException)));
  // The failure line is reached only if run returns normally, meaning that some compiled handler
  // took the wrong class.
  try {
    run(fx_outer_nil, {code(fx_direct), word(&cast_desc), word(thing.get()), 1});
    ADD_FAILURE() << "no handler should have taken it";
  } catch (const zq::abi::LanguageUnwind& u) {
    // The unwind object carries a raw pointer with its one reference; take() makes the handle
    // responsible for releasing it.
    zq::ObjectHandle e = zq::ObjectHandle::take(u.exception);
    EXPECT_EQ(e->cls, zq::builtin_class(BuiltinClass::IllegalCastException));
    EXPECT_EQ(e->refcount, 1);
  }
}

TEST_F(Raise, RaisingAnObjectAddsTheReferenceItTravelsWith) {
  // A program exception class derived from RuntimeException.
  static zq::ClassRecord my_error{};
  my_error.tag = zq::kClassTag;
  my_error.super = zq::builtin_class(BuiltinClass::RuntimeException);
  my_error.instance_size = 28;
  zq::ObjectHandle mine = zq::ObjectHandle::take(zq::create_instance(&my_error));
  ASSERT_EQ(run(fx_outer, {code(fx_direct), word(&raise_desc), word(mine.get()), 0}), 1u);
  zq::ObjectHandle e = caught();
  EXPECT_EQ(e.get(), mine.get());
  // create_instance gives the first reference and the raise adds the second. Without the second,
  // mine and e would both release the same one.
  EXPECT_EQ(mine->refcount, 2) << "ours and the handler's";

  // Raising nil raises a new NilObjectException instead of crashing.
  ASSERT_EQ(run(fx_outer, {code(fx_direct), word(&raise_desc), 0, 0}), 1u);
  EXPECT_EQ(caught()->cls, zq::builtin_class(BuiltinClass::NilObjectException));
}

TEST_F(Raise, TemporariesAreReleasedAndZeroedBeforeTheHandler) {
  zq::StringHandle s = zq::StringHandle::from("local string");
  zq::StringHandle t = zq::StringHandle::from("argument string");
  zq::ObjectHandle o = zq::ObjectHandle::take(zq::create_instance(zq::builtin_class(BuiltinClass::RuntimeException)));
  zq::ObjectHandle u = zq::ObjectHandle::take(zq::create_instance(zq::builtin_class(BuiltinClass::RuntimeException)));
  // The routine owns one more reference of each.
  fx_temp_s = word(t.detach());
  // The handles are used again after detach(), so each keeps its own reference while the routine
  // gets another: 2 before the run, and back to 1 wherever the routine's share is released.
  fx_temp_o = word(u.detach());
  ASSERT_EQ(run(fx_temps, {word(&fx_nil_desc), word(s.detach()), word(o.detach())}), 1u);
  caught();
  EXPECT_EQ(fx_seen_t, 0u) << "call-site string slot (d = 4)";
  EXPECT_EQ(fx_seen_u, 0u) << "call-site object slot (d = 0)";
  EXPECT_EQ(t.get()->refcount, 1);
  EXPECT_EQ(u->refcount, 1);
  EXPECT_EQ(fx_seen_s, 0u) << "released before the handler";
  EXPECT_EQ(s.get()->refcount, 1);
  EXPECT_EQ(fx_seen_o, word(o.get())) << "behind the handler: still held";
  EXPECT_EQ(o->refcount, 2);
  // Gives back the routine's share, which the walk left alone; the handle then holds the last
  // reference.
  zq::unlock_object(o.get());
}

TEST_F(Raise, FramesWithoutDescriptorOrThatCatchNothing) {
  zq::ObjectHandle o = zq::ObjectHandle::take(zq::create_instance(zq::builtin_class(BuiltinClass::RuntimeException)));
  // No descriptor: the frame's handler and its release never apply.
  zq::lock_object(o.get());
  // The lock above raised the count to 2 on behalf of the routine. It is still 2 afterwards, so
  // the test has to drop that share itself.
  ASSERT_EQ(run(fx_outer, {code(fx_transparent), word(&fx_nil_desc), word(o.get()), 0}), 1u);
  caught();
  EXPECT_EQ(o->refcount, 2);
  zq::unlock_object(o.get());
  // Op 7: the handler is skipped, the release still happens.
  zq::lock_object(o.get());
  // Same setup, but here the frame's release runs, so the count falls from 2 to 1 and no unlock
  // follows.
  ASSERT_EQ(run(fx_outer, {code(fx_nocatch), word(&fx_nil_desc), word(o.get()), 0}), 1u);
  caught();
  EXPECT_EQ(o->refcount, 1);
}

TEST_F(Raise, CppFramesBetweenTheRaiseAndTheHandlerAreUnwound) {
  // compiled fx_outer -> fx_direct -> runtime guarded_callback (C++ guard)
  // -> compiled fx_raise_nil -> RuntimeNilObject.
  g_guards = 0;
  // fx_direct passes the last two words on: guarded_callback gets fx_raise_nil as callee and 0 as
  // arg.
  ASSERT_EQ(run(fx_outer, {code(fx_direct), word(&callback_desc), code(fx_raise_nil), 0}), 1u);
  EXPECT_EQ(caught()->cls, zq::builtin_class(BuiltinClass::NilObjectException));
  // 0 would mean the C++ frame was jumped over, and 2 that its cleanup ran twice.
  EXPECT_EQ(g_guards, 1);
  // Nothing is left pending and the next call is plain.
  EXPECT_FALSE(zq::abi::exception_pending());
  EXPECT_EQ(run(fx_outer, {code(fx_direct), word(&nothing_desc), 0, 0}), 0u);
}

TEST_F(Raise, ARaiseInADestructorSurfacesAtTheNextReturnToCompiledCode) {
  static zq::ClassRecord raising{};
  raising.tag = zq::kClassTag;
  raising.instance_size = 24;
  raising.destructor = reinterpret_cast<zq::Code>(&fx_raise_nil);
  // Kept as a raw pointer because release_object drops the only reference; a handle here would
  // release the object a second time.
  Object* o = zq::create_instance(&raising);
  ASSERT_EQ(run(fx_catch_here, {word(&release_desc), word(o), 0}), 1u);
  EXPECT_EQ(caught()->cls, zq::builtin_class(BuiltinClass::NilObjectException));
  EXPECT_FALSE(zq::abi::exception_pending());
}

// Runs fx_recurse on a thread with a small stack: RuntimeStackCheck raises
// stackOverflowException before the stack runs out, and the outermost
// compiled frame catches it.
void* recurse_on_small_stack(void* out) {
  *static_cast<uint32_t*>(out) =
      zq::abi::call_compiled(reinterpret_cast<zq::abi::CodePtr>(&fx_outer),
                             {code(fx_recurse), word(&stack_check_desc), 0, 0});
  // The result travels through the out pointer, so the thread's own return value is unused.
  return nullptr;
}

TEST_F(Raise, StackCheckRaisesStackOverflowBeforeTheStackRunsOut) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1024 * 1024);
  pthread_t t;
  // Starts at 0, so a thread that never stores a result fails the check for 1.
  uint32_t result = 0;
  ASSERT_EQ(pthread_create(&t, &attr, recurse_on_small_stack, &result), 0);
  // The join must come before result is read, since the other thread writes to it. fx_caught is an
  // ordinary global, so the exception caught there can be taken here.
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(result, 1u);
  EXPECT_EQ(caught()->cls, zq::builtin_class(BuiltinClass::StackOverflowException));
}

class RaiseDeath : public Raise {
 protected:
  void SetUp() override {
#ifdef ZQ_TESTS_EMULATED
    // The fast style only forks, while the threadsafe style starts the test binary again for the
    // child process.
    GTEST_FLAG_SET(death_test_style, "fast");
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
    // The override replaces the base SetUp, so it has to be called here; otherwise the runtime and
    // the code range would not be set up.
    Raise::SetUp();
  }
};

TEST_F(RaiseDeath, AnUnhandledExceptionShowsBothLinesAndFails) {
  // The text is a regular expression matched against the child's stderr. The four backslashes
  // become two in the string, which match one literal backslash, so the two lines are expected to
  // be joined by a visible \r.
  EXPECT_EXIT(zq::abi::call_root(reinterpret_cast<zq::abi::CodePtr>(&fx_direct), {word(&fx_nil_desc), 0, 0}),
              ::testing::ExitedWithCode(4),
              "An exception of class NilObjectException was not handled.\\\\rThe application must shut down.");
}

TEST_F(RaiseDeath, AnUnhandledEndExceptionQuitsQuietly) {
  auto end = static_cast<uint32_t>(BuiltinException::End);
  // The pattern ^$ demands an empty stderr. If call_root came back, the printed word would show
  // up, and the child would not have exited with status 0 by itself.
  EXPECT_EXIT(
      {
        zq::abi::call_root(reinterpret_cast<zq::abi::CodePtr>(&fx_direct), {word(&kind_desc), end, 0});
        std::fprintf(stderr, "returned\n");
      },
      ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
