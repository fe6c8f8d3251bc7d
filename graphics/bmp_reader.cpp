// Reading ".bmp" files: see bmp_reader.h.
#include "graphics/bmp_reader.h"

#include <cstring>
#include <new>

namespace zq::graphics {
namespace {

// Turns the bytes of a BMP file into a GDI bitmap. parse_bmp checks the headers and rewrites them
// as a 40-byte header with masks or a four-byte colour table, and notes where the pixels lie.
// bitmap_from_bmp creates a DIB section from that layout and copies the pixels in, while
// read_whole_file loads a file into a byte vector.
uint32_t u32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr size_t kFileHeader = 14;

}  // namespace

bool parse_bmp(const uint8_t* data, size_t size, BmpLayout* out) {
  if (!data || size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M') return false;
  uint32_t off_bits = u32(data + 10);
  // Later checks compare against off_bits alone, which works because it is bounded by size here.
  // The lower bound keeps off_bits - kFileHeader from wrapping.
  if (off_bits > size || off_bits < kFileHeader + 12) return false;
  const uint8_t* h = data + kFileHeader;
  uint32_t header_size = u32(h);
  if (header_size != 12 && (header_size < 40 || header_size > off_bits - kFileHeader)) return false;

  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof(BITMAPINFOHEADER);
  size_t entry_size = 4;
  uint32_t masks = 0;
  if (header_size == 12) {
    bi.biWidth = u16(h + 4);
    // The core form stores an unsigned width but a signed height, so 0xFFFE is read as -2, meaning
    // top-down rows.
    bi.biHeight = static_cast<int16_t>(u16(h + 6));
    bi.biPlanes = u16(h + 8);
    bi.biBitCount = u16(h + 10);
    bi.biCompression = BI_RGB;
    entry_size = 3;
  } else {
    std::memcpy(&bi, h, sizeof bi);
    // Only the first 40 bytes of a longer header were copied, so its stored size no longer fits.
    bi.biSize = sizeof(BITMAPINFOHEADER);
    if (bi.biCompression == BI_BITFIELDS) {
      if (bi.biBitCount != 16 && bi.biBitCount != 32) return false;
      // A 40-byte header is followed by the three masks; longer headers hold them.
      masks = 3;
    } else if (bi.biCompression != BI_RGB) {
      return false;
    }
  }
  int32_t depth = bi.biBitCount;
  if (bi.biPlanes != 1 || !(depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32))
    return false;
  if (bi.biWidth <= 0 || bi.biHeight == 0 || bi.biHeight == INT32_MIN) return false;

  uint64_t max_entries = depth <= 8 ? (1u << depth) : 0;
  // A zero biClrUsed means a full table, 16 entries at depth 4. Above 8 bits the field is ignored
  // and any table is dropped.
  uint64_t entries = depth <= 8 ? (bi.biClrUsed ? bi.biClrUsed : max_entries) : 0;
  if (entries > max_entries) return false;
  // The masks sit right after the first 40 bytes of the header: behind a
  // 40-byte header, or inside a longer one.
  constexpr uint64_t kMasksAt = kFileHeader + 40;
  if (masks && kMasksAt + 12 > off_bits) return false;
  uint64_t table_at = kFileHeader + header_size;
  if (masks && header_size == 40) table_at += 12;
  if (table_at + entries * entry_size > off_bits) return false;

  // Rows are padded to four bytes: width 5 at 24 bits is 120 bits, and (120 + 31) / 32 * 4 gives
  // 16 bytes.
  uint64_t stride = (static_cast<uint64_t>(bi.biWidth) * static_cast<uint64_t>(depth) + 31) / 32 * 4;
  uint64_t rows = static_cast<uint64_t>(bi.biHeight < 0 ? -static_cast<int64_t>(bi.biHeight) : bi.biHeight);
  uint64_t pixel_bytes = stride * rows;
  if (pixel_bytes > size - off_bits) return false;

  bi.biClrUsed = static_cast<DWORD>(entries);
  bi.biClrImportant = 0;
  bi.biSizeImage = 0;
  out->info.assign(sizeof bi + (masks ? 12 : 0) + entries * 4, 0);
  std::memcpy(out->info.data(), &bi, sizeof bi);
  uint8_t* after = out->info.data() + sizeof bi;
  if (masks) std::memcpy(after, data + kMasksAt, 12);
  for (uint64_t i = 0; i < entries; ++i) {
    const uint8_t* e = data + table_at + i * entry_size;
    std::memcpy(after + (masks ? 12 : 0) + i * 4, e, 3);  // blue, green, red; reserved stays 0
  }
  out->pixel_offset = off_bits;
  out->pixel_bytes = static_cast<size_t>(pixel_bytes);
  return true;
}

HBITMAP bitmap_from_bmp(const uint8_t* data, size_t size) {
  BmpLayout layout;
  if (!parse_bmp(data, size, &layout)) return nullptr;
  void* bits = nullptr;
  // DIB_RGB_COLORS needs no device context. The sign of the height is kept, so the section has the
  // file's row order and padding and one copy fills it.
  HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(layout.info.data()), DIB_RGB_COLORS, &bits,
                               nullptr, 0);
  if (!b) return nullptr;
  if (!bits) {
    DeleteObject(b);
    return nullptr;
  }
  std::memcpy(bits, data + layout.pixel_offset, layout.pixel_bytes);
  return b;
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>* out) {
  HFILE f = _lopen(path.c_str(), OF_READ);
  if (f == HFILE_ERROR) return false;
  LONG size = _llseek(f, 0, FILE_END);
  bool ok = size >= 0 && _llseek(f, 0, FILE_BEGIN) == 0;
  if (ok) {
    // Catching the failed allocation here lets the handle still be closed below.
    try {
      out->resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  // A short read counts as failure. An empty file succeeds with an empty vector, which parse_bmp
  // then rejects.
  if (ok && size > 0) ok = _lread(f, out->data(), static_cast<UINT>(size)) == static_cast<UINT>(size);
  _lclose(f);
  return ok;
}

}  // namespace zq::graphics
