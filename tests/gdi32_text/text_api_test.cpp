// GDI text through the Win32 API, on a 32-bit top-down DIB section: font
// metrics and extents, placement by text alignment, exact text colour,
// backgrounds, clipping, DrawTextA layout and font enumeration.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

// A COLORREF keeps red in its low byte, while the canvas's pixels keep blue there; Canvas::at
// converts before anything is compared with these.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory DC on a white W x H 32-bit DIB section, with a font selected.
class Canvas {
 public:
  // A 32-bit row of W pixels needs no padding, so pixel (x, y) is simply bits_[y * W + x].
  static constexpr int W = 240, H = 80;

  // Takes ownership of the font, which the destructor deletes: pass a new one, not a stock font or
  // one in use elsewhere. Null keeps the DC's own default font.
  explicit Canvas(HFONT font = nullptr) : font_(font) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = W;
    // A negative height makes the bitmap top-down, so row 0 in memory is the top row, as the
    // indexing in at() expects.
    bi.bmiHeader.biHeight = -H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    // Allocates the pixels and stores their address in bits_. They belong to the bitmap, so bits_
    // is valid only until bitmap_ is deleted.
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_bitmap_ = SelectObject(dc_, bitmap_);
    if (font_) old_font_ = SelectObject(dc_, font_);
    clear();
  }
  // The original font and bitmap go back into the DC first, because an object should not be
  // deleted while it is selected.
  ~Canvas() {
    if (font_) SelectObject(dc_, old_font_);
    SelectObject(dc_, old_bitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    if (font_) DeleteObject(font_);
  }

  HDC dc() const { return dc_; }
  // Writes the pixels directly, so the DC's font, colours, alignment and background mode carry
  // over to the next drawing in the same test.
  void clear() {
    for (int i = 0; i < W * H; ++i) bits_[i] = 0xFFFFFF;
  }
  // COLORREF of pixel (x, y).
  COLORREF at(int x, int y) const {
    // The top byte of a BI_RGB pixel is unused and masked off. Red is stored as 0xFF0000 and comes
    // back as RGB(255, 0, 0), which is 0x0000FF.
    uint32_t p = bits_[y * W + x] & 0xFFFFFF;
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Bounding box of the pixels of colour c (right and bottom exclusive);
  // empty when there is none.
  RECT box(COLORREF c, const RECT& within = RECT{0, 0, W, H}) const {
    // Starts inside out, so the first match sets all four sides. With no match it stays {240, 80,
    // 0, 0}, where right is less than left.
    RECT b{W, H, 0, 0};
    for (int y = within.top; y < within.bottom; ++y)
      for (int x = within.left; x < within.right; ++x)
        if (at(x, y) == c) {
          b.left = std::min<LONG>(b.left, x);
          b.top = std::min<LONG>(b.top, y);
          b.right = std::max<LONG>(b.right, x + 1);
          b.bottom = std::max<LONG>(b.bottom, y + 1);
        }
    return b;
  }
  // Given the background colour, this counts all the pixels that drawing has changed.
  int count_not(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) n += at(x, y) != c;
    return n;
  }

 private:
  HFONT font_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr, old_font_ = nullptr;
  uint32_t* bits_ = nullptr;
};

// The caller owns the font; the tests hand each one straight to a Canvas, which deletes it. The
// zero width keeps the face's natural proportions.
HFONT make_font(const char* face, int height, int weight = FW_NORMAL, bool underline = false,
                BYTE charset = DEFAULT_CHARSET) {
  return CreateFontA(height, 0, 0, 0, weight, FALSE, underline, FALSE, charset, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

SIZE extent(HDC dc, const char* s) {
  // An empty string measures 0 wide, so starting from -1 keeps a call that wrote nothing from
  // looking like that result.
  SIZE sz{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, s, static_cast<int>(strlen(s)), &sz));
  return sz;
}

TEXTMETRICA metrics(HDC dc) {
  TEXTMETRICA tm{};
  EXPECT_TRUE(GetTextMetricsA(dc, &tm));
  return tm;
}

}  // namespace

