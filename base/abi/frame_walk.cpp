// The exception walk over compiled frames: see frame_walk.h.
#include "base/abi/frame_walk.h"

#include <cstring>

namespace zq::abi {

namespace {

constexpr uint32_t kMaxFrameStep = 4096;

class Walk {
 public:
  Walk(const WalkBounds& b, const WalkHooks& h) : b_(b), h_(h) {}

  bool code(uint32_t a, uint32_t n) const { return a >= b_.code_lo && a < b_.code_hi && n <= b_.code_hi - a; }
  bool stack(uint32_t a, uint32_t n) const {
    return a >= b_.stack_lo && a < b_.stack_hi && n <= b_.stack_hi - a;
  }
  // Compiled code keeps its slots in aligned words; anything else is a damaged table.
  bool slot_ok(uint32_t a) const { return (a & 3u) == 0 && stack(a, 4); }
  uint8_t byte(uint32_t a) const { return *reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(a)); }
  uint32_t word(uint32_t a) const {
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<const void*>(static_cast<uintptr_t>(a)), 4);
    return v;
  }
  uint32_t* slot(uint32_t a) const { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(a)); }

  void release(uint8_t op, uint32_t at) const {
    if (!slot_ok(at)) return;  // a slot the stack does not hold: nothing to release
    if (op == 1 || op == 5) h_.release_string(slot(at));
    else h_.release_object(slot(at));
  }

  // Applies the call-site operations; returns the end of the descriptor and
  // whether the frame catches nothing.
  uint32_t call_site(uint32_t F, uint32_t A, bool* no_catch) const {
    uint32_t end = A + 2 + byte(A + 1);
    if (end > b_.code_hi) end = b_.code_hi;
    uint32_t p = A + 3;
    while (p < end) {
      uint8_t op = byte(p++);
      if (op == 0) break;
      if (op == 1 || op == 2) {
        if (p >= end) break;
        release(op, F + 8 + byte(p++));
      } else if (op == 7) {
        *no_catch = true;
      }
    }
    return end;
  }

  // The first C9 C3 2F at or after `from`; 0 when code1 holds none.
  uint32_t trailer(uint32_t from) const {
    for (uint32_t q = from; q + 3 <= b_.code_hi && q + 3 > q; ++q)
      if (byte(q) == 0xC9 && byte(q + 1) == 0xC3 && byte(q + 2) == 0x2F) return q + 3;
    return 0;
  }

  // Applies the frame operations; true when a handler takes e.
  bool frame_ops(Object* e, uint32_t P, uint32_t t, bool no_catch, WalkOutcome* out) const {
    while (code(t, 1)) {
      uint8_t op = byte(t++);
      if (op == 0) return false;
      if (op == 4) {
        if (!code(t, 6)) return false;
        uint32_t c = (uint32_t{byte(t)} << 8) | byte(t + 1);
        uint32_t d = t + 2;
        uint32_t r = (uint32_t{byte(d)} << 24) | (uint32_t{byte(d + 1)} << 16) | (uint32_t{byte(d + 2)} << 8) |
                     byte(d + 3);
        t = d + 4;
        uint32_t target = d + r;  // 32-bit wrap-around: r is signed
        if (no_catch || !code(target, 1) || !slot_ok(P - 4) || !h_.is_instance(e, c)) continue;
        *slot(P - 4) = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e));
        *out = WalkOutcome{WalkOutcome::Handler, P, target};
        return true;
      }
      if (op == 5 || op == 6) {
        if (!code(t, 2)) return false;
        auto o = static_cast<int16_t>((uint16_t{byte(t)} << 8) | byte(t + 1));
        t += 2;
        release(op, P + static_cast<uint32_t>(static_cast<int32_t>(o)));
      }
    }
    return false;
  }

 private:
  const WalkBounds& b_;
  const WalkHooks& h_;
};

}  // namespace

WalkOutcome walk_compiled_frames(Object* e, uint32_t F, const WalkBounds& b, const WalkHooks& h) {
  Walk w(b, h);
  const WalkOutcome unhandled{WalkOutcome::Unhandled, 0, 0};
  while (F != 0) {
    if (!w.stack(F, 12)) return unhandled;
    uint32_t P = w.word(F);
    uint32_t A = w.word(F + 4);
    if (b.boundary_return && A == b.boundary_return && P == b.boundary_frame)
      return WalkOutcome{WalkOutcome::Boundary, P, 0};
    if (w.code(A, 3) && w.byte(A) == 0xEB && w.byte(A + 2) == 0x2F) {
      bool no_catch = false;
      uint32_t end = w.call_site(F, A, &no_catch);
      if (uint32_t t = w.trailer(end)) {
        WalkOutcome out{};
        if (w.frame_ops(e, P, t, no_catch, &out)) return out;
      }
      w.release(6, P - 4);
    }
    if (P <= F || P - F > kMaxFrameStep) return unhandled;
    F = P;
  }
  return unhandled;
}

}  // namespace zq::abi
