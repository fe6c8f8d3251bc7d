// Bitmaps: device bitmaps (monochrome or 32 bpp like the screen, or the
// depth asked of CreateBitmap), DIB sections, and moving DIB bits in and
// out of them (SetDIBits, GetDIBits, Set/GetBitmapBits, colour tables).
//
// Invariants: a DIB section's bits never move while it lives; device
// bitmap rows given to or taken from a program are padded to 16 bits,
// DIB rows to 32 bits. Scan line n of a bottom-up DIB is image row
// height - 1 - n.
#include <algorithm>
#include <cstring>

#include "dib_format.h"
#include "gdi_internal.h"

namespace zq::gdi {
namespace {

constexpr size_t kTrusted = SIZE_MAX / 2;  // a program's BITMAPINFO: its length is not known

// A null bitmap passes through as a null handle, so callers can hand over the result of
// device_bitmap without checking it first.
HBITMAP add_bitmap(std::shared_ptr<Bitmap> b) { return b ? static_cast<HBITMAP>(add_object(std::move(b))) : nullptr; }

// Depths of 8 bpp and below store indexes, so the bitmap needs a colour table before its pixels
// can be turned into colours. Deeper bitmaps get no table here.
std::shared_ptr<Bitmap> device_bitmap(int width, int height, int bpp) {
  std::shared_ptr<Bitmap> b = make_bitmap(width, height, bpp);
  if (b && bpp <= 8) b->colors = default_colors(bpp);
  return b;
}

// The bitmap a DC's compatible bitmaps copy: monochrome when the DC is a
// memory DC holding a monochrome bitmap, else the screen's 32 bpp.
int compatible_bpp(HDC dc) {
  // A monochrome DIB section does not count as a monochrome bitmap here: with one selected, the
  // answer is 32.
  std::shared_ptr<DC> d = find_dc(dc);
  if (d && d->kind == OBJ_MEMDC && d->state.bitmap && d->state.bitmap->bpp == 1 && !d->state.bitmap->dib) return 1;
  return 32;
}

// Bytes in one device bitmap row, rounded up to whole 16-bit words. At 24 bpp a row of 3 pixels
// has 72 bits: (72 + 15) / 16 = 5 words, so 10 bytes for 9 bytes of pixels.
int ddb_stride(int width, int bpp) { return ((width * bpp + 15) / 16) * 2; }

// Copies image rows between a DIB described by f (scan lines first ..
// first + lines - 1 at bits) and bitmap b, converting pixels.
int transfer(Bitmap& b, const DibFormat& f, uint8_t* bits, UINT first, UINT lines, bool to_bitmap) {
  // This test also keeps the subtraction on the next line from wrapping, since both sides are
  // unsigned.
  if (first >= static_cast<UINT>(f.height)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(f.height) - first);
  Target bt = bitmap_target(b);
  // The bits hold just the requested scan lines, not the whole DIB, so they are addressed as a DIB
  // of their own that is only that many rows high. The full height in f is still needed to place
  // the rows in the image.
  DibFormat band = f;
  band.height = static_cast<int>(lines);
  Target dt = dib_target(band, bits);
  int width = std::min(b.width, f.width);
  for (UINT k = 0; k < lines; ++k) {
    UINT scan = first + k;
    int image_row = f.bottom_up ? f.height - 1 - static_cast<int>(scan) : static_cast<int>(scan);
    int band_row = f.bottom_up ? static_cast<int>(lines) - 1 - static_cast<int>(k) : static_cast<int>(k);
    // Rows below the bitmap's last row are skipped but still count in the returned number of
    // lines.
    if (image_row >= b.height) continue;
    for (int x = 0; x < width; ++x) {
      if (to_bitmap) {
        uint32_t v = dt.read(x, band_row);
        // A pixel value can be stored as it is when the depths match and, for indexed pixels, the
        // tables match too. With different tables the same index may mean another colour, so the
        // value goes through its colour and is looked up again in the bitmap's format.
        bt.write(x, image_row, (b.bpp == f.bpp && (b.bpp > 8 || b.colors.size() == f.colors.size() &&
                                                                 std::equal(b.colors.begin(), b.colors.end(), f.colors.begin(),
                                                                            [](const RGBQUAD& p, const RGBQUAD& q) {
                                                                              // Three bytes cover blue, green and red; the
                                                                              // reserved fourth byte must not make equal colours
                                                                              // differ.
                                                                              return std::memcmp(&p, &q, 3) == 0;
                                                                            })))
                                   ? v
                                   : bt.pixel_of(dt.color_of(v)));
      } else {
        dt.write(x, band_row, dt.pixel_of(bt.color_of(bt.read(x, image_row))));
      }
    }
  }
  return static_cast<int>(lines);
}

}  // namespace
}  // namespace zq::gdi