TEST(TextMetrics, FontsMeasureConsistently) {
  struct Case {
    const char* face;
    int height;
    const char* face_reported;
    int tm_height;  // 0: not checked
  } cases[] = {
      {"Arial", -12, "Arial", 14},
      {"Arial", -16, "Arial", 17},
      {"Arial", 19, "Arial", 19},  // a positive height is the cell height
      {"Helvetica", -16, "Arial", 17},
      {"Times New Roman", -16, "Times New Roman", 0},
      {"Courier New", -13, "Courier New", 0},
      {"MS Sans Serif", -11, "MS Sans Serif", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    Canvas cv(make_font(c.face, c.height));
    TEXTMETRICA tm = metrics(cv.dc());
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    if (c.height < 0) {
      // A negative height names the em, which is the cell less its internal leading: Arial at -16
      // has a cell of 17 and a leading of 1.
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
    }
    if (c.tm_height) {
      EXPECT_EQ(tm.tmHeight, c.tm_height);
    }
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    // make_font asked for DEFAULT_CHARSET; the metrics report the set actually chosen, not the one
    // requested.
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);

    // The name after substitution: "Helvetica" comes back as "Arial", while "MS Sans Serif" keeps
    // its own name.
    char face[LF_FACESIZE] = {};
    GetTextFaceA(cv.dc(), LF_FACESIZE, face);
    EXPECT_STREQ(face, c.face_reported);

    // Extents are advance sums by the cell height; pieces add up.
    const char* s = "Hello, World";
    INT widths[256];
    ASSERT_TRUE(GetCharWidth32A(cv.dc(), 0, 255, widths));
    int sum = 0;
    // char may be signed, so without the cast a byte above 127 would index before the array.
    for (const char* p = s; *p; ++p) sum += widths[static_cast<unsigned char>(*p)];
    SIZE whole = extent(cv.dc(), s);
    EXPECT_EQ(whole.cx, sum);
    EXPECT_EQ(whole.cy, tm.tmHeight);
    EXPECT_EQ(extent(cv.dc(), "Hello, ").cx + extent(cv.dc(), "World").cx, whole.cx);
    EXPECT_EQ(extent(cv.dc(), "").cx, 0);
  }
}

TEST(TextMetrics, BoldAndCourierWidths) {
  Canvas bold(make_font("Arial", -16, FW_BOLD));
  Canvas regular(make_font("Arial", -16));
  EXPECT_EQ(metrics(bold.dc()).tmWeight, FW_BOLD);
  EXPECT_GT(extent(bold.dc(), "Hello World").cx, extent(regular.dc(), "Hello World").cx);
  Canvas mono(make_font("Courier New", -13));
  TEXTMETRICA tm = metrics(mono.dc());
  // 'i' and 'W' differ widely in a proportional font; in a fixed one both advance by the average
  // width.
  EXPECT_EQ(extent(mono.dc(), "iiii").cx, 4 * tm.tmAveCharWidth);
  EXPECT_EQ(extent(mono.dc(), "WWWW").cx, 4 * tm.tmAveCharWidth);
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // the bit means variable pitch
}

