// The moveable millisecond clock behind GetTickCount (Linux build).
//
// Invariant: the offset only grows, so GetTickCount never runs backwards
// (apart from its documented wrap after 49.7 days).
#pragma once
#include "platform/win32_types.h"

namespace platform {
DWORD clock_offset();
// Moves GetTickCount (and every timer that follows it) ms forward.
void clock_advance(DWORD ms);
}  // namespace platform
