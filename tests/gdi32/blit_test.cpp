// Block transfers: the raster operation table, monochrome <-> colour
// conversion, stretching, and sources reaching outside their bitmap.
// Written on the Win32 API alone.
#include <gtest/gtest.h>

#include "canvas.h"

using namespace gdi_test;

namespace {

// Checks block transfers by drawing known pixels on small Canvas surfaces or memory DCs, copying
// them with BitBlt, PatBlt or StretchBlt, and reading the result with GetPixel or as a mask.
// Colours meet bit by bit in the first test, change format in the second and are resampled in the
// third. The last two probe coordinates outside a bitmap, for a transfer's source and for single
// pixels. GDI objects selected into a DC are swapped out again before they are deleted.
TEST(Blit, RasterOperationsAreBitwiseOnPixels) {
  // The channels differ in their bits so that the operations give distinguishable results:
  // SRCINVERT, for one, yields RGB(0x0F, 0xC3, 0x3C).
  const COLORREF src = RGB(0xF0, 0xCC, 0x0F), dst = RGB(0xFF, 0x0F, 0x33), pat = RGB(0xAA, 0x55, 0xFF);
  struct {
    const char* name;
    DWORD rop;
    // Complementing a COLORREF also sets its unused top byte, so the entries using ~ are masked to
    // 24 bits to match what GetPixel returns.
    COLORREF expected;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, src},
      {"SRCAND", SRCAND, src & dst},
      {"SRCPAINT", SRCPAINT, src | dst},
      {"SRCINVERT", SRCINVERT, src ^ dst},
      {"SRCERASE", SRCERASE, src & (~dst & 0xFFFFFF)},
      {"NOTSRCCOPY", NOTSRCCOPY, ~src & 0xFFFFFF},
      {"MERGEPAINT", MERGEPAINT, (~src | dst) & 0xFFFFFF},
      {"DSTINVERT", DSTINVERT, ~dst & 0xFFFFFF},
      {"PATCOPY", PATCOPY, pat},
      {"PATINVERT", PATINVERT, pat ^ dst},
      {"MERGECOPY", MERGECOPY, pat & src},
      {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, 0xFFFFFF},
  };
  Canvas source(2, 2);
  SetPixel(source.dc, 0, 0, src);
  for (const auto& c : cases) {
    // A new target for each operation, so one result is not the next one's destination.
    Canvas target(2, 2);
    SetPixel(target.dc, 1, 1, dst);
    HBRUSH brush = CreateSolidBrush(pat);
    HGDIOBJ old = SelectObject(target.dc, brush);
    EXPECT_TRUE(BitBlt(target.dc, 1, 1, 1, 1, source.dc, 0, 0, c.rop)) << c.name;
    EXPECT_EQ(GetPixel(target.dc, 1, 1), c.expected) << c.name;
    // A transfer that ignored its 1 x 1 size or its target position would show here, for example
    // as black under BLACKNESS.
    EXPECT_EQ(GetPixel(target.dc, 0, 0), RGB(255, 255, 255)) << c.name << ": outside the rectangle";
    SelectObject(target.dc, old);
    DeleteObject(brush);
  }
  Canvas target(2, 2);
  SetPixel(target.dc, 0, 0, dst);
  EXPECT_TRUE(PatBlt(target.dc, 0, 0, 1, 1, DSTINVERT));
  EXPECT_EQ(GetPixel(target.dc, 0, 0), ~dst & 0xFFFFFF);
  EXPECT_FALSE(PatBlt(target.dc, 0, 0, 1, 1, SRCCOPY)) << "PatBlt takes no source";
}

