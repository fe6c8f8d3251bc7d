// Pictures from ".bmp" files: a good file gives its pixels the right way
// up, and damaged or crafted files give nil without reading outside the
// file (run under AddressSanitizer: each case is exactly its own bytes).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "entry_decls.h"
#include "graphics/bmp_reader.h"
#include "graphics/drawing_port.h"
#include "tests/files/temp_folder.h"
#include "tests/graphics/graphics_fixture.h"
#include "values/string_handle.h"

namespace {
using namespace graphics_test;
using namespace zq::entry;
using zq::ObjectHandle;

// Builds small bitmaps byte by byte, damages one header field at a time, and hands them to the
// reader first from memory, then through FolderItem entries on real files. The memory table only
// asks whether a bitmap handle comes back; the folder test also draws the picture into another one
// and reads its pixels. RuntimeEnvironment has to be registered first, because it readies the
// allocator and classes and turns raises into the C++ exception Raised.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

// Copies the value in host byte order, which is the file's little-endian order on Windows, and
// copes with unaligned offsets such as 2 or 10. Nothing checks the range, so at + 4 must lie
// within the vector.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }

// A 2 x 2 file, 24 bits, bottom-up: bottom row blue, red; top row green, white.
std::vector<uint8_t> good_bmp() {
  // 54 is the 14-byte file header plus the 40-byte info header. A row of 2 pixels takes 6 bytes
  // and is padded to 8, so two rows take 16.
  std::vector<uint8_t> b(54 + 16, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, static_cast<uint32_t>(b.size()));
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, 2);
  put32(b, 22, 2);
  put16(b, 26, 1);
  put16(b, 28, 24);
  const uint8_t rows[16] = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0};
  std::memcpy(&b[54], rows, 16);
  return b;
}

// An 8-bit file with a colour table of `entries` (biClrUsed as given).
std::vector<uint8_t> indexed_bmp(uint32_t clr_used, size_t table_bytes) {
  // The one pixel takes a row of 4 bytes after padding. The size field at offset 2 stays 0.
  std::vector<uint8_t> b(54 + table_bytes + 4, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 10, static_cast<uint32_t>(54 + table_bytes));
  put32(b, 14, 40);
  put32(b, 18, 1);
  put32(b, 22, 1);
  put16(b, 26, 1);
  put16(b, 28, 8);
  put32(b, 46, clr_used);
  return b;
}

TEST(BmpFiles, DamagedOrCraftedFilesAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool accepted;
  };
  std::vector<Case> cases;
  cases.push_back({"good", good_bmp(), true});
  {
    auto b = good_bmp();
    b[0] = 'X';
    b[1] = 'X';
    cases.push_back({"not BM", b, false});
  }
  {
    auto b = good_bmp();
    b.resize(b.size() - 1);
    cases.push_back({"truncated pixels", b, false});
  }
  {
    auto b = good_bmp();
    put32(b, 10, 4000);
    cases.push_back({"pixel offset past the end", b, false});
  }
  {
    auto b = good_bmp();
    put32(b, 2, 10);
    cases.push_back({"bfSize below the offset is not trusted", b, true});
  }
  {
    auto b = good_bmp();
    // A row size computed from this width in 32 bits would overflow.
    put32(b, 18, 0x7FFFFFFF);
    cases.push_back({"huge width", b, false});
  }
  {
    auto b = good_bmp();
    // A negative height means rows stored top-down, but this value has no positive counterpart in
    // 32 bits, so negating it cannot give a row count.
    put32(b, 22, 0x80000000u);
    cases.push_back({"most negative height", b, false});
  }
  {
    auto b = good_bmp();
    put32(b, 14, 0xFFFFFFF0u);
    cases.push_back({"header size past the end", b, false});
  }
  {
    auto b = good_bmp();
    put16(b, 28, 7);
    cases.push_back({"odd depth", b, false});
  }
  {
    auto b = good_bmp();
    put32(b, 30, 1);  // BI_RLE8
    cases.push_back({"compressed", b, false});
  }
  // Two entries of 4 bytes fill the 8-byte table exactly, so it ends where the pixels start, at
  // 62.
  cases.push_back({"colour table in place", indexed_bmp(2, 8), true});
  cases.push_back({"biClrUsed 0xFFFFFF", indexed_bmp(0xFFFFFF, 8), false});
  // A count of 0 at 8 bits means the full 256 entries, 1024 bytes, which would run from 54 far
  // beyond the pixel offset 62.
  cases.push_back({"colour table over the pixels", indexed_bmp(0, 8), false});
  cases.push_back({"too short for a header", std::vector<uint8_t>{'B', 'M', 0, 0}, false});
  {
    // 32 bits with bit-field masks behind a 40-byte header.
    std::vector<uint8_t> b(54 + 12 + 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, 66);
    put32(b, 14, 40);
    put32(b, 18, 1);
    put32(b, 22, 1);
    put16(b, 26, 1);
    put16(b, 28, 32);
    // Compression 3 is BI_BITFIELDS: three 4-byte masks for red, green and blue follow the header,
    // which moves the pixels from 54 to 66.
    put32(b, 30, 3);
    put32(b, 54, 0xFF0000);
    put32(b, 58, 0x00FF00);
    put32(b, 62, 0x0000FF);
    put32(b, 66, 0x123456);
    cases.push_back({"bit fields", b, true});
    // The pixel offset now equals the file size: the offset itself is not past the end, but no
    // byte of the row is left.
    b.resize(66);
    put32(b, 10, 66);
    cases.push_back({"bit fields without pixels", b, false});
  }
  for (const Case& c : cases) {
    std::vector<uint8_t> exact(c.bytes);  // no slack after the bytes
    HBITMAP b = zq::graphics::bitmap_from_bmp(exact.data(), exact.size());
    EXPECT_EQ(b != nullptr, c.accepted) << c.what;
    if (b) DeleteObject(b);
  }
}

