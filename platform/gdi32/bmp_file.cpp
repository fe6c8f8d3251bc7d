// ".bmp" files and packed DIBs: reading with every field checked against
// the bytes present (see platform/bmp_file.h), writing, and capturing a
// DC's pixels for snapshots.
#include "platform/bmp_file.h"

#include <cstring>

#include "dib_format.h"
#include "platform/automation.h"

namespace zq::platform {
namespace {

// Returns false so that a caller can report and leave in one statement; error may be null when the
// reason is not wanted.
bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Shared last step of both readers. The image is built in a local and moved to out at the end, so
// out keeps its old contents on failure.
bool decode(const uint8_t* info, size_t info_limit, const uint8_t* pixels, size_t pixel_bytes, BmpImage* out,
            std::string* error) {
  gdi::DibFormat f;
  if (!gdi::read_dib_info(info, info_limit, DIB_RGB_COLORS, &f))
    return fail(error, "the bitmap header is damaged or describes an unsupported format");
  if (static_cast<uint64_t>(f.image_bytes()) > pixel_bytes) return fail(error, "the pixel data is cut short");
  BmpImage img;
  img.width = f.width;
  // The sign of the height carries the row order: positive for bottom-up, negative for top-down.
  img.height = f.bottom_up ? f.height : -f.height;
  img.bpp = f.bpp;
  img.green_bits = f.green_bits;
  img.colors = f.colors;
  // Takes exactly the bytes the format calls for; extra bytes after the pixels are dropped.
  img.bits.assign(pixels, pixels + f.image_bytes());
  *out = std::move(img);
  return true;
}

// Copies the bytes out because p may not be aligned for T. The caller must have checked that
// sizeof(T) bytes are present.
template <class T>
T load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

int BmpImage::stride() const { return gdi::dib_stride(width, bpp); }

std::vector<uint8_t> BmpImage::info() const {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bpp);
  // At 16 bpp, BI_RGB means 5-5-5, so 5-6-5 pixels need explicit masks to be read back correctly.
  h.biCompression = bpp == 16 && green_bits == 6 ? BI_BITFIELDS : BI_RGB;
  h.biSizeImage = static_cast<DWORD>(bits.size());
  h.biClrUsed = static_cast<DWORD>(colors.size());
  std::vector<uint8_t> out(sizeof h);
  std::memcpy(out.data(), &h, sizeof h);
  if (h.biCompression == BI_BITFIELDS) {
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(masks), reinterpret_cast<const uint8_t*>(masks) + sizeof masks);
  }
  // Entries are stored blue first, with the reserved byte written as zero. An 8 bpp image with 256
  // colours gives 40 + 1024 = 1064 bytes in all.
  for (const RGBQUAD& c : colors) out.insert(out.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed, 0});
  return out;
}

bool read_bmp(const uint8_t* data, size_t size, BmpImage* out, std::string* error) {
  if (!data || size < sizeof(BITMAPFILEHEADER)) return fail(error, "the file is too short for a bitmap");
  BITMAPFILEHEADER fh = load<BITMAPFILEHEADER>(data);
  if (fh.bfType != 0x4D42) return fail(error, "the file is not a bitmap");
  // Both bounds are needed: they keep the two subtractions below from wrapping. An offset equal to
  // size passes, but leaves no pixel bytes for decode.
  if (fh.bfOffBits < sizeof(BITMAPFILEHEADER) || fh.bfOffBits > size) return fail(error, "the pixel offset is outside the file");
  // The header and colour table must lie before the pixels.
  return decode(data + sizeof(BITMAPFILEHEADER), fh.bfOffBits - sizeof(BITMAPFILEHEADER), data + fh.bfOffBits,
                size - fh.bfOffBits, out, error);
}

// A packed DIB has no file header to say where its pixels start, so the header is parsed once to
// learn info_bytes and again by decode, limited to that length.
bool read_packed_dib(const uint8_t* data, size_t size, BmpImage* out, std::string* error) {
  gdi::DibFormat f;
  if (!data || !gdi::read_dib_info(data, size, DIB_RGB_COLORS, &f))
    return fail(error, "the bitmap header is damaged or describes an unsupported format");
  return decode(data, f.info_bytes, data + f.info_bytes, size - f.info_bytes, out, error);
}

std::vector<uint8_t> write_bmp(const BmpImage& image) {
  std::vector<uint8_t> info = image.info();
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  // Pixels follow the header and table directly: 14 + 1064 = 1078 for an 8 bpp image with 256
  // colours.
  fh.bfOffBits = static_cast<DWORD>(sizeof fh + info.size());
  fh.bfSize = static_cast<DWORD>(fh.bfOffBits + image.bits.size());
  std::vector<uint8_t> out(sizeof fh);
  std::memcpy(out.data(), &fh, sizeof fh);
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), image.bits.begin(), image.bits.end());
  return out;
}

bool capture_dc(HDC dc, const RECT& area, BmpImage* out) {
  int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0 || !out) return false;
  BmpImage img;
  img.width = w;
  // Negative for top-down rows, so the first row in memory is the top of the area.
  img.height = -h;
  img.bpp = 32;
  // The bits are still empty, so this header has an image size of 0; CreateDIBSection works out
  // the size itself.
  std::vector<uint8_t> info = img.info();
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!b) return false;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, b);
  bool ok = BitBlt(mem, 0, 0, w, h, dc, area.left, area.top, SRCCOPY) != FALSE;
  if (ok) {
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    // The pixels belong to the DIB section, so they must be copied before DeleteObject below.
    img.bits.assign(p, p + static_cast<size_t>(img.stride()) * static_cast<size_t>(h));
    *out = std::move(img);
  }
  // The old bitmap goes back first, since GDI does not delete a bitmap that is still selected into
  // a DC.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(b);
  return ok;
}

bool write_dc_png(HDC dc, const RECT& area, const std::string& path) {
  BmpImage img;
  if (!capture_dc(dc, area, &img)) return false;
  // Rows at 32 bpp need no padding, so the width is also the distance between rows in pixels. The
  // height is negated because capture_dc stores it as negative.
  return automation::write_png(path, reinterpret_cast<const uint32_t*>(img.bits.data()), img.width, -img.height,
                               img.width);
}

}  // namespace zq::platform
