// Native images: see native_image.h.
#include "graphics/native_image.h"

#include <cstdint>
#include <cstring>

namespace zq::graphics {
namespace {

// Holds pictures as top-down DIB sections whose pixels can be reached both by GDI and directly in
// memory. DrawableImage owns such a bitmap and lends it to a drawing port through PictureSurface,
// which reports drawing back as a change. That change moves a stamp, and the next transparent draw
// rebuilds the mask and masked copy when the stamp no longer matches. BitmapImage wraps an
// existing bitmap and draws it opaquely. All drawing ends in NativeImage::blit.
struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

bool drawable_depth(int32_t depth) {
  return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 32;
}

RGBQUAD grey(int v) {
  auto b = static_cast<BYTE>(v);
  return {b, b, b, 0};
}

// The table may hold at most 256 entries, the size of colors; drawable_color_table reaches exactly
// that at depth 8.
DibInfo dib_info(int32_t width, int32_t height, int32_t depth, const std::vector<RGBQUAD>& table) {
  DibInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top-down
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(depth);
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = static_cast<DWORD>(table.size());
  for (size_t i = 0; i < table.size(); ++i) info.colors[i] = table[i];
  return info;
}

// The memory behind bits belongs to the bitmap and goes away with it, so it is not freed
// separately.
HBITMAP make_dib(const DibInfo& info, void** bits) {
  *bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, bits, nullptr, 0);
  if (b && !*bits) {
    DeleteObject(b);
    return nullptr;
  }
  return b;
}

// Rows are padded to whole 32-bit units: 5 pixels at depth 16 are 80 bits, which round up to 96
// bits, or 12 bytes. The product is formed in 64 bits so it cannot overflow before the division.
int32_t row_bytes(int32_t width, int32_t depth) {
  return static_cast<int32_t>((static_cast<int64_t>(width) * depth + 31) / 32 * 4);
}

// Pixel values of a row at depths 1, 2, 4 (leftmost pixel in the high
// bits), 8, 16 (little-endian) and 32.
uint32_t read_pixel(const uint8_t* row, int32_t x, int32_t depth) {
  switch (depth) {
    case 1:
    case 2:
    case 4: {
      // At depth 2 and x 5, a byte holds 4 pixels, so the pixel is in byte 1 with shift (4 - 1 -
      // 1) * 2 = 4, that is bits 5 and 4.
      int32_t per_byte = 8 / depth, shift = (per_byte - 1 - x % per_byte) * depth;
      return (row[x / per_byte] >> shift) & ((1u << depth) - 1);
    }
    case 8: return row[x];
    case 16: return static_cast<uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
    // This branch reads four bytes, so depth 24 must not get here; DrawableImage::draw keeps such
    // images away from build_mask.
    default: {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
  }
}

void write_pixel(uint8_t* row, int32_t x, int32_t depth, uint32_t v) {
  switch (depth) {
    case 1:
    case 2:
    case 4: {
      int32_t per_byte = 8 / depth, shift = (per_byte - 1 - x % per_byte) * depth;
      // The field mask keeps neighbouring pixels in the byte and cuts off excess bits of v. At
      // depth 4 and x 0 it is 0xF0.
      auto field = static_cast<uint8_t>(((1u << depth) - 1) << shift);
      row[x / per_byte] = static_cast<uint8_t>((row[x / per_byte] & ~field) | ((v << shift) & field));
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(v); break;
    case 16:
      row[2 * x] = static_cast<uint8_t>(v);
      row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      break;
    default: std::memcpy(row + 4 * x, &v, 4); break;
  }
}

// The black pixel value of a depth (depth 1: index 1 is black).
uint32_t black_of(int32_t depth) { return depth == 1 ? 1 : 0; }

// GDI may batch drawing calls, so the queue has to be emptied before bitmap memory is accessed
// directly.
void flush_gdi() {
#ifdef _WIN32
  GdiFlush();
#endif
}

// The surface holds a reference to its image, so the bitmap outlives any port drawing on it.
// Nested acquires share one memory DC, counted by holds_.
class PictureSurface final : public Surface {
 public:
  explicit PictureSurface(NativeImage* image) : image_(image) { image_->add_ref(); }
  ~PictureSurface() override { image_->release(); }

  HDC acquire_dc(intptr_t* cookie) override {
    *cookie = 0;
    // A bitmap can be selected into only one DC at a time, so a second acquire gets the same DC
    // instead of a new one.
    if (holds_ > 0) {
      ++holds_;
      return dc_;
    }
    if (!image_->bitmap()) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return nullptr;
    previous_ = SelectObject(dc, image_->bitmap());
    SetTextAlign(dc, TA_BASELINE);
    dc_ = dc;
    holds_ = 1;
    return dc;
  }

  void release_dc(HDC dc, intptr_t) override {
    // After two acquires the first release only lowers the count to 1; the second reaches 0 and
    // destroys the DC. A DC other than the held one is ignored.
    if (holds_ == 0 || dc != dc_ || --holds_ > 0) return;
    // The image's bitmap is taken out of the DC before it is deleted, which leaves it free to be
    // selected elsewhere.
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
    dc_ = nullptr;
  }

  SIZE size() const override { return image_->size(); }
  void note_drawn() override { image_->mark_changed(); }

 private:
  NativeImage* image_;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  int holds_ = 0;
};

class DrawableImage final : public NativeImage {
 public:
  // A refused depth or size, or a failed bitmap, leaves bitmap_ null and the size 0 by 0; the
  // other methods test for that.
  DrawableImage(int32_t width, int32_t height, int32_t depth, bool project = false)
      : depth_(depth), project_(project) {
    if (!(drawable_depth(depth) || (project && depth == 24)) || width <= 0 || height <= 0) return;
    // Checked in 64 bits before row_bytes narrows the same value to 32 bits.
    if ((static_cast<int64_t>(width) * depth + 31) / 32 * 4 > INT32_MAX) return;
    // Records of the compiled program carry no colour table: theirs are
    // the drawable tables of the same depth.
    info_ = dib_info(width, height, depth, drawable_color_table(depth));
    void* bits = nullptr;
    bitmap_ = make_dib(info_, &bits);
    if (!bitmap_) return;
    bits_ = static_cast<uint8_t*>(bits);
    width_ = width;
    height_ = height;
    stride_ = row_bytes(width, depth);
    // Project images skip the white fill because load_rows then overwrites all their rows.
    if (!project) fill_white();
  }

  ~DrawableImage() override {
    if (bitmap_) DeleteObject(bitmap_);
    if (mask_) DeleteObject(mask_);
    if (copy_) DeleteObject(copy_);
  }

  SIZE size() const override { return {width_, height_}; }
  HBITMAP bitmap() const override { return bitmap_; }

  // Hands out a pointer into the bitmap itself, at depth 32 only. Writes through it do not move
  // the stamp, so the writer has to call mark_changed or a mask already built stays in use.
  bool rgb_pixels(uint32_t** pixels, int32_t* stride) override {
    if (depth_ != 32 || !bits_) return false;
    flush_gdi();
    *pixels = reinterpret_cast<uint32_t*>(bits_);
    *stride = stride_;
    return true;
  }

  void draw(HDC dc, const RECT& source, const RECT& dest, bool transparent) override {
    if (!bitmap_) return;
    bool maskable = project_ ? depth_ == 16 : (depth_ == 1 || depth_ == 8 || depth_ == 16 || depth_ == 32);
    // If the mask cannot be built, the image is drawn opaquely below.
    if (transparent && maskable && build_mask()) {
      // The AND keeps the destination where the mask is white and blackens it elsewhere; the OR
      // then adds the copy, which is black at transparent pixels. A destination of 0x123456
      // survives under a transparent pixel, while an opaque 0x00FF00 replaces it.
      blit(dc, mask_, source, dest, SRCAND);
      blit(dc, copy_, source, dest, SRCPAINT);
      return;
    }
    blit(dc, bitmap_, source, dest, SRCCOPY);
  }

  std::unique_ptr<Surface> make_surface() override {
    if (!bitmap_ || project_) return nullptr;
    return std::make_unique<PictureSurface>(this);
  }

  void mark_changed() override { ++stamp_; }

  // Replaces the pixels with rows from a record; false when the record
  // holds fewer bytes than the image's rows need.
  bool load_rows(const uint8_t* rows, uint32_t count) {
    if (!bits_) return false;
    uint64_t need = static_cast<uint64_t>(stride_) * static_cast<uint64_t>(height_);
    // Surplus bytes are accepted and ignored. The rows must already have this image's stride and
    // run from the top down, since they are copied as one block.
    if (count < need) return false;
    std::memcpy(bits_, rows, static_cast<size_t>(need));
    mark_changed();
    return true;
  }

 private:
  void fill_white() {
    for (int32_t y = 0; y < height_; ++y) {
      uint8_t* row = bits_ + static_cast<size_t>(y) * static_cast<size_t>(stride_);
      for (int32_t x = 0; x < width_; ++x) {
        // At depth 8, white is the last entry of the 6 by 6 by 6 colour cube: 5 * 36 + 5 * 6 + 5 =
        // 215. At depths 1, 2 and 4 it is index 0.
        uint32_t white = depth_ == 8 ? 215 : depth_ == 16 ? 0x7FFF : depth_ == 32 ? 0xFFFFFF : 0;
        write_pixel(row, x, depth_, white);
      }
    }
  }

  // The mask (1 where transparent) and the copy with those pixels black,
  // current for the image's stamp.
  bool build_mask() {
    // Both bitmaps must exist as well as the stamps match, because a new image has both stamps at
    // 0 before anything was built.
    if (mask_ && copy_ && built_at_ == stamp_) return true;
    void* mask_bits = mask_bits_;
    if (!mask_) {
      // Index 1 is white in this table, so the transparent pixels written as 1 below leave the
      // destination unchanged under SRCAND.
      mask_ = make_dib(dib_info(width_, height_, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}), &mask_bits);
      mask_bits_ = mask_bits;
    }
    if (!copy_) {
      void* copy_bits = nullptr;
      copy_ = make_dib(info_, &copy_bits);
      copy_bits_ = copy_bits;
    }
    if (!mask_ || !copy_) return false;
    // Pending GDI drawing must reach the image's memory first, or the mask would be made from old
    // pixels.
    flush_gdi();
    auto* copy = static_cast<uint8_t*>(copy_bits_);
    auto* mask = static_cast<uint8_t*>(mask_bits_);
    int32_t mask_stride = row_bytes(width_, 1);
    std::memcpy(copy, bits_, static_cast<size_t>(stride_) * static_cast<size_t>(height_));
    for (int32_t y = 0; y < height_; ++y) {
      uint8_t* image_row = bits_ + static_cast<size_t>(y) * static_cast<size_t>(stride_);
      uint8_t* copy_row = copy + static_cast<size_t>(y) * static_cast<size_t>(stride_);
      uint8_t* mask_row = mask + static_cast<size_t>(y) * static_cast<size_t>(mask_stride);
      for (int32_t x = 0; x < width_; ++x) {
        bool clear = is_transparent_pixel(depth_, read_pixel(image_row, x, depth_));
        write_pixel(mask_row, x, 1, clear ? 1 : 0);
        // The copy must be black here because it is ORed onto the destination; at depth 1 black is
        // index 1, not 0.
        if (clear) write_pixel(copy_row, x, depth_, black_of(depth_));
      }
    }
    built_at_ = stamp_;
    return true;
  }

  int32_t depth_;
  bool project_;
  int32_t width_ = 0, height_ = 0, stride_ = 0;
  DibInfo info_{};
  HBITMAP bitmap_ = nullptr;
  uint8_t* bits_ = nullptr;
  uint32_t stamp_ = 0;
  uint32_t built_at_ = 0;
  HBITMAP mask_ = nullptr;
  void* mask_bits_ = nullptr;
  HBITMAP copy_ = nullptr;
  void* copy_bits_ = nullptr;
};

// Takes over the bitmap handle and deletes it on destruction. If GetObjectA fails, the size stays
// 0 by 0.
class BitmapImage final : public NativeImage {
 public:
  explicit BitmapImage(HBITMAP bitmap) : bitmap_(bitmap) {
    BITMAP info{};
    if (GetObjectA(bitmap, sizeof info, &info)) size_ = {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
  }
  ~BitmapImage() override { DeleteObject(bitmap_); }
  SIZE size() const override { return size_; }
  HBITMAP bitmap() const override { return bitmap_; }
  // The transparent flag is dropped, as this class keeps no mask.
  void draw(HDC dc, const RECT& source, const RECT& dest, bool) override {
    NativeImage::draw(dc, source, dest, false);
  }

 private:
  HBITMAP bitmap_;
  SIZE size_{0, 0};
};

}  // namespace

// The bitmap must not be selected into another DC at the time, or GDI refuses to select it here.
// Differing source and destination sizes make StretchBlt scale.
void NativeImage::blit(HDC dc, HBITMAP from, const RECT& source, const RECT& dest, DWORD rop) {
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ previous = SelectObject(memory, from);
  StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, memory, source.left, source.top,
             source.right - source.left, source.bottom - source.top, rop);
  if (previous) SelectObject(memory, previous);
  DeleteDC(memory);
}

void NativeImage::draw(HDC dc, const RECT& source, const RECT& dest, bool) {
  if (HBITMAP b = bitmap()) blit(dc, b, source, dest, SRCCOPY);
}

NativeImage* new_drawable_image(int32_t width, int32_t height, int32_t depth) {
  return new DrawableImage(width, height, depth);
}

// Returns null for a side outside 1 to 32768, for a depth the image refuses, or for too few row
// bytes. An unsupported depth shows up as load_rows failing, since no bitmap was made.
NativeImage* new_project_image(int32_t width, int32_t height, int32_t depth, const uint8_t* rows, uint32_t count) {
  if (width <= 0 || height <= 0 || width > 0x8000 || height > 0x8000) return nullptr;
  auto* image = new DrawableImage(width, height, depth, true);
  if (!image->load_rows(rows, count)) {
    image->release();
    return nullptr;
  }
  return image;
}

NativeImage* new_bitmap_image(HBITMAP bitmap) { return bitmap ? new BitmapImage(bitmap) : nullptr; }

std::vector<RGBQUAD> drawable_color_table(int32_t depth) {
  std::vector<RGBQUAD> t;
  switch (depth) {
    case 1: t = {grey(255), grey(0)}; break;
    case 2: t = {grey(255), grey(192), grey(128), grey(0)}; break;
    case 4:
      // Sixteen greys from white down to black in steps of 17; index 5 gives 255 - 85 = 170.
      for (int i = 0; i < 16; ++i) t.push_back(grey(255 - i * 255 / 15));
      break;
    case 8:
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b)
            t.push_back({static_cast<BYTE>(51 * b), static_cast<BYTE>(51 * g), static_cast<BYTE>(51 * r), 0});
      // The cube fills indices 0 to 215, with the entry at 36r + 6g + b; the remaining 40 become
      // black.
      t.resize(256, grey(0));
      break;
    default: break;
  }
  return t;
}

// Transparent means white in the pixel format of that depth, matching fill_white. Depths 2 and 4
// have no transparent value.
bool is_transparent_pixel(int32_t depth, uint32_t value) {
  switch (depth) {
    case 1: return value == 0;
    case 8: return value == 215;
    // The top bit is not part of the colour, so both 0x7FFF and 0xFFFF count as white.
    case 16: return (value & 0x7FFF) == 0x7FFF;
    case 32: return (value & 0xFFFFFF) == 0xFFFFFF;
    default: return false;
  }
}

}  // namespace zq::graphics