TEST(BmpFiles, FolderItemsOpenBmpFilesTheRightWayUp) {
  TempFolder t;
  auto bytes = good_bmp();
  t.put("Good.BMP", std::string(bytes.begin(), bytes.end()));
  t.put("good.png", std::string(bytes.begin(), bytes.end()));
  // At 59 bytes this is longer than the two headers together, so it is not refused merely for
  // being short.
  t.put("bad.bmp", "XX not a bitmap at all, not at all, no no no no no no no no");
  auto item = [&](const std::string& name) {
    return ObjectHandle::take(FolderItemFromPath(zq::StringHandle::from(t.win(name)).get()));
  };

  // The upper-case extension must be recognised too. The temporary item lives until the call
  // returns.
  ObjectHandle pic = ObjectHandle::take(FolderItemOpenImage(item("Good.BMP").get()));
  ASSERT_TRUE(pic);
  EXPECT_EQ(pictureWidthGetter(pic.get(), 0), 2);
  EXPECT_EQ(pictureHeightGetter(pic.get(), 0), 2);
  EXPECT_EQ(pictureGraphicsGetter(pic.get(), 0), nullptr) << "file pictures are not drawn into";

  ObjectHandle target = ObjectHandle::take(newPicture(2, 2, 32));
  ObjectHandle g = ObjectHandle::take(pictureGraphicsGetter(target.get(), 0));
  pictureTransparentSetter(pic.get(), 0, 1);  // bitmaps from files draw opaque all the same
  RuntimeGraphicsDrawPicture(g.get(), pic.get(), 0, 0, -10000, -10000, -10000, -10000, -10000, -10000);
  // The file stores the bottom row first and each pixel as blue, green, red, so these four reads
  // catch both a missed flip and swapped components.
  EXPECT_EQ(graphicsPixelGetter(g.get(), 0, 0), 0x00FF00);
  EXPECT_EQ(graphicsPixelGetter(g.get(), 1, 0), 0xFFFFFF);
  EXPECT_EQ(graphicsPixelGetter(g.get(), 0, 1), 0x0000FF);
  EXPECT_EQ(graphicsPixelGetter(g.get(), 1, 1), 0xFF0000);
  // This test has no fixture to do it, so the port is released here while the target picture still
  // exists.
  zq::graphics::release_current_port();

  // The bytes equal those of Good.BMP, so the extension alone causes the refusal.
  EXPECT_EQ(FolderItemOpenImage(item("good.png").get()), nullptr) << "no importer for other formats";
  EXPECT_EQ(FolderItemOpenImage(item("bad.bmp").get()), nullptr);
  EXPECT_EQ(FolderItemOpenImage(item("missing.bmp").get()), nullptr);
  EXPECT_THROW(FolderItemOpenImage(nullptr), Raised);
}

}  // namespace
