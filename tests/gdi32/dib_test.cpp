// DIB sections and DIB transfers: the byte layout of every depth, row
// order, colour tables, and the round trip through GetDIBits/SetDIBits.
// Written on the Win32 API alone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win32.h"

namespace {

// Checks DIBs from both sides: pixels set through GDI are looked up as raw bytes, and raw bytes
// are transferred and read back as pixels. Headers come from info_for, and Section ties a DIB
// section to a memory DC until it goes out of scope. This struct has room for 256 colours after
// the header, so it can be cast to BITMAPINFO for every depth used here. The last test turns to
// object lifetime: when pens, bitmaps and stock objects can be deleted.
struct Info {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

// A negative height passes through and means top-down rows. Everything else is zero, including
// biClrUsed, which for palette depths stands for a full table; its colours are black until the
// caller sets them.
Info info_for(int width, int height, int bpp) {
  Info info{};
  info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bpp), BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

// Owns a memory DC and the DIB section selected into it. A refused header leaves bitmap null, so
// tests check it before drawing. The info is needed only during construction, which lets callers
// pass a temporary.
struct Section {
  Section(const Info& info) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) old = SelectObject(dc, bitmap);
  }
  ~Section() {
    // The DC's first bitmap goes back in before deletion, because a selected bitmap cannot be
    // deleted.
    if (bitmap) SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  uint8_t* bytes() const { return static_cast<uint8_t*>(bits); }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old = nullptr;
  // Points at the DIB section's own memory, so it is valid only until the bitmap is deleted.
  void* bits = nullptr;
};

TEST(Dib, EachDepthLaysOutPixelsAsDocumented) {
  // A 3 x 2 DIB with the pixel (1, 0) set: where its bytes land and what
  // they are. Bottom-up DIBs keep the top row last.
  struct Case {
    int bpp;
    int height;  // negative: top-down
    COLORREF color;
    // For a bottom-up image of two rows the top row is the second in memory, which adds one
    // stride: 12 + 3 at 24 bpp.
    size_t offset;                  // first byte of pixel (1, 0)
    // At 16 bpp each channel has five bits, red highest. Full red is 31 << 10 = 0x7C00, stored low
    // byte first as 00 7C; full green is 31 << 5 = 0x03E0, stored as E0 03.
    std::vector<uint8_t> expected;  // bytes from offset
    // Row bytes rounded up to a multiple of four: three pixels take 9 bytes at 24 bpp, giving 12,
    // and 6 bytes at 16 bpp, giving 8.
    int stride;
  } cases[] = {
      {32, -2, RGB(0x11, 0x22, 0x33), 4, {0x33, 0x22, 0x11, 0x00}, 12},
      {32, 2, RGB(0x11, 0x22, 0x33), 12 + 4, {0x33, 0x22, 0x11, 0x00}, 12},
      {24, -2, RGB(0x11, 0x22, 0x33), 3, {0x33, 0x22, 0x11}, 12},
      {24, 2, RGB(0x11, 0x22, 0x33), 12 + 3, {0x33, 0x22, 0x11}, 12},
      {16, -2, RGB(255, 0, 0), 2, {0x00, 0x7C}, 8},
      {16, -2, RGB(0, 255, 0), 2, {0xE0, 0x03}, 8},
      {16, 2, RGB(0, 0, 255), 8 + 2, {0x1F, 0x00}, 8},
  };
  for (const Case& c : cases) {
    Section s(info_for(3, c.height, c.bpp));
    ASSERT_NE(s.bitmap, nullptr) << c.bpp;
    SetPixel(s.dc, 1, 0, c.color);
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(s.bytes()[c.offset + i], c.expected[i]) << c.bpp << " bpp, height " << c.height << ", byte " << i;
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectA(s.bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
    EXPECT_EQ(ds.dsBm.bmBits, s.bits);
    EXPECT_EQ(ds.dsBmih.biHeight, c.height);
    // Five bits come back in the upper part of each channel with the low three clear, so 255 reads
    // as 248.
    EXPECT_EQ(GetPixel(s.dc, 1, 0), c.bpp == 16 ? (c.color & 0xF8F8F8) : c.color);
  }
}

TEST(Dib, PaletteDepthsUseTheirColourTable) {
  for (int bpp : {1, 4, 8}) {
    Info info = info_for(8, -1, bpp);
    // Two entries at each depth, so at 4 and 8 bpp the table is shorter than the indexes could
    // address.
    info.header.biClrUsed = 2;
    // RGBQUAD lists blue, green, red, the reverse of RGB().
    info.colors[0] = RGBQUAD{0, 0, 255, 0};  // red
    info.colors[1] = RGBQUAD{255, 0, 0, 0};  // blue
    Section s(info);
    ASSERT_NE(s.bitmap, nullptr) << bpp;
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(255, 0, 0)) << bpp << ": index 0 is the table's first colour";
    // SetPixel returns the colour really stored. (10, 0, 200) is 10 and 55 away from blue in red
    // and blue, but 245 and 200 away from red.
    EXPECT_EQ(SetPixel(s.dc, 0, 0, RGB(10, 0, 200)), RGB(0, 0, 255)) << bpp << ": nearest entry";
    uint8_t first = s.bytes()[0];
    // The leftmost pixel takes the high bits of the byte, so index 1 is 0x80 at 1 bpp, 0x10 at 4
    // bpp and 0x01 at 8 bpp.
    EXPECT_EQ(first, bpp == 1 ? 0x80 : bpp == 4 ? 0x10 : 0x01) << bpp;
    RGBQUAD table[2];
    EXPECT_EQ(GetDIBColorTable(s.dc, 0, 2, table), 2u);
    EXPECT_EQ(table[1].rgbBlue, 255);
  }
}

TEST(Dib, TransfersRoundTripAndHonourRowOrder) {
  // A 2 x 2 bottom-up 24 bpp image: rows in memory bottom first.
  uint8_t pixels[2 * 8] = {};
  pixels[0] = 0xFF;          // bottom-left blue
  // Two pixels take 6 bytes, padded to 8. The top row starts at 8, its second pixel is 3 further
  // and red is the third byte: index 13.
  pixels[8 + 3 + 2] = 0xFF;  // top-right red
  Info info = info_for(2, 2, 24);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
  // SetDIBits and GetDIBits want a bitmap that is not selected into a DC, so this runs before
  // SelectObject and the read back after the old bitmap is restored.
  EXPECT_EQ(SetDIBits(screen, bitmap, 0, 2, pixels, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
  SelectObject(dc, old);

  // Asking for a negative height turns the rows over: back[1] is the top right pixel and back[2]
  // the bottom left.
  Info out = info_for(2, -2, 32);
  uint32_t back[4] = {};
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, back, reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS), 2);
  EXPECT_EQ(back[1], 0x00FF0000u);
  EXPECT_EQ(back[2], 0x000000FFu);

  // StretchDIBits draws the same picture the right way up.
  HBITMAP target = CreateCompatibleBitmap(screen, 2, 2);
  old = SelectObject(dc, target);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, pixels, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                          SRCCOPY),
            2);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST(Dib, MalformedHeadersAreRefused) {
  struct {
    const char* what;
    void (*spoil)(Info*);
  } cases[] = {
      {"depth 2", [](Info* i) { i->header.biBitCount = 2; }},
      {"no width", [](Info* i) { i->header.biWidth = 0; }},
      {"no height", [](Info* i) { i->header.biHeight = 0; }},
      {"two planes", [](Info* i) { i->header.biPlanes = 2; }},
      {"run-length", [](Info* i) { i->header.biCompression = BI_RLE8; }},
      {"too many colours", [](Info* i) { i->header.biClrUsed = 257; }},
      {"short header", [](Info* i) { i->header.biSize = 20; }},
      {"gigantic", [](Info* i) { i->header.biWidth = 0x7FFFFFFF, i->header.biHeight = 0x7FFFFFFF; }},
  };
  for (const auto& c : cases) {
    // A 4 x 4 image at 8 bpp is acceptable before spoiling, so the one altered aspect is what gets
    // refused.
    Info info = info_for(4, 4, 8);
    c.spoil(&info);
    // A non-null marker, not dereferenced, shows that a refused call clears the pointer instead of
    // leaving it alone.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0),
              nullptr)
        << c.what;
    EXPECT_EQ(bits, nullptr) << c.what;
  }
}

