// ".bmp" files and packed DIBs: good files read right, and damaged ones
// (cut at every length, absurd fields) are refused without reading past
// their bytes (run under the address sanitizer, each case has its own
// exactly-sized buffer). PNG snapshots of a DC.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/bmp_file.h"
#include "platform/win32.h"

using zq::platform::BmpImage;

namespace {

// A 3 x 2 24 bpp bottom-up file: bottom-left blue, top-right red.
std::vector<uint8_t> good_file() {
  BmpImage img;
  img.width = 3;
  img.height = 2;
  img.bpp = 24;
  // Three pixels of three bytes make 9, padded to a row of 12 bytes, since DIB rows end on a
  // four-byte boundary. The fill makes every pixel white.
  img.bits.assign(2 * 12, 0xFF);
  img.bits[0] = 0xFF, img.bits[1] = 0, img.bits[2] = 0;                 // (0, bottom) blue
  // The second row in memory is the top one and starts at byte 12; pixel 2 is 6 bytes further,
  // with its red byte last.
  img.bits[12 + 6] = 0, img.bits[12 + 7] = 0, img.bits[12 + 8] = 0xFF;  // (2, top) red
  return zq::platform::write_bmp(img);
}

// Returns the reader's verdict and, on a refusal, also requires an error text. What a refused read
// leaves in the image is not looked at.
bool read_exact(const std::vector<uint8_t>& bytes, BmpImage* out) {
  // A buffer of exactly the file's size, so any read past it is caught.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
  // An empty vector may return a null pointer, which memcpy must not be given even for zero bytes.
  // The reader is still told the size is 0, although one byte is allocated.
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  std::string error;
  bool ok = zq::platform::read_bmp(copy.get(), bytes.size(), out, &error);
  if (!ok) {
    EXPECT_FALSE(error.empty());
  }
  return ok;
}

// Overwrites sizeof(T) bytes at a byte offset, so callers name T to match the field's width. It
// copies because fields may be unaligned, such as the DWORD at 10. The offset is not checked: the
// whole value must fit in the vector.
template <class T>
void poke(std::vector<uint8_t>* f, size_t at, T v) {
  std::memcpy(f->data() + at, &v, sizeof v);
}

TEST(BmpFile, GoodFileReadsAndDraws) {
  BmpImage img;
  ASSERT_TRUE(read_exact(good_file(), &img));
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.height, 2);
  // The header bytes live in this vector, which has to outlast the StretchDIBits call that points
  // into it.
  std::vector<uint8_t> info = img.info();
  HDC dc = CreateCompatibleDC(nullptr);
  HDC screen = GetDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, 3, 2);
  HGDIOBJ old = SelectObject(dc, b);
  StretchDIBits(dc, 0, 0, 3, 2, 0, 0, 3, 2, img.bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                DIB_RGB_COLORS, SRCCOPY);
  // The file's bottom row comes first in memory but is y = 1 on the DC, where y grows downwards.
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteObject(b);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST(BmpFile, EveryTruncationIsRefused) {
  std::vector<uint8_t> f = good_file();
  // Starts with an empty file and stops one byte short of the whole, so the cuts fall within the
  // headers as well as within the pixel rows.
  for (size_t n = 0; n < f.size(); ++n) {
    BmpImage img;
    EXPECT_FALSE(read_exact(std::vector<uint8_t>(f.begin(), f.begin() + static_cast<long>(n)), &img)) << n;
  }
}

