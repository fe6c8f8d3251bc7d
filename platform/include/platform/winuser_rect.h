// USER32's rectangle arithmetic. Rectangles are half-open: a rectangle
// whose right <= left or bottom <= top is empty and contains no point.
#pragma once
#include "platform/win32_types.h"

extern "C" {
BOOL WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom);
BOOL WINAPI SetRectEmpty(LPRECT r);
BOOL WINAPI CopyRect(LPRECT to, const RECT* from);
BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy);
BOOL WINAPI InflateRect(LPRECT r, int dx, int dy);
BOOL WINAPI IsRectEmpty(const RECT* r);
BOOL WINAPI PtInRect(const RECT* r, POINT p);
BOOL WINAPI EqualRect(const RECT* a, const RECT* b);
// Empty results come back as (0, 0, 0, 0) with FALSE.
BOOL WINAPI IntersectRect(LPRECT out, const RECT* a, const RECT* b);
BOOL WINAPI UnionRect(LPRECT out, const RECT* a, const RECT* b);
BOOL WINAPI SubtractRect(LPRECT out, const RECT* a, const RECT* b);
}
