// The thread information block that code built for Windows finds through
// the fs segment (fs:[0x18] is the block's own address, fs:[4] and fs:[8]
// the stack's bounds, fs:[0] the end of the exception handler chain,
// fs:[0x30] a process block). On Linux i386 fs is free (the C library's
// thread data is in gs), so each thread that runs a Windows library's code
// gets a block of its own in a local descriptor table entry.
#pragma once

namespace platform::pe {

// Gives the calling thread its block, once; false when the system refuses
// (the library then runs without one, which suits code that never asks).
bool ensure_thread_block();

}  // namespace platform::pe
