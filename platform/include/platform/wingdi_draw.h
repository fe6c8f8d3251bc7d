// GDI lines and filled shapes, in logical coordinates through the DC's
// mapping, with GDI's pixel rules:
// - a line from A to B sets A and not B (the current position moves to B);
// - Rectangle, Ellipse, RoundRect, Arc, Pie and Chord take a bounding box
//   whose right and bottom are excluded; the pen outlines inside it and the
//   brush fills the inside. With a null pen the filled area is one pixel
//   smaller on the right and bottom;
// - Polygon fills with the DC's fill mode (ALTERNATE or WINDING); a pixel
//   is inside when its centre is, ties going to the top and left edges.
#pragma once
#include "platform/win32_types.h"
#include "platform/wingdi_object.h"

extern "C" {
BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT old);
BOOL WINAPI LineTo(HDC dc, int x, int y);
BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
BOOL WINAPI PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI Polygon(HDC dc, const POINT* points, int count);
BOOL WINAPI PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
BOOL WINAPI Arc(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL WINAPI Pie(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL WINAPI Chord(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
}
