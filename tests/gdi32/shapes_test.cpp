// GDI's pixel rules for lines and shapes on a small canvas, compared with
// ASCII masks. Written on the Win32 API alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "canvas.h"

using namespace gdi_test;

namespace {

// Compares drawn lines and shapes with exact pixels. In the main test each entry's function draws
// on its own white 8 x 6 Canvas, whose mask must equal the expected rows. The later tests look at
// properties a single mask would not show well: symmetry over many sizes, fill modes, wide pens,
// coordinates far off the canvas and raster operations on pens. Drawing starts from a new DC's
// defaults, such as a black one-pixel pen, unless a test selects something else.
struct Case {
  const char* what;
  std::function<void(HDC)> draw;
  std::string expected;
};

// With this pen shapes are filled without an outline, which shows the fill's own extent.
HGDIOBJ null_pen() { return GetStockObject(NULL_PEN); }
HGDIOBJ black_brush() { return GetStockObject(BLACK_BRUSH); }

TEST(Shapes, FollowGdiPixelRules) {
  const Case cases[] = {
      {"FillRect excludes right and bottom",
       [](HDC dc) {
         RECT r{1, 1, 5, 4};
         FillRect(dc, &r, static_cast<HBRUSH>(black_brush()));
       },
       rows({"........", ".####...", ".####...", ".####...", "........", "........"})},
      {"Rectangle outlines inside its box",
       [](HDC dc) {
         // The null brush leaves the inside untouched, so only the pen's pixels appear.
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         Rectangle(dc, 1, 1, 6, 5);
       },
       rows({"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"})},
      {"Rectangles one or two pixels thin set each pixel once (R2_NOT)",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         // R2_NOT inverts what is there, so a pixel drawn twice turns white again and appears as
         // '.' in the mask. The null brush matters here too, as a fill would also invert.
         SetROP2(dc, R2_NOT);
         Rectangle(dc, 0, 0, 1, 1);
         Rectangle(dc, 2, 0, 3, 3);
         Rectangle(dc, 4, 0, 7, 1);
         // A 2 x 2 box is all outline: its four pixels must each be inverted once, with corners
         // not repeated.
         Rectangle(dc, 4, 2, 6, 4);
       },
       rows({"#.#.###.", "..#.....", "..#.##..", "....##..", "........", "........"})},
      {"Rectangle keeps to a clip region of two parts",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         SetROP2(dc, R2_NOT);
         // The clip lets through columns 2 to 7 of rows 0 to 2 and the full width of rows 4 and 5.
         // The rectangle's top edge loses column 1, and row 3 shows nothing of its sides.
         HRGN clip = CreateRectRgn(2, 0, 8, 3), lower = CreateRectRgn(0, 4, 8, 6);
         CombineRgn(clip, clip, lower, RGN_OR);
         SelectClipRgn(dc, clip);
         Rectangle(dc, 1, 1, 7, 6);
         // The DC has copied the clip by now, so both regions can be deleted before the mask is
         // read.
         DeleteObject(lower);
         DeleteObject(clip);
       },
       rows({"........", "..#####.", "......#.", "........", ".#....#.", ".######."})},
      {"Rectangle with a null pen fills one pixel less right and bottom",
       [](HDC dc) {
         SelectObject(dc, null_pen());
         SelectObject(dc, black_brush());
         // The same box drawn with a pen reaches column 5 and row 4; without one the fill stops at
         // column 4 and row 3.
         Rectangle(dc, 1, 1, 6, 5);
       },
       rows({"........", ".####...", ".####...", ".####...", "........", "........"})},
      {"LineTo sets its start and not its end",
       [](HDC dc) {
         MoveToEx(dc, 1, 1, nullptr);
         // From x = 1 to x = 6 this sets columns 1 to 5. The diagonal below sets (2, 2), (3, 3)
         // and (4, 4) and leaves out (5, 5).
         LineTo(dc, 6, 1);
         MoveToEx(dc, 0, 2, nullptr);
         LineTo(dc, 0, 5);
         MoveToEx(dc, 2, 2, nullptr);
         LineTo(dc, 5, 5);
       },
       rows({"........", ".#####..", "#.#.....", "#..#....", "#...#...", "........"})},
      {"Polygon fills centres inside: left and top edges in, right and bottom out",
       [](HDC dc) {
         SelectObject(dc, null_pen());
         SelectObject(dc, black_brush());
         // The corners at 1 and 5 fill columns 1 to 4, and those at 1 and 4 fill rows 1 to 3.
         POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
         Polygon(dc, square, 4);
       },
       rows({"........", ".####...", ".####...", ".####...", "........", "........"})},
      {"Polygon with a pen adds the closed outline, end points included",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
         // The same corners as in the filled case, but the pen also draws on the right and bottom
         // edges, so column 5 and row 4 are set.
         Polygon(dc, square, 4);
       },
       rows({"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"})},
      {"Ellipse outline is symmetric and inside its box",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         Ellipse(dc, 0, 0, 8, 6);
       },
       rows({"..####..", ".#....#.", "#......#", "#......#", ".#....#.", "..####.."})},
      {"Viewport origin moves drawing",
       [](HDC dc) {
         // Logical (0, 0) becomes device (2, 1), which moves the 2 x 2 square without changing its
         // size.
         SetViewportOrgEx(dc, 2, 1, nullptr);
         RECT r{0, 0, 2, 2};
         FillRect(dc, &r, static_cast<HBRUSH>(black_brush()));
       },
       rows({"........", "..##....", "..##....", "........", "........", "........"})},
      {"Anisotropic mapping scales logical units",
       [](HDC dc) {
         // The mode has to come first, because the extents have no effect in the default mapping
         // mode. One logical unit then becomes 2 pixels across and 3 down, so the box from (1, 0)
         // to (3, 1) covers columns 2 to 5 and rows 0 to 2.
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowExtEx(dc, 1, 1, nullptr);
         SetViewportExtEx(dc, 2, 3, nullptr);
         RECT r{1, 0, 3, 1};
         FillRect(dc, &r, static_cast<HBRUSH>(black_brush()));
       },
       rows({"..####..", "..####..", "..####..", "........", "........", "........"})},
  };
  for (const Case& c : cases) {
    Canvas canvas(8, 6);
    // Whatever the function changes in the DC ends with this canvas. The objects it leaves
    // selected are stock objects, which need no deletion.
    c.draw(canvas.dc);
    EXPECT_EQ(canvas.mask(), c.expected) << c.what;
  }
}

