// A small white drawing surface for GDI tests: a 32 bpp top-down DIB
// section selected into a memory DC, read back as an ASCII mask.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace gdi_test {

struct Canvas {
  explicit Canvas(int width = 16, int height = 16) : w(width), h(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint32_t*>(p);
    old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // One line a row: '#' where the pixel is not white, '.' where it is.
  std::string mask() const {
    std::string out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) out += (bits[y * w + x] & 0xFFFFFF) == 0xFFFFFF ? '.' : '#';
      out += '\n';
    }
    return out;
  }
  uint32_t at(int x, int y) const { return bits[y * w + x] & 0xFFFFFF; }

  int w, h;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;
};

inline std::string rows(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\n";
  return out;
}

}  // namespace gdi_test