TEST(TextMetrics, StockFontsRealise) {
  for (int index : {SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT,
                    SYSTEM_FIXED_FONT}) {
    SCOPED_TRACE(index);
    Canvas cv;
    // The canvas was given no font, so it will not try to delete this stock one.
    SelectObject(cv.dc(), GetStockObject(index));
    TEXTMETRICA tm = metrics(cv.dc());
    EXPECT_GT(tm.tmHeight, 8);
    EXPECT_GT(extent(cv.dc(), "Abc").cx, 0);
  }
  Canvas cv;  // a new DC draws with the system font: bold, 16 high
  TEXTMETRICA tm = metrics(cv.dc());
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

// 'Hello' at (10, 20) with TA_BASELINE: the bottom of 'H' is row 19 and
// descenders reach below it, within tmDescent rows.
TEST(TextOut, BaselineRule) {
  for (int height : {-12, -16, -24}) {
    SCOPED_TRACE(height);
    Canvas cv(make_font("Arial", height));
    SetTextAlign(cv.dc(), TA_BASELINE);
    SetBkMode(cv.dc(), TRANSPARENT);
    TEXTMETRICA tm = metrics(cv.dc());
    INT h_width = 0;
    // Equal first and last characters ask for a single width, so one INT is enough room.
    GetCharWidth32A(cv.dc(), 'H', 'H', &h_width);
    ASSERT_TRUE(TextOutA(cv.dc(), 10, 20, "Hello", 5));
    // Searches only the columns of the 'H', x 10 up to its advance, so that the other letters
    // cannot affect the result.
    RECT h = cv.box(RGB(0, 0, 0), RECT{10, 0, 10 + h_width, Canvas::H});
    EXPECT_EQ(h.bottom - 1, 19);
    EXPECT_GE(h.top, 20 - tm.tmAscent);

    cv.clear();
    ASSERT_TRUE(TextOutA(cv.dc(), 10, 20, "gjpqy", 5));
    RECT g = cv.box(RGB(0, 0, 0));
    EXPECT_GT(g.bottom - 1, 19);
    EXPECT_LE(g.bottom, 20 + tm.tmDescent);
  }
}

// With an OPAQUE background the cell, and only the cell, is filled: its
// place shows every alignment rule at once.
TEST(TextOut, AlignmentPlacesTheCell) {
  Canvas cv(make_font("Arial", -16));
  TEXTMETRICA tm = metrics(cv.dc());
  int cx = extent(cv.dc(), "Hello").cx;
  // Leaves room on all sides, so the cell stays within the canvas under each alignment.
  const int x = 120, y = 40;
  struct Case {
    UINT align;
    // Top alignment puts the baseline tmAscent below y, and bottom alignment puts it tmDescent
    // above. With an ascent of 14 and a descent of 3, y = 40 gives baselines of 54, 40 and 37 for
    // top, baseline and bottom.
    int left, baseline;
  } cases[] = {
      {TA_TOP | TA_LEFT, x, y + tm.tmAscent},
      {TA_BASELINE | TA_LEFT, x, y},
      {TA_BOTTOM | TA_LEFT, x, y - tm.tmDescent},
      {TA_TOP | TA_CENTER, x - cx / 2, y + tm.tmAscent},
      {TA_BASELINE | TA_RIGHT, x - cx, y},
  };
  SetBkMode(cv.dc(), OPAQUE);
  SetBkColor(cv.dc(), kBlue);
  SetTextColor(cv.dc(), kRed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    cv.clear();
    SetTextAlign(cv.dc(), c.align);
    ASSERT_TRUE(TextOutA(cv.dc(), x, y, "Hello", 5));
    // The blue box equals the cell because some background shows along each of its four edges; the
    // red letters cover only part of it.
    RECT cell = cv.box(kBlue);
    EXPECT_EQ(cell.left, c.left);
    EXPECT_EQ(cell.right, c.left + cx);
    EXPECT_EQ(cell.top, c.baseline - tm.tmAscent);
    EXPECT_EQ(cell.bottom, c.baseline + tm.tmDescent);
    RECT ink = cv.box(kRed);
    EXPECT_EQ(ink.bottom, c.baseline);  // "Hello" has no descender
    // Ink and background together must number exactly the cell's area. With the box already
    // matched, that means no gaps inside and nothing drawn outside.
    EXPECT_EQ(cv.count_not(kWhite), cx * tm.tmHeight);
  }
}

TEST(TextOut, MonochromeTextIsExactlyTheTextColour) {
  Canvas cv(make_font("Times New Roman", -20, FW_NORMAL));
  // Without a background fill, a pixel is either untouched white or ink, so a blended edge pixel
  // would fail the comparison below.
  SetBkMode(cv.dc(), TRANSPARENT);
  SetTextColor(cv.dc(), RGB(12, 200, 34));
  ASSERT_TRUE(TextOutA(cv.dc(), 5, 5, "Quick brown fox", 15));
  int ink = 0;
  for (int y = 0; y < Canvas::H; ++y)
    for (int x = 0; x < Canvas::W; ++x) {
      COLORREF c = cv.at(x, y);
      if (c == kWhite) continue;
      ASSERT_EQ(c, RGB(12, 200, 34)) << x << "," << y;
      ++ink;
    }
  // Guards against a blank canvas, which would pass the loop without a single comparison.
  EXPECT_GT(ink, 100);
}

TEST(TextOut, UpdateCpAdvancesThePosition) {
  Canvas cv(make_font("Arial", -12));
  // Top and left alignment are both 0, so this flag alone also puts the top left of the cell at
  // the current position.
  SetTextAlign(cv.dc(), TA_UPDATECP);
  MoveToEx(cv.dc(), 7, 3, nullptr);
  TextOutA(cv.dc(), 100, 100, "Hi", 2);  // x and y are ignored
  TextOutA(cv.dc(), 0, 0, "there", 5);
  POINT p{};
  GetCurrentPositionEx(cv.dc(), &p);
  // The first call leaves the position after "Hi" and the second starts there. The advances simply
  // add up, so the total equals the extent of the joined string.
  EXPECT_EQ(p.x, 7 + extent(cv.dc(), "Hithere").cx);
  EXPECT_EQ(p.y, 3);
  EXPECT_LT(cv.box(RGB(0, 0, 0)).bottom, 3 + metrics(cv.dc()).tmHeight + 1);
}

TEST(ExtTextOut, OpaqueRectangleClippingAndSpacing) {
  Canvas cv(make_font("Arial", -16));
  SetBkMode(cv.dc(), TRANSPARENT);
  SetBkColor(cv.dc(), kBlue);
  RECT r{20, 10, 50, 30};
  // ETO_OPAQUE fills the rectangle with the background colour even in TRANSPARENT mode, which
  // governs only the fill behind the characters.
  ASSERT_TRUE(ExtTextOutA(cv.dc(), 20, 10, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWWWW", 8, nullptr));
  RECT ink = cv.box(RGB(0, 0, 0));
  EXPECT_GE(ink.left, r.left);
  EXPECT_LE(ink.right, r.right);  // the text is longer than the rectangle
  RECT fill = cv.box(kBlue);
  EXPECT_EQ(fill.left, r.left);
  EXPECT_EQ(fill.top, r.top);
  EXPECT_EQ(fill.right, r.right);
  EXPECT_EQ(fill.bottom, r.bottom);
  // 30 by 20, so 600 pixels of ink and fill together, and none changed outside the rectangle.
  EXPECT_EQ(cv.count_not(kWhite), (r.right - r.left) * (r.bottom - r.top));

  // lpDx places each character: 'I' every 20 pixels.
  cv.clear();
  // The characters start at x 10, 30 and 50. The first and third are the same glyph, so its side
  // bearing cancels out and their ink lies 2 * 20 = 40 apart.
  INT dx[3] = {20, 20, 20};
  ASSERT_TRUE(ExtTextOutA(cv.dc(), 10, 40, 0, nullptr, "III", 3, dx));
  RECT first = cv.box(RGB(0, 0, 0), RECT{0, 0, 30, Canvas::H});
  RECT third = cv.box(RGB(0, 0, 0), RECT{50, 0, 70, Canvas::H});
  EXPECT_EQ(third.left - first.left, 40);
}

TEST(TextOut, UnderlineRunsUnderTheWholeText) {
  Canvas cv(make_font("Arial", -16, FW_NORMAL, true));
  SetTextAlign(cv.dc(), TA_BASELINE);
  SetBkMode(cv.dc(), TRANSPARENT);
  int cx = extent(cv.dc(), "a b").cx;
  TextOutA(cv.dc(), 10, 30, "a b", 3);
  TEXTMETRICA tm = metrics(cv.dc());
  EXPECT_NE(tm.tmUnderlined, 0);
  int full_rows = 0;
  // Rows from the baseline down. 'a' and 'b' have no descenders and the space has no ink, so a row
  // that is black all the way across can only be the underline.
  for (int y = 30; y < 30 + tm.tmDescent; ++y) {
    bool full = true;
    for (int x = 10; x < 10 + cx; ++x) full = full && cv.at(x, y) == RGB(0, 0, 0);
    full_rows += full;
  }
  EXPECT_GE(full_rows, 1);
  EXPECT_EQ(cv.box(RGB(0, 0, 0)).right, 10 + cx);
}

TEST(TextOut, ShiftJisDoubleByteCharactersMeasureOnce) {
  Canvas cv(make_font("MS UI Gothic", -16, FW_NORMAL, false, SHIFTJIS_CHARSET));
  EXPECT_EQ(metrics(cv.dc()).tmCharSet, SHIFTJIS_CHARSET);
  INT w = 0;
  // A double-byte character is passed as one value with the lead byte high: bytes 82 A0 become
  // 0x82A0.
  ASSERT_TRUE(GetCharWidth32A(cv.dc(), 0x82A0, 0x82A0, &w));
  EXPECT_EQ(extent(cv.dc(), "\x82\xa0").cx, w);
  EXPECT_EQ(extent(cv.dc(), "A\x82\xa0").cx, w + extent(cv.dc(), "A").cx);
}

TEST(DrawText, WordWrapAndCalcRect) {
  Canvas cv(make_font("Arial", -16));
  HDC dc = cv.dc();
  TEXTMETRICA tm = metrics(dc);
  int two_words = extent(dc, "aaa aaa").cx;
  // At two_words the first two words fit exactly and the third wraps, giving 2 lines; one pixel
  // less puts each word on its own line, giving 3. In the fifth case \r\n, \n and \r each break
  // once, giving 4.
  struct Case {
    const char* text;
    UINT format;
    int width;  // of the rectangle
    int lines;
    // The calculated rectangle shrinks to the widest line, but also grows when a line cannot be
    // broken: a single line, or a word longer than the 30 pixels given, sets the width by itself.
    int calc_width;
  } cases[] = {
      {"aaa aaa aaa", DT_WORDBREAK, two_words, 2, two_words},
      {"aaa aaa aaa", DT_WORDBREAK, two_words - 1, 3, extent(dc, "aaa").cx},
      {"aaa aaa   aaa", DT_WORDBREAK, two_words, 2, two_words},  // spaces at a break go
      {"aaa aaa aaa", DT_SINGLELINE, two_words, 1, extent(dc, "aaa aaa aaa").cx},
      {"aaa\r\nbbb\nccc\rd", 0, 200, 4, extent(dc, "aaa").cx},
      {"aaa\r\nbbb", DT_SINGLELINE, 200, 1, extent(dc, "aaa\r\nbbb").cx},
      {"averyveryverylongword b", DT_WORDBREAK, 30, 2, extent(dc, "averyveryverylongword").cx},
      {"&Save", 0, 200, 1, extent(dc, "Save").cx},
      {"&Save", DT_NOPREFIX, 200, 1, extent(dc, "&Save").cx},
      {"a&&b", 0, 200, 1, extent(dc, "a&b").cx},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // DT_CALCRECT draws nothing and rewrites right and bottom, so the 1000 is replaced. Starting
    // at (5, 7) shows that the results are relative to the rectangle's corner.
    RECT calc{5, 7, 5 + c.width, 7 + 1000};
    int h = DrawTextA(dc, c.text, -1, &calc, c.format | DT_CALCRECT);
    EXPECT_EQ(h, c.lines * tm.tmHeight);
    EXPECT_EQ(calc.bottom, 7 + c.lines * tm.tmHeight);
    EXPECT_EQ(calc.right, 5 + c.calc_width);
    cv.clear();
    // Four lines of 17 pixels end at 7 + 68 = 75, within the canvas height of 80. DT_NOCLIP lets
    // lines wider than the rectangle be drawn in full.
    RECT r{5, 7, 5 + c.width, Canvas::H};
    EXPECT_EQ(DrawTextA(dc, c.text, -1, &r, c.format | DT_NOCLIP), h);
    RECT ink = cv.box(RGB(0, 0, 0));
    // The ink must reach into the last line but not past it: for four lines of 17, its bottom lies
    // above 58 and at most at 75.
    EXPECT_GT(ink.bottom, 7 + (c.lines - 1) * tm.tmHeight);
    EXPECT_LE(ink.bottom, 7 + c.lines * tm.tmHeight);
  }
}

TEST(DrawText, PlacementInTheRectangle) {
  Canvas cv(make_font("Arial", -16));
  HDC dc = cv.dc();
  TEXTMETRICA tm = metrics(dc);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, kBlue);
  int cx = extent(dc, "Hi").cx;
  RECT r{20, 10, 220, 70};
  struct Case {
    UINT format;
    // The rectangle is 200 by 60. With a cell of 17, centring gives a top of 10 + 43 / 2 = 31,
    // rounded down, and bottom alignment gives 70 - 17 = 53.
    int left, top;
  } cases[] = {
      {DT_LEFT | DT_TOP, 20, 10},
      {DT_CENTER, 20 + (200 - cx) / 2, 10},
      {DT_RIGHT, 220 - cx, 10},
      {DT_SINGLELINE | DT_VCENTER, 20, 10 + (60 - tm.tmHeight) / 2},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 220 - cx, 70 - tm.tmHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    cv.clear();
    // DrawTextA takes a pointer it may write through, so each case works on a copy.
    RECT rc = r;
    int h = DrawTextA(dc, "Hi", 2, &rc, c.format);
    RECT cell = cv.box(kBlue);
    EXPECT_EQ(cell.left, c.left);
    EXPECT_EQ(cell.top, c.top);
    EXPECT_EQ(cell.bottom - cell.top, tm.tmHeight);
    // The return value runs from the rectangle's top to the text's bottom, not just the line
    // height: 31 - 10 + 17 = 38 when centred, 60 at the bottom.
    EXPECT_EQ(h, c.top - 10 + tm.tmHeight);
  }
  // Clipped to the rectangle unless DT_NOCLIP.
  cv.clear();
  // 10 by 10, less than the text in both directions, so the background has to stop exactly at the
  // right and bottom edges.
  RECT small{20, 10, 30, 20};
  DrawTextA(dc, "Wide text", -1, &small, DT_SINGLELINE);
  RECT cell = cv.box(kBlue);
  EXPECT_EQ(cell.right, 30);
  EXPECT_EQ(cell.bottom, 20);
}

TEST(DrawText, PrefixUnderlinesTheNextCharacter) {
  Canvas cv(make_font("Arial", -16));
  HDC dc = cv.dc();
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICA tm = metrics(dc);
  RECT r{10, 10, 200, 60};
  DrawTextA(dc, "&x", -1, &r, DT_SINGLELINE);
  int cx = extent(dc, "x").cx;
  // Some row under the baseline is inked across the 'x'.
  int baseline = 10 + tm.tmAscent;
  // 'x' has no descender, so ink from the baseline down can only come from the underline, which
  // must span the character's whole advance.
  RECT under = cv.box(RGB(0, 0, 0), RECT{10, baseline, 10 + cx, 10 + tm.tmHeight});
  EXPECT_EQ(under.left, 10);
  EXPECT_EQ(under.right, 10 + cx);
  cv.clear();
  DrawTextA(dc, "&x", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(cv.box(RGB(0, 0, 0)).right, 10 + cx);  // the '&' is drawn
}

namespace {

// faces and weights grow together, one entry for each callback. A negative stop_after means no
// limit.
struct Enumerated {
  std::vector<std::string> faces;
  std::vector<LONG> weights;
  int stop_after = -1;
};

// data carries the address of the test's Enumerated, which stays alive because the enumeration
// finishes before the call returns.
int CALLBACK collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM data) {
  auto* e = reinterpret_cast<Enumerated*>(data);
  e->faces.push_back(lf->lfFaceName);
  e->weights.push_back(tm->tmWeight);
  EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
  EXPECT_EQ(lf->lfHeight, tm->tmHeight);
  // Returning 0 ends the enumeration, and that value becomes the result of EnumFontsA. With
  // stop_after 2, the first call returns 1 and the second 0, leaving two faces.
  return e->stop_after < 0 || static_cast<int>(e->faces.size()) < e->stop_after ? 1 : 0;
}

}  // namespace

TEST(EnumFonts, ListsWindowsFacesSortedOnce) {
  Canvas cv;
  Enumerated all;
  EXPECT_EQ(EnumFontsA(cv.dc(), nullptr, collect, reinterpret_cast<LPARAM>(&all)), 1);
  auto has = [&](const char* f) { return std::find(all.faces.begin(), all.faces.end(), f) != all.faces.end(); };
  EXPECT_TRUE(has("Arial"));
  EXPECT_TRUE(has("Times New Roman"));
  EXPECT_TRUE(has("Courier New"));
  EXPECT_FALSE(has("Helvetica"));  // a substitute, not a face
  // Each name must be strictly greater than the one before, ignoring case, which rules out
  // duplicates as well as disorder.
  for (size_t i = 1; i < all.faces.size(); ++i)
    EXPECT_LT(lstrcmpiA(all.faces[i - 1].c_str(), all.faces[i].c_str()), 0) << all.faces[i];

  Enumerated arial;
  // Naming a face lists its styles rather than the faces. The match ignores case, and the
  // callbacks receive the proper spelling.
  EnumFontsA(cv.dc(), "arial", collect, reinterpret_cast<LPARAM>(&arial));
  ASSERT_GE(arial.faces.size(), 2u);  // regular, bold, italic...
  for (const std::string& f : arial.faces) EXPECT_EQ(f, "Arial");
  EXPECT_NE(std::find(arial.weights.begin(), arial.weights.end(), FW_BOLD), arial.weights.end());

  Enumerated none;
  // With no match the callback does not run and the result is still 1, so 1 does not mean that a
  // font was found.
  EXPECT_EQ(EnumFontFamiliesA(cv.dc(), "No Such Face", collect, reinterpret_cast<LPARAM>(&none)), 1);
  EXPECT_TRUE(none.faces.empty());

  Enumerated two;
  two.stop_after = 2;
  EXPECT_EQ(EnumFontsA(cv.dc(), nullptr, collect, reinterpret_cast<LPARAM>(&two)), 0);
  EXPECT_EQ(two.faces.size(), 2u);
}