TEST(Shapes, FilledEllipseAndRoundRectAreSymmetric) {
  // Odd and even sizes both matter: the axis of symmetry runs through a pixel in the first and
  // between two pixels in the second. The largest box ends at (13, 14), inside the canvas.
  for (int w : {5, 6, 9, 12})
    for (int h : {4, 7, 12}) {
      for (int which = 0; which < 2; ++which) {
        Canvas canvas(16, 16);
        SelectObject(canvas.dc, black_brush());
        if (which == 0) Ellipse(canvas.dc, 1, 2, 1 + w, 2 + h);
        else RoundRect(canvas.dc, 1, 2, 1 + w, 2 + h, 4, 4);
        // The bounds start inside out so that the first drawn pixel sets them all. Right and
        // bottom are exclusive, like the box given to GDI.
        int left = 16, top = 16, right = 0, bottom = 0;
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x)
            if (canvas.at(x, y) != 0xFFFFFF) {
              left = std::min(left, x), top = std::min(top, y);
              right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
              // Mirrors the pixel within the box, whose left is 1 and top is 2. With w = 5, column
              // 1 maps to 2 + 5 - 1 - 1 = 5, the last column; with h = 4, row 2 maps to row 5 in
              // the same way.
              EXPECT_NE(canvas.at(2 * 1 + w - 1 - x, y), 0xFFFFFFu) << which << " " << w << "x" << h;
              EXPECT_NE(canvas.at(x, 2 * 2 + h - 1 - y), 0xFFFFFFu) << which << " " << w << "x" << h;
            }
        // Symmetry alone would accept a shape that is too small, so the shape must also touch all
        // four sides of its box.
        EXPECT_EQ(left, 1);
        EXPECT_EQ(top, 2);
        EXPECT_EQ(right, 1 + w);
        EXPECT_EQ(bottom, 2 + h);
      }
    }
}

TEST(Shapes, FillModesDifferOnOverlaps) {
  // Two squares in one path, the second inside the first, same direction.
  POINT points[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
  // The first four points form the outer square and the next four the inner one.
  INT counts[] = {4, 4};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas canvas(8, 8);
    SelectObject(canvas.dc, null_pen());
    SelectObject(canvas.dc, black_brush());
    SetPolyFillMode(canvas.dc, mode);
    PolyPolygon(canvas.dc, points, counts, 2);
    EXPECT_EQ(canvas.at(0, 0), 0u);
    // The centre lies inside both squares. WINDING counts two turns in the same direction, which
    // is not zero, and fills it; ALTERNATE counts an even number of crossings and leaves a hole.
    EXPECT_EQ(canvas.at(4, 4), mode == WINDING ? 0u : 0xFFFFFFu) << mode;
  }
}