TEST(BmpFile, AbsurdFieldsAreRefused) {
  // Offsets: file header 0..13, info header 14..53, pixels from 54.
  struct {
    const char* what;
    // Each entry spoils one field of a good file, so a refusal can be put down to that field.
    // Height 3, for instance, needs 36 bytes of pixels where 24 exist, and at 8 bpp the pixels
    // start at 54, right where the colour table would have to go.
    std::function<void(std::vector<uint8_t>*)> spoil;
  } cases[] = {
      {"not BM", [](auto* f) { (*f)[0] = 'X'; }},
      {"pixel offset past the end", [](auto* f) { poke<DWORD>(f, 10, 0x7FFFFFF0); }},
      {"pixel offset inside the header", [](auto* f) { poke<DWORD>(f, 10, 20); }},
      {"pixel offset before the file header ends", [](auto* f) { poke<DWORD>(f, 10, 3); }},
      {"header size past the pixels", [](auto* f) { poke<DWORD>(f, 14, 200); }},
      {"header size 13", [](auto* f) { poke<DWORD>(f, 14, 13); }},
      {"width 0x7FFFFFFF", [](auto* f) { poke<LONG>(f, 18, 0x7FFFFFFF); }},
      {"negative width", [](auto* f) { poke<LONG>(f, 18, -3); }},
      {"height 0", [](auto* f) { poke<LONG>(f, 22, 0); }},
      {"tall", [](auto* f) { poke<LONG>(f, 22, 3); }},
      {"two planes", [](auto* f) { poke<WORD>(f, 26, 2); }},
      {"depth 7", [](auto* f) { poke<WORD>(f, 28, 7); }},
      {"run-length", [](auto* f) { poke<DWORD>(f, 30, BI_RLE8); }},
      {"bit fields on 24 bpp", [](auto* f) { poke<DWORD>(f, 30, BI_BITFIELDS); }},
      {"colour count 0xFFFFFF", [](auto* f) { poke<DWORD>(f, 46, 0xFFFFFF); }},
      {"8 bpp with no room for its table", [](auto* f) { poke<WORD>(f, 28, 8); }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> f = good_file();
    c.spoil(&f);
    BmpImage img;
    EXPECT_FALSE(read_exact(f, &img)) << c.what;
  }
  std::vector<uint8_t> f = good_file();
  poke<DWORD>(&f, 2, 0xFFFFFFFF);  // bfSize is not trusted, in either direction
  BmpImage img;
  EXPECT_TRUE(read_exact(f, &img));
}

TEST(BmpFile, PackedDibsSkipTheirBitFields) {
  // A 1 x 1 32 bpp BI_BITFIELDS packed DIB: header, three masks, pixel.
  std::vector<uint8_t> block(40 + 12 + 4, 0);
  // Header fields by offset: size at 0, width at 4, height at 8, planes at 12, depth at 14,
  // compression at 16. The masks fill bytes 40 to 51 and the pixel starts at 52.
  poke<DWORD>(&block, 0, 40);
  poke<LONG>(&block, 4, 1);
  poke<LONG>(&block, 8, 1);
  poke<WORD>(&block, 12, 1);
  poke<WORD>(&block, 14, 32);
  poke<DWORD>(&block, 16, BI_BITFIELDS);
  poke<DWORD>(&block, 40, 0xFF0000);
  poke<DWORD>(&block, 44, 0x00FF00);
  poke<DWORD>(&block, 48, 0x0000FF);
  // A reader that took the masks for pixels would return 0x00FF0000, the red mask, instead of this
  // value.
  poke<DWORD>(&block, 52, 0x00123456);
  BmpImage img;
  std::string error;
  ASSERT_TRUE(zq::platform::read_packed_dib(block.data(), block.size(), &img, &error)) << error;
  uint32_t pixel;
  std::memcpy(&pixel, img.bits.data(), 4);
  EXPECT_EQ(pixel, 0x00123456u);
  // The cuts include one at 52 bytes, where the header and masks are whole but the pixel is
  // absent. Each gets its own buffer of n bytes, or one byte for n = 0, as a zero-length copy
  // still needs a valid pointer.
  for (size_t n = 0; n < block.size(); ++n) {
    std::unique_ptr<uint8_t[]> cut(new uint8_t[n ? n : 1]);
    std::memcpy(cut.get(), block.data(), n);
    EXPECT_FALSE(zq::platform::read_packed_dib(cut.get(), n, &img, &error)) << n;
  }
}

TEST(BmpFile, SnapshotsOfADcArePngFiles) {
  HDC screen = GetDC(nullptr);
  RECT r{0, 0, 4, 3};
  FillRect(screen, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  BmpImage img;
  ASSERT_TRUE(zq::platform::capture_dc(screen, r, &img));
  uint32_t first;
  std::memcpy(&first, img.bits.data(), 4);
  // The fill is one even grey, so neither row order nor channel order affects the first pixel. The
  // unused top byte is masked off.
  EXPECT_EQ(first & 0xFFFFFF, 0x808080u);
  std::string path = testing::TempDir() + "gdi_snapshot.png";
  ASSERT_TRUE(zq::platform::write_dc_png(screen, r, path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  std::remove(path.c_str());
  // Compares the eight-byte PNG signature only; the picture inside the file is not decoded here.
  EXPECT_EQ(std::memcmp(sig, "\x89PNG\r\n\x1a\n", 8), 0);
  ReleaseDC(nullptr, screen);
}

}  // namespace
