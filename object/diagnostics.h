// Diagnostics the program can ask for: the trace file.
//
// Invariants:
// - "trace.log" in the current directory is created (emptied) by the first
//   line written and stays open until trace_close or the process end; each
//   line is the text followed by a carriage return alone.
// - A trace file that cannot be created makes every write do nothing.
// - Writes from several threads do not interleave within a line.
#pragma once
#include <cstdint>
#include <string_view>

namespace zq::diag {

void trace_line(std::string_view text);
// Closes the trace file (the exit list's step at process end); later lines
// are dropped. Idempotent.
void trace_close();

}  // namespace zq::diag