using namespace zq::gdi;

extern "C" {

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  if (width < 0 || height < 0 || planes != 1) return nullptr;
  // An empty size yields a 1 by 1 monochrome bitmap instead of a failure, and this comes before
  // the depth check, so bpp does not matter in that case.
  if (width == 0 || height == 0) return add_bitmap(device_bitmap(1, 1, 1));
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Bitmap> b = device_bitmap(width, height, static_cast<int>(bpp));
  if (!b) return nullptr;
  if (bits) {
    int src = ddb_stride(width, static_cast<int>(bpp));
    // Source rows are stepped by the 16-bit padded length, while row(y) finds the destination. For
    // 5 pixels at 8 bpp the source row is 6 bytes, so row 2 starts at byte 12.
    for (int y = 0; y < height; ++y)
      std::memcpy(b->row(y), static_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * static_cast<size_t>(src),
                  static_cast<size_t>(src));
  }
  return add_bitmap(b);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  if (!find_dc(dc) || width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) return add_bitmap(device_bitmap(1, 1, 1));
  return add_bitmap(device_bitmap(width, height, compatible_bpp(dc)));
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  // Cleared before anything can fail, so an early return leaves the program with null and not a
  // stale pointer.
  if (bits) *bits = nullptr;
  DibFormat f;
  if (!read_dib_info(info, kTrusted, usage, &f)) return nullptr;
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Bitmap> b = make_bitmap(f.width, f.height, f.bpp);
  if (!b) return nullptr;
  b->dib = true;
  b->bottom_up = f.bottom_up;
  b->green_bits = f.green_bits;
  b->colors = f.colors;
  // Smaller headers lack the BITMAPINFOHEADER layout and cannot be copied, so the fields are
  // rebuilt from the parsed format.
  if (info->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER)) {
    b->header = info->bmiHeader;
  } else {
    b->header.biWidth = f.width;
    b->header.biHeight = f.height;
    b->header.biPlanes = 1;
    b->header.biBitCount = static_cast<WORD>(f.bpp);
  }
  // The stored header is described as a plain BITMAPINFOHEADER even if the program passed a longer
  // one, because only that part was copied. The image size and colour count are likewise taken
  // from the parsed format, not from what the program wrote.
  b->header.biSize = sizeof(BITMAPINFOHEADER);
  b->header.biSizeImage = static_cast<DWORD>(f.image_bytes());
  if (f.bpp <= 8) b->header.biClrUsed = static_cast<DWORD>(f.colors.size());
  if (bits) *bits = b->bits;
  return add_bitmap(b);
}

HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
  // INT32_MIN is refused because its negation below would not fit in an int.
  if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN) return nullptr;
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  int height = header->biHeight > 0 ? header->biHeight : -header->biHeight;
  int bpp = header->biBitCount == 1 && (!dc || compatible_bpp(dc) == 1) ? 1 : 32;
  HBITMAP h = add_bitmap(device_bitmap(header->biWidth, height, bpp));
  if (!h) return nullptr;
  // SetDIBits takes the same lock again, which works because the mutex is recursive.
  if ((init & CBM_INIT) && bits && info) SetDIBits(dc, h, 0, static_cast<UINT>(height), bits, info, usage);
  return h;
}

LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Bitmap> b = find_bitmap(bitmap);
  if (!b || size < 0) return 0;
  int stride = ddb_stride(b->width, b->bpp);
  LONG total = stride * b->height;
  // A null buffer asks how many bytes the whole bitmap needs.
  if (!bits) return total;
  LONG n = std::min(size, total);
  // The last row may be partial. With a stride of 2, 4 rows and size 5, rows 0 and 1 are copied
  // whole and row 2 gives min(2, 5 - 4) = 1 byte.
  for (LONG at = 0; at < n; at += stride)
    std::memcpy(static_cast<uint8_t*>(bits) + at, b->row(at / stride), static_cast<size_t>(std::min<LONG>(stride, n - at)));
  return n;
}

LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Bitmap> b = find_bitmap(bitmap);
  if (!b || !bits) return 0;
  LONG stride = ddb_stride(b->width, b->bpp);
  // The minimum is taken on unsigned values, so a size above the LONG range is cut to the bitmap's
  // bytes instead of becoming negative.
  LONG n = static_cast<LONG>(std::min<DWORD>(size, static_cast<DWORD>(stride * b->height)));
  for (LONG at = 0; at < n; at += stride)
    std::memcpy(b->row(at / stride), static_cast<const uint8_t*>(bits) + at, static_cast<size_t>(std::min<LONG>(stride, n - at)));
  return n;
}

int WINAPI SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                     UINT usage) {
  DibFormat f;
  if (!bits || !read_dib_info(info, kTrusted, usage, &f)) return 0;
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Bitmap> b = find_bitmap(bitmap);
  if (!b) return 0;
  // The cast only satisfies the signature shared with GetDIBits; with to_bitmap true, transfer
  // reads these bits and does not write them.
  return transfer(*b, f, static_cast<uint8_t*>(const_cast<void*>(bits)), start, lines, true);
}

int WINAPI GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  if (!info) return 0;
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Bitmap> b = find_bitmap(bitmap);
  if (!b) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (h.biBitCount == 0) {  // asks for the bitmap's format
    h.biWidth = b->width;
    // A negative height tells the program that the rows run top-down; only a DIB section can
    // report that.
    h.biHeight = b->dib && !b->bottom_up ? -b->height : b->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(b->bpp);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(dib_stride(b->width, b->bpp)) * static_cast<DWORD>(b->height);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    return 1;
  }
  if (h.biWidth <= 0) h.biWidth = b->width;
  if (h.biHeight == 0) h.biHeight = b->height;
  h.biPlanes = 1;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return 0;
  if (bpp <= 8) {  // the table the bits will use
    // The table is extended to its full size, so at 4 bpp the program must have room for 16
    // entries, 64 bytes. It is written before read_dib_info parses info again below, so that
    // transfer matches pixels to the colours the program receives.
    std::vector<RGBQUAD> table = b->bpp == bpp && !b->colors.empty() ? b->colors : default_colors(bpp);
    table.resize(size_t{1} << bpp);
    if (usage == DIB_RGB_COLORS) std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    h.biClrUsed = 0;
  } else if (h.biCompression == BI_BITFIELDS) {
    // The masks occupy the place right after the header, where a colour table would otherwise be.
    // Masks the program left there are overwritten.
    DWORD* masks = reinterpret_cast<DWORD*>(info->bmiColors);
    if (bpp == 16) {
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else {
      masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
  }
  // The height's sign only gives row order, so the size uses its absolute value: 3 pixels at 24
  // bpp pad to 12 bytes, and 2 rows make 24.
  h.biSizeImage = static_cast<DWORD>(dib_stride(h.biWidth, bpp)) * static_cast<DWORD>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  // Without a buffer the call ends here, with the header filled in and no pixels copied.
  if (!bits) return 1;
  DibFormat f;
  if (!read_dib_info(info, kTrusted, DIB_RGB_COLORS, &f)) return 0;
  return transfer(*b, f, static_cast<uint8_t*>(bits), start, lines, false);
}

UINT WINAPI GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d || !d->state.bitmap || !d->state.bitmap->dib || !colors) return 0;
  const std::vector<RGBQUAD>& table = d->state.bitmap->colors;
  // This also covers an empty table, and keeps the unsigned subtraction below from wrapping. With
  // 16 entries, start 10 and count 20, the count becomes 6.
  if (start >= table.size()) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
  std::copy(table.begin() + start, table.begin() + start + count, colors);
  return count;
}

UINT WINAPI SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d || !d->state.bitmap || !d->state.bitmap->dib || !colors) return 0;
  std::vector<RGBQUAD>& table = d->state.bitmap->colors;
  if (start >= table.size()) return 0;
  count = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
  // Entries are replaced in place and the table keeps its length. Pixel values are untouched, so
  // pixels already drawn with these indexes take on the new colours.
  std::copy(colors, colors + count, table.begin() + start);
  return count;
}

}  // extern "C"
