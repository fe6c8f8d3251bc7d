// Language exceptions between compiled code and the runtime.
//
// The stack is a sequence of segments: runs of compiled frames and runs of
// C++ frames, joined only at the boundary (entry thunk and Wrap on the way
// in, zq_call_core on the way out). C++ frames are unwound by C++, compiled
// frames by the walk of frame_walk.h:
// - Inside the runtime a raise is a C++ throw of LanguageUnwind, which runs
//   every destructor up to the nearest entry Wrap.
// - The Wrap, after its catch block has ended, continues the raise in the
//   compiled frames above its thunk (continue_raise): a handler found there
//   runs; when the run of compiled frames ends at a zq_call_core frame, that
//   call returns to its C++ caller, which throws LanguageUnwind again (or,
//   for callers that must not throw, keeps the exception pending).
// - A raise no compiled frame handles ends the process (the unhandled end
//   installed by the object runtime).
//
// Invariants:
// - A LanguageUnwind carries exactly one reference to its exception object
//   (never null); whoever stops it takes over that reference.
// - Every call from the runtime into compiled code pushes a segment record
//   (thread-local chain) for its duration; the walk never goes past the
//   innermost record.
// - A pending exception (raised where a throw is not allowed: destructors,
//   foreign frames) is kept per thread, the first one only; it surfaces at
//   the next return of an entry routine into compiled code.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "base/abi/abi_types.h"
#include "base/abi/frame_walk.h"

namespace zq::abi {

struct LanguageUnwind {
  Object* exception;
};

// The segment record of one call into compiled code (zq_call_core's frame_rec).
struct SegmentRecord {
  uint32_t esp;  // written by zq_call_core
  uint32_t ebp;  // written by zq_call_core
  SegmentRecord* prev;
  Object* raised;  // set by the walk when the exception leaves the callee
  uint32_t f64;    // the caller expects a Double in st(0)
};

// What the object runtime supplies: table operations and the unhandled end.
struct ExceptionHooks {
  WalkHooks walk;
  void (*release)(Object* e);                // drops one reference
  [[noreturn]] void (*unhandled)(Object* e);  // never returns
};
void set_exception_hooks(const ExceptionHooks& hooks);

// Continues a raise in the compiled frames above the calling entry's thunk.
// Called by Wrap only, outside any catch block.
[[noreturn]] void continue_raise(Object* e);

// The pending exception of this thread (null when none).
extern thread_local Object* t_pending_exception;
inline bool exception_pending() { return t_pending_exception != nullptr; }
// Takes the pending exception (its reference) and clears the slot.
Object* take_pending_exception();
// Keeps e (one reference) pending; a second one is released.
void defer_exception(Object* e);

// Calls into compiled code that throw LanguageUnwind when the callee raised.
uint32_t call_compiled_words(const void* code, uint32_t n, const uint32_t* args);
double call_compiled_words_f64(const void* code, uint32_t n, const uint32_t* args);
// The same, keeping a raise pending instead (never throws).
uint32_t call_compiled_deferred(const void* code, std::initializer_list<uint32_t> args) noexcept;

// Records the top of this thread's outermost compiled segment (call_root).
uint32_t root_segment_top();
void set_root_segment_top(uint32_t top);

// Reports a LanguageUnwind that reached the end of C++ (no entry above it)
// as unhandled; installed as the terminate handler.
void install_unwind_terminate_handler();

}  // namespace zq::abi
