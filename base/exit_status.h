// Process exit statuses. Every failure is non-zero.
#pragma once

namespace zq {
constexpr int kExitOk = 0;            // the entry routine ran and returned
constexpr int kExitLoadFailed = 1;    // payload missing or damaged, or the link failed
constexpr int kExitFatal = 2;         // the program was ended by a fatal runtime error
constexpr int kExitMissingRoutine = 3;  // a routine this runtime does not provide was called
constexpr int kExitUnhandledException = 4;  // no handler took an exception (EndException quits with 0)
}  // namespace zq
