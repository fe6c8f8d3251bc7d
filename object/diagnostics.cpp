// The trace file behind lineTrace (see diagnostics.h).
//
// Invariants:
// - g_trace.state moves, under the lock, from untried to open or failed,
//   and from any state to closed, which is final.
// - Every line reaches the file at once (no buffering to lose), so a
//   process that ends without trace_close loses nothing.
// - While the file is open it is on the exit list, whose destruction at the
//   process end closes it.
#include "object/diagnostics.h"

#include <string>

#include "base/exit_list.h"
#include "entry_decls.h"
#include "platform/win32.h"
#include "values/string_handle.h"

namespace zq::diag {
namespace {

enum class TraceState { Untried, Open, Failed, Closed };

struct TraceFile {
  TraceState state = TraceState::Untried;
  HFILE file = HFILE_ERROR;
};
TraceFile g_trace;

ExitListEntry g_trace_exit{[](ExitListEntry*) { trace_close(); }};

CRITICAL_SECTION* trace_section() {
  static CRITICAL_SECTION* cs = [] {
    static CRITICAL_SECTION storage;
    InitializeCriticalSection(&storage);
    return &storage;
  }();
  return cs;
}

}  // namespace

void trace_line(std::string_view text) {
  std::string line(text);
  line.push_back('\r');
  EnterCriticalSection(trace_section());
  if (g_trace.state == TraceState::Untried) {
    g_trace.file = _lcreat("trace.log", 0);
    g_trace.state = g_trace.file == HFILE_ERROR ? TraceState::Failed : TraceState::Open;
    if (g_trace.state == TraceState::Open) exit_list_add(&g_trace_exit);
  }
  if (g_trace.state == TraceState::Open) {
    _lwrite(g_trace.file, line.data(), static_cast<UINT>(line.size()));
  }
  LeaveCriticalSection(trace_section());
}

void trace_close() {
  EnterCriticalSection(trace_section());
  if (g_trace.state == TraceState::Open) _lclose(g_trace.file);
  exit_list_remove(&g_trace_exit);
  g_trace.state = TraceState::Closed;
  g_trace.file = HFILE_ERROR;
  LeaveCriticalSection(trace_section());
}

}  // namespace zq::diag

namespace zq::entry {

void lineTrace(StringRecord* text) {
  StringHandle h = StringHandle::adopt(text);
  diag::trace_line(h.view());
}

}  // namespace zq::entry
