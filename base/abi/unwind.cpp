// Language exceptions between compiled code and the runtime: see unwind.h.
#include "base/abi/unwind.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include "base/abi/boundary.h"
#include "base/abi/compiled_code.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __asan_handle_no_return();
// Jumps out of continue_raise abandon C++ frames without running their epilogues, so
// AddressSanitizer must first clear its stack poisoning or it reports false errors later.
#define ZQ_ASAN_NO_RETURN() __asan_handle_no_return()
#else
#define ZQ_ASAN_NO_RETURN() ((void)0)
#endif

extern "C" {
[[noreturn]] void zq_jump_handler(uint32_t frame, uint32_t handler);
[[noreturn]] void zq_resume_boundary(uint32_t esp, uint32_t ebp, uint32_t f64);
extern char zq_call_core_return[];
}

namespace zq::abi {

thread_local Object* t_pending_exception = nullptr;

namespace {

thread_local SegmentRecord* t_innermost = nullptr;
thread_local uint32_t t_root_top = 0;

// Until set_exception_hooks runs, these defaults clear slots without releasing anything and match
// no handler, so a raise that runs out of frames aborts.
void no_release(uint32_t* slot) { *slot = 0; }
bool never_instance(Object*, uint32_t) { return false; }
void drop_nothing(Object*) {}
[[noreturn]] void abort_unhandled(Object*) { std::abort(); }

ExceptionHooks g_hooks{{no_release, no_release, never_instance}, drop_nothing, abort_unhandled};

uint32_t addr(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Pushes a segment record for one call into compiled code; pops it when the
// call ends, whichever way.
class Segment {
 public:
  explicit Segment(bool f64) {
    rec_.prev = t_innermost;
    rec_.f64 = f64 ? 1 : 0;
    t_innermost = &rec_;
  }
  ~Segment() { t_innermost = rec_.prev; }
  Segment(const Segment&) = delete;
  Segment& operator=(const Segment&) = delete;
  // zq_call_core writes both esp and ebp through this one pointer, so the two fields must stay
  // adjacent and in this order.
  uint32_t* frame_rec() { return &rec_.esp; }
  Object* raised() const { return rec_.raised; }

 private:
  SegmentRecord rec_{};
};

// Frames above the walk's own whose return address is compiled code: the
// first is the thunk frame of the entry that raised.
constexpr int kMaxRuntimeFrames = 8;

}  // namespace

void set_exception_hooks(const ExceptionHooks& hooks) { g_hooks = hooks; }

Object* take_pending_exception() { return std::exchange(t_pending_exception, nullptr); }

void defer_exception(Object* e) {
  if (!e) return;
  // The first exception wins: if A is pending when B arrives, B loses its reference here and A
  // surfaces later.
  if (t_pending_exception) g_hooks.release(e);
  else t_pending_exception = e;
}

uint32_t root_segment_top() { return t_root_top; }
void set_root_segment_top(uint32_t top) { t_root_top = top; }

__attribute__((noinline)) void continue_raise(Object* e) {
  const uint32_t here = addr(__builtin_frame_address(0));
  SegmentRecord* seg = t_innermost;
  // An open segment limits the walk to the frames below its own zq_call_core frame; without one
  // the limit is call_root's frame, or 0 when none is recorded.
  const uint32_t top = seg ? seg->ebp : t_root_top;
  WalkBounds b{compiled_code_begin(), compiled_code_end(), here, top,
               seg ? addr(zq_call_core_return) : 0, seg ? seg->ebp : 0};

  uint32_t F = here;
  uint32_t start = 0;
  // Follows saved ebp links up to the first frame that returns into compiled code. F < top must be
  // tested before the subtraction, which is unsigned: F = top + 4 would give 0xFFFFFFFC and pass
  // the check for the two words read below.
  for (int i = 0; i < kMaxRuntimeFrames && F >= here && F < top && top - F >= 8; ++i) {
    auto* frame = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(F));
    if (in_compiled_code(frame[1], 1)) {
      start = F;
      break;
    }
    if (frame[0] <= F) break;
    F = frame[0];
  }
  if (start == 0 || top == 0) g_hooks.unhandled(e);

  WalkOutcome out = walk_compiled_frames(e, start, b, g_hooks.walk);
  switch (out.kind) {
    case WalkOutcome::Handler:
      ZQ_ASAN_NO_RETURN();
      zq_jump_handler(out.frame, out.handler);
    case WalkOutcome::Boundary:
      // Boundary needs a nonzero boundary_return, so seg is not null here. The record carries e
      // across the jump, after which zq_call_core returns to its C++ caller, which checks
      // raised().
      seg->raised = e;
      ZQ_ASAN_NO_RETURN();
      zq_resume_boundary(seg->esp, seg->ebp, seg->f64);
    case WalkOutcome::Unhandled:
      break;
  }
  g_hooks.unhandled(e);
}

uint32_t call_compiled_words(const void* code, uint32_t n, const uint32_t* args) {
  uint32_t r;
  Object* raised;
  {
    Segment s(false);
    r = zq_call_core(code, n, args, s.frame_rec());
    // When raised is set, r holds no usable result. The pointer is copied out because the record
    // ends with this scope, before the throw.
    raised = s.raised();
  }
  if (raised) throw LanguageUnwind{raised};
  return r;
}

double call_compiled_words_f64(const void* code, uint32_t n, const uint32_t* args) {
  double r;
  Object* raised;
  {
    Segment s(true);
    r = zq_call_core_f64(code, n, args, s.frame_rec());
    raised = s.raised();
  }
  if (raised) throw LanguageUnwind{raised};
  return r;
}

uint32_t call_compiled_deferred(const void* code, std::initializer_list<uint32_t> args) noexcept {
  Segment s(false);
  uint32_t r = zq_call_core(code, static_cast<uint32_t>(args.size()), args.begin(), s.frame_rec());
  if (s.raised()) defer_exception(s.raised());
  return r;
}

void install_unwind_terminate_handler() {
  // The static runs set_terminate once only; a second call would otherwise store this lambda as
  // its own previous handler and recurse without end.
  static const std::terminate_handler previous = std::set_terminate([] {
    if (std::exception_ptr p = std::current_exception()) {
      try {
        std::rethrow_exception(p);
      } catch (const LanguageUnwind& u) {
        g_hooks.unhandled(u.exception);
      } catch (...) {
      }
    }
    if (previous) previous();
    std::abort();
  });
  (void)previous;
}

}  // namespace zq::abi