TEST(Objects, StockAndSelectedObjectsSurviveDeletion) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(dc, pen);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(pen)) << "selected";
  // The saved state records the pen as selected. Putting the old pen back therefore does not free
  // it; it becomes deletable only after the state is restored and the pen is deselected once more.
  int saved = SaveDC(dc);
  SelectObject(dc, old);
  EXPECT_FALSE(DeleteObject(pen)) << "still held by the saved state";
  RestoreDC(dc, saved);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen)) << "gone";
  EXPECT_EQ(GetObjectType(pen), 0u);
  // Deleting a stock object reports success but has no effect: the next line still finds a brush.
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
  LOGFONTA font{};
  EXPECT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof font, &font), static_cast<int>(sizeof font));
  EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), static_cast<DWORD>(OBJ_FONT));
  LOGPEN lp{};
  EXPECT_EQ(GetObjectA(GetStockObject(NULL_PEN), sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));
  // A bitmap is selected into one DC at a time.
  HBITMAP b = CreateCompatibleBitmap(dc, 2, 2);
  HDC other = CreateCompatibleDC(nullptr);
  HGDIOBJ old_bitmap = SelectObject(dc, b);
  // The refused selection returns null and leaves the second DC with its own bitmap, so b is held
  // by the first DC alone and can be deleted once deselected there.
  EXPECT_EQ(SelectObject(other, b), nullptr);
  EXPECT_FALSE(DeleteObject(b));
  SelectObject(dc, old_bitmap);
  EXPECT_TRUE(DeleteObject(b));
  DeleteDC(other);
  DeleteDC(dc);
}

}  // namespace
