// The exception walk over one run of compiled frames: reads the call-site
// descriptors behind calls and the frame trailers behind the routines'
// closing leave/ret, releases what they name and finds the handler.
//
// Layout (the contract with the compiler):
// - Frame F: [F] the caller's frame pointer P, [F+4] the return address A.
// - Call-site descriptor at A: EB n 2F ops 00. Op 1/2 d: release the
//   string/object slot at F+8+d; op 7: this frame catches nothing; any other
//   op is one byte. A return address without EB ? 2F makes the frame
//   transparent.
// - Trailer: the first C9 C3 2F behind the descriptor, then ops up to 00.
//   Op 4 (BE16 class index, BE32 displacement r): a handler at the address
//   of the displacement field plus r; op 5/6 (BE16 signed offset o): release
//   the string/object slot at P+o; any other op is one byte. A handler that
//   takes the exception stores it in [P-4]; otherwise [P-4] is released.
//
// Invariants (what keeps a damaged table or stack harmless):
// - No byte outside the code range is read: a descriptor's operations stop
//   at A+2+n and at the end of code1, the trailer search and its operations
//   stop at the end of code1, and a handler outside code1 is never taken.
// - No stack word outside [stack_lo, stack_hi) is read or written: frames
//   and every slot named by a table are checked first; a slot that is not
//   4-aligned is no slot of compiled code and is left alone.
// - The walk moves only to a caller frame strictly above the current one and
//   at most 4096 bytes above it, so it ends after finitely many frames and
//   never loops on a frame that points to itself.
#pragma once
#include <cstdint>

#include "base/abi/abi_types.h"

namespace zq::abi {

struct WalkHooks {
  void (*release_string)(uint32_t* slot);  // release what the slot holds, set it to 0
  void (*release_object)(uint32_t* slot);
  bool (*is_instance)(Object* e, uint32_t class_index);
};

struct WalkBounds {
  uint32_t code_lo, code_hi;    // compiled code: [code_lo, code_hi)
  uint32_t stack_lo, stack_hi;  // the walkable stack: [stack_lo, stack_hi)
  uint32_t boundary_return;     // return address that ends the run (0: none)
  uint32_t boundary_frame;      // ...together with this caller frame
};

struct WalkOutcome {
  enum Kind { Handler, Boundary, Unhandled } kind;
  uint32_t frame;    // Handler: the frame pointer the handler runs with
  uint32_t handler;  // Handler: its address
};

// Walks from frame F (the frame of the routine that compiled code called).
// A handler found has already received e in its exception slot.
WalkOutcome walk_compiled_frames(Object* e, uint32_t F, const WalkBounds& b, const WalkHooks& h);

}  // namespace zq::abi
