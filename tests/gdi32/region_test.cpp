// Regions and clipping: combining, queries, and drawing limited by a DC's
// clip region. Written on the Win32 API alone.
#include <gtest/gtest.h>

#include "canvas.h"

using namespace gdi_test;

namespace {

// Builds regions from small rectangles and an ellipse, then checks them by query (kind, bounding
// box, points) and by what they let through when drawing on a Canvas. Boxes are half-open: right
// and bottom lie outside. CombineRgn writes into a region that must already exist, so results
// start as empty rectangles. The tests own their region handles and delete them, while a DC works
// on its own copy of a clip.
TEST(Regions, CombineInEveryMode) {
  // a = [0,4) x [0,2), b = [2,6) x [0,2): overlapping by two columns.
  struct {
    int mode;
    // XOR leaves two separate pieces, columns 0 to 1 and 4 to 5, and so is complex; the other
    // modes leave one rectangle.
    int kind;
    RECT box;
    // Column 1 is in a alone, 3 in both and 5 in b alone, so together they tell the modes apart.
    bool at1, at3, at5;  // pixels (1,0), (3,0), (5,0) inside
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {2, 0, 4, 2}, false, true, false},
      {RGN_OR, SIMPLEREGION, {0, 0, 6, 2}, true, true, true},
      {RGN_XOR, COMPLEXREGION, {0, 0, 6, 2}, true, false, true},
      {RGN_DIFF, SIMPLEREGION, {0, 0, 2, 2}, true, false, false},
      {RGN_COPY, SIMPLEREGION, {0, 0, 4, 2}, true, true, false},
  };
  for (const auto& c : cases) {
    HRGN a = CreateRectRgn(0, 0, 4, 2), b = CreateRectRgn(2, 0, 6, 2), out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
    RECT box{};
    EXPECT_EQ(GetRgnBox(out, &box), c.kind);
    EXPECT_EQ(box.left, c.box.left) << c.mode;
    EXPECT_EQ(box.right, c.box.right) << c.mode;
    EXPECT_EQ(PtInRegion(out, 1, 0), c.at1) << c.mode;
    EXPECT_EQ(PtInRegion(out, 3, 0), c.at3) << c.mode;
    EXPECT_EQ(PtInRegion(out, 5, 0), c.at5) << c.mode;
    DeleteObject(a), DeleteObject(b), DeleteObject(out);
  }
  HRGN a = CreateRectRgn(0, 0, 2, 2), b = CreateRectRgn(5, 5, 7, 7), out = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), NULLREGION);
  // Moves a in place by (5, 5), from [0,2) to [5,7) on both axes, exactly onto b.
  EXPECT_EQ(OffsetRgn(a, 5, 5), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(a, b));
  // The first box shares pixel (6, 6) with b; the second starts at 8, beyond b's last pixel at 6.
  RECT probe{6, 6, 9, 9}, away{8, 8, 9, 9};
  EXPECT_TRUE(RectInRegion(b, &probe));
  EXPECT_FALSE(RectInRegion(b, &away));
  EXPECT_EQ(CombineRgn(out, a, b, 99), ERROR);
  DeleteObject(a), DeleteObject(b), DeleteObject(out);
}

TEST(Clipping, DrawingStaysInsideTheClipRegion) {
  Canvas canvas(8, 4);
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 0 without a clip region and 1 after copying one into the given region.
  EXPECT_EQ(GetClipRgn(canvas.dc, none), 0) << "no clip region yet";

  HRGN left = CreateRectRgn(0, 0, 3, 4), right = CreateRectRgn(5, 0, 8, 4), both = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(both, left, right, RGN_OR);
  EXPECT_EQ(SelectClipRgn(canvas.dc, both), COMPLEXREGION);
  DeleteObject(both);  // the DC keeps its own copy
  // The clip starts as columns 0 to 2 and 5 to 7. This removes row 0, and the next call trims
  // columns 0 and 7, leaving columns 1 to 2 and 5 to 6 in rows 1 to 3.
  ExcludeClipRect(canvas.dc, 0, 0, 8, 1);
  IntersectClipRect(canvas.dc, 1, 0, 7, 4);
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.top, 1);
  EXPECT_EQ(box.right, 7);

  // The clip is dropped between save and restore, so the fill below stays confined only if
  // RestoreDC brings it back.
  int saved = SaveDC(canvas.dc);
  SelectClipRgn(canvas.dc, nullptr);
  RestoreDC(canvas.dc, saved);

  RECT all{0, 0, 8, 4};
  FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.mask(), rows({"........", ".##..##.", ".##..##.", ".##..##."}));
  // Column 4 is in the gap between the two parts: the pixel exists in the bitmap, yet GetPixel
  // refuses it.
  EXPECT_EQ(GetPixel(canvas.dc, 4, 2), CLR_INVALID) << "outside the clip";

  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(canvas.dc, copy), 1);
  EXPECT_TRUE(PtInRegion(copy, 6, 3));
  EXPECT_FALSE(PtInRegion(copy, 6, 0));
  EXPECT_EQ(SelectClipRgn(canvas.dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(canvas.dc, copy), 0);
  DeleteObject(copy), DeleteObject(left), DeleteObject(right), DeleteObject(none);
}

TEST(Regions, PaintingARegion) {
  Canvas canvas(6, 6);
  HRGN r = CreateRectRgn(1, 1, 5, 5);
  FrameRgn(canvas.dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
  EXPECT_EQ(canvas.mask(), rows({"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}));
  // Inverting the whole 4 x 4 square turns its black frame white and its white 2 x 2 middle black.
  InvertRgn(canvas.dc, r);
  EXPECT_EQ(canvas.mask(), rows({"......", "......", "..##..", "..##..", "......", "......"}));
  HRGN ellipse = CreateEllipticRgn(0, 0, 6, 6);
  RECT box{};
  GetRgnBox(ellipse, &box);
  EXPECT_EQ(box.right, 6);
  EXPECT_EQ(box.bottom, 6);
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  EXPECT_TRUE(PtInRegion(ellipse, 3, 3));
  DeleteObject(ellipse), DeleteObject(r);
}

TEST(Clipping, FocusRectanglesUndoThemselves) {
  Canvas canvas(6, 4);
  RECT r{0, 0, 6, 4};
  // The dots fall where x + y is even and are drawn by XOR, so a second identical call brings the
  // white back.
  DrawFocusRect(canvas.dc, &r);
  EXPECT_EQ(canvas.mask(), rows({"#.#.#.", ".....#", "#.....", ".#.#.#"}));
  DrawFocusRect(canvas.dc, &r);
  EXPECT_EQ(canvas.mask(), rows({"......", "......", "......", "......"}));
  InvertRect(canvas.dc, &r);
  EXPECT_EQ(canvas.at(2, 2), 0u);
}

}  // namespace