TEST(Blit, MonochromeAndColourConvertThroughTextAndBackgroundColours) {
  // A monochrome device bitmap: 0 bits take the destination's text colour,
  // 1 bits its background colour.
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP mono_bitmap = CreateBitmap(2, 1, 1, 1, nullptr);
  HGDIOBJ old_mono = SelectObject(mono, mono_bitmap);
  // White is stored as bit 1, giving the row the bits 0, 1.
  SetPixel(mono, 1, 0, RGB(255, 255, 255));
  Canvas colour(2, 1);
  SetTextColor(colour.dc, RGB(255, 0, 0));
  SetBkColor(colour.dc, RGB(0, 0, 255));
  BitBlt(colour.dc, 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(0, 0, 255));

  // Colour into monochrome: the source's background colour becomes 1.
  Canvas picture(2, 1);
  SetPixel(picture.dc, 0, 0, RGB(10, 20, 30));
  SetPixel(picture.dc, 1, 0, RGB(40, 50, 60));
  // The comparison uses the source DC's background colour, so it must be set before the transfer.
  // Only (40, 50, 60) matches it and becomes 1; (10, 20, 30) becomes 0.
  SetBkColor(picture.dc, RGB(40, 50, 60));
  BitBlt(mono, 0, 0, 2, 1, picture.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mono, 1, 0), RGB(255, 255, 255));
  SelectObject(mono, old_mono);
  DeleteObject(mono_bitmap);
  DeleteDC(mono);

  // A 1 bpp DIB section uses its own colour table, whatever the colours.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  info.colors[0] = RGBQUAD{0, 0, 0, 0};        // black
  info.colors[1] = RGBQUAD{255, 255, 255, 0};  // white
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  // The leftmost pixel sits in the highest bit, so 0x40, binary 01000000, holds the indexes 0 and
  // 1.
  static_cast<uint8_t*>(bits)[0] = 0x40;  // pixel 1 white, pixel 0 black
  HDC dib_dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old_dib = SelectObject(dib_dc, dib);
  // The target DC still has red text on blue, so black and white here prove that those colours
  // took no part.
  BitBlt(colour.dc, 0, 0, 2, 1, dib_dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(255, 255, 255));
  SelectObject(dib_dc, old_dib);
  DeleteObject(dib);
  DeleteDC(dib_dc);
}

TEST(Blit, StretchingPicksNearestPixelsAndAndsWhenShrinking) {
  Canvas source(4, 1);
  SetPixel(source.dc, 1, 0, RGB(0, 0, 0));  // . # . .
  Canvas wide(8, 1);
  StretchBlt(wide.dc, 0, 0, 8, 1, source.dc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(wide.mask(), "..##....\n");
  Canvas mirrored(4, 1);
  // A negative width starting at x = 4 covers columns 3 down to 0, so source column 1 lands in
  // column 2.
  StretchBlt(mirrored.dc, 4, 0, -4, 1, source.dc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(mirrored.mask(), "..#.\n");
  // Two source pixels fall on each target pixel. BLACKONWHITE ANDs white and black to black for
  // the first pair; COLORONCOLOR drops one of them, and the white result shows that column 0 was
  // kept.
  for (int mode : {BLACKONWHITE, COLORONCOLOR}) {
    Canvas narrow(2, 1);
    SetStretchBltMode(narrow.dc, mode);
    StretchBlt(narrow.dc, 0, 0, 2, 1, source.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(narrow.mask(), mode == BLACKONWHITE ? "#.\n" : "..\n") << mode;
  }
}

TEST(Blit, SourceOutsideItsBitmapIsNeverRead) {
  Canvas source(2, 2);
  RECT all{0, 0, 2, 2};
  FillRect(source.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  Canvas target(4, 4);
  // Target (1, 1) reads source (0, 0). Columns and rows 0 and 3 would read -1 and 2, so they keep
  // the target's white, and the call still succeeds.
  EXPECT_TRUE(BitBlt(target.dc, 0, 0, 4, 4, source.dc, -1, -1, SRCCOPY));
  EXPECT_EQ(target.mask(), rows({"....", ".##.", ".##.", "...."}));
}

TEST(Blit, PixelsOutsideTheSurfaceAreInvalid) {
  Canvas canvas(4, 4);
  EXPECT_EQ(SetPixel(canvas.dc, 1, 2, RGB(255, 0, 0)), RGB(255, 0, 0));
  // Row 2, column 1 of a top-down surface four pixels wide is element 9. Red is 0x000000FF as a
  // COLORREF but 0x00FF0000 in memory.
  EXPECT_EQ(canvas.bits[2 * 4 + 1], 0x00FF0000u) << "32 bpp memory holds B, G, R, 0";
  EXPECT_EQ(GetPixel(canvas.dc, 1, 2), RGB(255, 0, 0));
  // One point just past each side: 4 is the first invalid coordinate on a surface of width and
  // height 4.
  for (POINT p : {POINT{-1, 0}, POINT{4, 0}, POINT{0, -1}, POINT{0, 4}}) {
    EXPECT_EQ(GetPixel(canvas.dc, p.x, p.y), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc, p.x, p.y, 0), CLR_INVALID);
  }
}

}  // namespace
