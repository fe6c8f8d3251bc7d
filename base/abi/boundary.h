// The boundary between compiled code and the runtime.
//
// Invariants:
// - Compiled code reaches the runtime only through entry stubs and
//   zq_common_thunk (thunk.S): a plain frame, 16-byte alignment for C++, the
//   argument words of the routine's descriptor copied, results in eax / edx /
//   st(0) passed through unchanged.
// - The runtime reaches compiled code only through call_compiled_* and
//   call_root_* below (one path): ebx, esi, edi and ebp are saved by the
//   helper, never trusted to the compiled routine; Boolean results are read
//   from the low 8 bits of eax only; Double results come from st(0) and are
//   popped, so the x87 stack stays balanced.
// - Entry bodies never return structs or C++ Booleans across the boundary:
//   Wrap turns a bool result into the 32-bit 0 or 1 compiled code expects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "base/abi/abi_types.h"
#include "base/abi/unwind.h"

extern "C" {
uint32_t zq_call_core(const void* code, uint32_t n, const uint32_t* args, uint32_t* frame_rec);
double zq_call_core_f64(const void* code, uint32_t n, const uint32_t* args, uint32_t* frame_rec);
uint32_t zq_call_root(const void* code, uint32_t n, const uint32_t* args);
double zq_call_root_f64(const void* code, uint32_t n, const uint32_t* args);
void zq_common_thunk();
}

namespace zq::abi {

// What the common thunk needs to call a routine's C++ body.
struct EntryDesc {
  const void* body;
  uint32_t words;  // 32-bit argument words the body takes
};
static_assert(sizeof(EntryDesc) == 8, "thunk.S reads body at +0 and words at +4");

// Argument words of a C++ signature as compiled code pushes them.
template <typename T>
constexpr uint32_t word_count() {
  static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T>, "entry arguments are words");
  static_assert(sizeof(T) == 4 || sizeof(T) == 8, "entry arguments are one or two words");
  return sizeof(T) / 4;
}
template <typename... A>
constexpr uint32_t words_of() { return (0u + ... + word_count<A>()); }

// The C++ side of an entry: a plain cdecl function with the routine's exact
// return kind, and the one place where exceptions pass from C++ into the
// compiled code's tables: a LanguageUnwind caught here (after every C++
// destructor between the raise and here has run) continues as the walk over
// the compiled frames above, once the catch block has ended; so does an
// exception left pending while the routine ran.
// Ends the program when any other C++ exception reaches the boundary:
// compiled code has no unwind information, so none may pass into it.
// Exhausted memory takes the allocator's out-of-memory exit; anything else
// is an internal error. Called from a catch block.
[[noreturn]] void fatal_escaped_exception() noexcept;

template <auto Fn>
struct Wrap;
template <typename R, typename... A, R (*Fn)(A...)>
struct Wrap<Fn> {
  static constexpr uint32_t kWords = words_of<A...>();
  using Ret = std::conditional_t<std::is_same_v<R, bool>, uint32_t, R>;
  static_assert(std::is_void_v<R> || std::is_arithmetic_v<R> || std::is_pointer_v<R>,
                "entries return a word, a Double or nothing");
  static Ret call(A... a) {
    Object* raised = nullptr;
    try {
      if constexpr (std::is_void_v<R>) {
        Fn(a...);
        if (!exception_pending()) return;
      } else if constexpr (std::is_same_v<R, bool>) {
        Ret r = Fn(a...) ? 1u : 0u;
        if (!exception_pending()) return r;
      } else {
        Ret r = Fn(a...);
        if (!exception_pending()) return r;
      }
    } catch (const LanguageUnwind& u) {
      raised = u.exception;
    } catch (...) {
      fatal_escaped_exception();
    }
    continue_raise(raised ? raised : take_pending_exception());
  }
};

template <auto Fn>
constexpr EntryDesc desc_of() {
  return EntryDesc{reinterpret_cast<const void*>(&Wrap<Fn>::call), Wrap<Fn>::kWords};
}

// ---- runtime -> compiled code ----
using CodePtr = const void*;

// A raise that leaves the callee arrives as a LanguageUnwind thrown here.
inline uint32_t call_compiled(CodePtr code, std::initializer_list<uint32_t> args = {}) {
  return call_compiled_words(code, static_cast<uint32_t>(args.size()), args.begin());
}
inline bool call_compiled_bool(CodePtr code, std::initializer_list<uint32_t> args = {}) {
  return (call_compiled(code, args) & 0xFFu) != 0;
}
inline double call_compiled_f64(CodePtr code, std::initializer_list<uint32_t> args = {}) {
  return call_compiled_words_f64(code, static_cast<uint32_t>(args.size()), args.begin());
}

// The outermost call of a thread into compiled code (the entry routine, a
// thread's Run handler): frame chain rooted at ebp = 0, x87 control word 0x027F.
constexpr uint32_t kRootMaxArgs = 8;
uint32_t call_root(CodePtr code, std::initializer_list<uint32_t> args = {});

// Address as a word, for argument lists.
template <typename T>
inline uint32_t word(T* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace zq::abi