TEST(Shapes, WidePenCoversItsWidthWithRoundCaps) {
  Canvas canvas(20, 20);
  HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(canvas.dc, pen);
  MoveToEx(canvas.dc, 5, 10, nullptr);
  LineTo(canvas.dc, 15, 10);
  int top = 20, bottom = 0, left = 20, right = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (canvas.at(x, y) == 0) {
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
        left = std::min(left, x), right = std::max(right, x + 1);
      }
  // A pen of width 5 centred on row 10 covers rows 8 to 12.
  EXPECT_EQ(bottom - top, 5);
  // A flat end would stop at column 5; the round cap adds about half the pen's width on each side.
  EXPECT_LE(left, 3);  // the round cap reaches past the start
  EXPECT_GE(right, 17);
  // The pen must leave the DC first, or the deletion checked next would fail.
  SelectObject(canvas.dc, old);
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(Shapes, FarCoordinatesDrawOnlyWhatShows) {
  // Each coordinate fits in 32 bits, but a width from -far to far is 4000000000, which does not
  // fit in a signed int.
  const int far = 2000000000;
  struct {
    const char* what;
    std::function<void(HDC)> draw;
    std::string expected;
  } cases[] = {
      {"line across", [&](HDC dc) { MoveToEx(dc, -far, 1, nullptr); LineTo(dc, far, 1); },
       rows({"....", "####", "....", "...."})},
      {"ellipse around", [&](HDC dc) { SelectObject(dc, black_brush()); Ellipse(dc, -far, -far, far, far); },
       rows({"####", "####", "####", "####"})},
      {"polygon around",
       [&](HDC dc) {
         SelectObject(dc, black_brush());
         // The triangle narrows downwards to its tip at y = far. Near y = 0 it is still about far
         // wide, so it covers the whole canvas.
         POINT p[] = {{-far, -far}, {far, -far}, {0, far}};
         Polygon(dc, p, 3);
       },
       rows({"####", "####", "####", "####"})},
      {"round rectangle around", [&](HDC dc) { SelectObject(dc, black_brush()); RoundRect(dc, -far, -far, far, 2, 8, 8); },
       rows({"####", "####", "....", "...."})},
  };
  for (const auto& c : cases) {
    Canvas canvas(4, 4);
    c.draw(canvas.dc);
    EXPECT_EQ(canvas.mask(), c.expected) << c.what;
  }
}

TEST(Shapes, RopsApplyToPens) {
  struct {
    int rop2;
    // The operation combines pen and old pixel channel by channel: R2_XORPEN turns 0xF0 over 0xFF
    // into 0x0F, and R2_MASKPEN turns 0xF0 over 0x3C into 0x30. R2_NOT ignores the pen, so 0x12
    // becomes 0xED.
    COLORREF pen, before, after;
  } cases[] = {
      {R2_COPYPEN, RGB(1, 2, 3), RGB(255, 255, 255), RGB(1, 2, 3)},
      {R2_XORPEN, RGB(0xF0, 0x0F, 0xFF), RGB(0xFF, 0xFF, 0x00), RGB(0x0F, 0xF0, 0xFF)},
      {R2_NOT, RGB(1, 2, 3), RGB(0x12, 0x34, 0x56), RGB(0xED, 0xCB, 0xA9)},
      {R2_MASKPEN, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0x3C, 0x3C), RGB(0x30, 0x0C, 0x3C)},
      {R2_MERGEPEN, RGB(0xF0, 0x0F, 0x00), RGB(0x0C, 0x30, 0x00), RGB(0xFC, 0x3F, 0x00)},
      {R2_NOP, RGB(1, 2, 3), RGB(9, 9, 9), RGB(9, 9, 9)},
      {R2_BLACK, RGB(1, 2, 3), RGB(9, 9, 9), RGB(0, 0, 0)},
      {R2_NOTCOPYPEN, RGB(0xF0, 0x0F, 0x00), RGB(9, 9, 9), RGB(0x0F, 0xF0, 0xFF)},
  };
  for (const auto& c : cases) {
    Canvas canvas(4, 1);
    SetPixel(canvas.dc, 0, 0, c.before);
    HPEN pen = CreatePen(PS_SOLID, 1, c.pen);
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    SetROP2(canvas.dc, c.rop2);
    MoveToEx(canvas.dc, 0, 0, nullptr);
    // The end point is left out, so this line is the single pixel (0, 0) and the operation is
    // applied to it once.
    LineTo(canvas.dc, 1, 0);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), c.after) << c.rop2;
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
  }
}

}  // namespace
