// The GDI layer against cairo on one window scene, drawn on an 800x600
// 32 bpp image: a 32 bpp DIB section in a memory DC for GDI, an ARGB32
// image surface for cairo. Per part of the scene and for the whole frame
// it prints the best processor time of the drawing thread per frame of
// each (on a shared machine wall time mostly measures the other programs)
// and the ratio GDI / cairo: below 1 means the GDI layer is faster.
//
// The scene (the same calls on both sides, from the same seeded numbers):
//   fills   a background fill and 60 filled rectangles
//   frames  60 framed rectangles (a 1 pixel pen, no brush)
//   lines   300 one-pixel lines in any direction, in 4 colours
//   text    200 strings of about 30 characters, 13 pixel Liberation Sans
//           (Arial to GDI), transparent background, in 4 colours
//   blit    4 copies of a 200x150 image
//
// Like for like: headless GDI draws text and shapes without anti-aliasing,
// so cairo draws them with CAIRO_ANTIALIAS_NONE (text through font
// options as well); the benchmark says so in its output. Both sides keep
// their drawing context from frame to frame, as a window's painting would.
//
// Figures, 2026-12-16, `./zq bench` (Release build, i386 under qemu-i386
// 7.2 on the shared 2-core development machine, cairo 1.16.0; three runs,
// ratio GDI / cairo per run):
//   fills   0.77 0.79 0.79      text    0.67 0.58 0.55
//   frames  0.57 0.56 0.67      blit    0.93 0.94 0.91
//   lines   0.44 0.44 0.45      frame   0.56 0.51 0.54
// (a whole frame: GDI 14.7-16.9 ms, cairo 29.1-31.6 ms). Before the
// one-rectangle clip paths, glyph runs, edge-filled rectangles and row
// copies, wall-clock runs gave about 2.2 for fills and frames together,
// 1.3 for lines, 0.9 for text and 110 for the blit (a pixel at a time).
#include <cairo/cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <time.h>

#include "platform/win32.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kImageWidth = 200, kImageHeight = 150;
constexpr int kFrames = 5, kRounds = 25;

// The scene as numbers, made once and drawn by both sides.
struct Rect {
  int x, y, w, h;
  uint32_t rgb;  // 0xRRGGBB
};
struct Line {
  int x1, y1, x2, y2, pen;
};
struct Text {
  int x, y, color;
  std::string s;
};
struct Scene {
  std::vector<Rect> filled, framed;
  std::vector<Line> lines;
  std::vector<Text> texts;
  std::vector<POINT> blits;
  uint32_t colors[4] = {0x000000, 0x0000C0, 0xC00000, 0x008000};
};

uint32_t g_seed = 12345;
int next(int n) {
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<int>((g_seed >> 8) % static_cast<uint32_t>(n));
}

Scene make_scene() {
  Scene s;
  for (int i = 0; i < 60; ++i) {
    int w = 10 + next(200), h = 8 + next(120);
    s.filled.push_back({next(kWidth - w), next(kHeight - h), w, h, static_cast<uint32_t>(next(0x1000000))});
    w = 10 + next(200), h = 8 + next(120);
    s.framed.push_back({next(kWidth - w), next(kHeight - h), w, h, static_cast<uint32_t>(next(0x1000000))});
  }
  for (int i = 0; i < 300; ++i) s.lines.push_back({next(kWidth), next(kHeight), next(kWidth), next(kHeight), i % 4});
  static const char* const words[] = {"File", "Edit", "Window", "Total:", "invoice", "42.50", "Customer",
                                      "Name", "address", "OK", "Cancel", "record", "of", "the", "quick"};
  for (int i = 0; i < 200; ++i) {
    std::string t;
    while (t.size() < 28) t += std::string(words[next(15)]) + " ";
    s.texts.push_back({next(kWidth - 200), next(kHeight - 16), i % 4, t});
  }
  for (int i = 0; i < 4; ++i) s.blits.push_back({next(kWidth - kImageWidth), next(kHeight - kImageHeight)});
  return s;
}

// The source image: a gradient with a frame, so a copy is not one colour.
void paint_image(uint32_t* px, int stride_pixels) {
  for (int y = 0; y < kImageHeight; ++y)
    for (int x = 0; x < kImageWidth; ++x) {
      bool edge = x == 0 || y == 0 || x == kImageWidth - 1 || y == kImageHeight - 1;
      px[y * stride_pixels + x] = edge ? 0xFF000000u : 0xFF000000u | (x * 255 / kImageWidth) << 16 |
                                                           (y * 255 / kImageHeight) << 8 | 0x80;
    }
}

COLORREF colorref(uint32_t rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

struct GdiSide {
  const Scene& s;
  HDC dc = nullptr, image_dc = nullptr;
  HBITMAP bitmap = nullptr, image = nullptr;
  HGDIOBJ old_bitmap = nullptr, old_image = nullptr;
  HFONT font = nullptr;
  HPEN pens[4] = {};
  std::vector<HBRUSH> brushes;
  std::vector<HPEN> frame_pens;
  uint32_t* bits = nullptr;

  HBITMAP dib(HDC for_dc, int w, int h, void** p) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(for_dc, &info, DIB_RGB_COLORS, p, nullptr, 0);
  }

  explicit GdiSide(const Scene& scene) : s(scene) {
    dc = CreateCompatibleDC(nullptr);
    void* p = nullptr;
    bitmap = dib(dc, kWidth, kHeight, &p);
    bits = static_cast<uint32_t*>(p);
    old_bitmap = SelectObject(dc, bitmap);
    image_dc = CreateCompatibleDC(nullptr);
    image = dib(image_dc, kImageWidth, kImageHeight, &p);
    paint_image(static_cast<uint32_t*>(p), kImageWidth);
    old_image = SelectObject(image_dc, image);
    font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < 4; ++i) pens[i] = CreatePen(PS_SOLID, 1, colorref(s.colors[i]));
    // A program makes its brushes and pens as it paints; these are made
    // once so both sides time drawing alone.
    for (const Rect& r : s.filled) brushes.push_back(CreateSolidBrush(colorref(r.rgb)));
    for (const Rect& r : s.framed) frame_pens.push_back(CreatePen(PS_SOLID, 1, colorref(r.rgb)));
  }
  ~GdiSide() {
    for (HBRUSH b : brushes) DeleteObject(b);
    for (HPEN p : frame_pens) DeleteObject(p);
    for (HPEN p : pens) DeleteObject(p);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    SelectObject(image_dc, old_image);
    DeleteObject(image);
    DeleteDC(image_dc);
  }

  void fills() {
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (size_t i = 0; i < s.filled.size(); ++i) {
      const Rect& r = s.filled[i];
      RECT rc{r.x, r.y, r.x + r.w, r.y + r.h};
      FillRect(dc, &rc, brushes[i]);
    }
  }
  void frames() {
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ old_pen = SelectObject(dc, frame_pens[0]);
    for (size_t i = 0; i < s.framed.size(); ++i) {
      const Rect& r = s.framed[i];
      SelectObject(dc, frame_pens[i]);
      Rectangle(dc, r.x, r.y, r.x + r.w, r.y + r.h);
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
  }
  void lines() {
    HGDIOBJ old = SelectObject(dc, pens[0]);
    for (const Line& l : s.lines) {
      SelectObject(dc, pens[l.pen]);
      MoveToEx(dc, l.x1, l.y1, nullptr);
      LineTo(dc, l.x2, l.y2);
    }
    SelectObject(dc, old);
  }
  void text() {
    for (const Text& t : s.texts) {
      SetTextColor(dc, colorref(s.colors[t.color]));
      TextOutA(dc, t.x, t.y, t.s.c_str(), static_cast<int>(t.s.size()));
    }
  }
  void blit() {
    for (const POINT& p : s.blits) BitBlt(dc, p.x, p.y, kImageWidth, kImageHeight, image_dc, 0, 0, SRCCOPY);
  }
};

struct CairoSide {
  const Scene& s;
  cairo_surface_t* surface = nullptr;
  cairo_surface_t* image = nullptr;
  cairo_t* cr = nullptr;
  double ascent = 0;

  explicit CairoSide(const Scene& scene) : s(scene) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kImageWidth, kImageHeight);
    cairo_surface_flush(image);
    paint_image(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image)),
                cairo_image_surface_get_stride(image) / 4);
    cairo_surface_mark_dirty(image);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13.0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    ascent = fe.ascent;
  }
  ~CairoSide() {
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
  }

  void source(uint32_t rgb) {
    cairo_set_source_rgb(cr, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  }
  void fills() {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const Rect& r : s.filled) {
      source(r.rgb);
      cairo_rectangle(cr, r.x, r.y, r.w, r.h);
      cairo_fill(cr);
    }
  }
  void frames() {
    // A GDI pen 1 pixel wide covers the pixel centres on its path.
    for (const Rect& r : s.framed) {
      source(r.rgb);
      cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
      cairo_stroke(cr);
    }
  }
  void lines() {
    for (const Line& l : s.lines) {
      source(s.colors[l.pen]);
      cairo_move_to(cr, l.x1 + 0.5, l.y1 + 0.5);
      cairo_line_to(cr, l.x2 + 0.5, l.y2 + 0.5);
      cairo_stroke(cr);
    }
  }
  void text() {
    for (const Text& t : s.texts) {
      source(s.colors[t.color]);
      cairo_move_to(cr, t.x, t.y + ascent);
      cairo_show_text(cr, t.s.c_str());
    }
  }
  void blit() {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const POINT& p : s.blits) {
      cairo_set_source_surface(cr, image, p.x, p.y);
      cairo_rectangle(cr, p.x, p.y, kImageWidth, kImageHeight);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  void finish() { cairo_surface_flush(surface); }
};

// The drawing thread's processor time in milliseconds: on a shared machine
// wall time mostly measures the other programs.
double thread_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Best time of one frame's worth of WORK, in milliseconds.
double best_ms(const std::function<void()>& work) {
  double best = 1e300;
  for (int r = 0; r < kRounds; ++r) {
    const double t0 = thread_ms();
    for (int f = 0; f < kFrames; ++f) work();
    best = std::min(best, (thread_ms() - t0) / kFrames);
  }
  return best;
}

void report(const char* part, double gdi, double cairo) {
  std::printf("%-8s GDI %8.3f ms/frame   cairo %8.3f ms/frame   ratio %.2f\n", part, gdi, cairo, gdi / cairo);
}

}  // namespace

int main() {
  setenv("ZQ_DISPLAY", "headless", 1);  // monochrome text, as measured
  Scene scene = make_scene();
  GdiSide gdi(scene);
  CairoSide cairo(scene);
  // One untimed frame each: fonts realised, glyphs cached.
  gdi.fills(), gdi.frames(), gdi.lines(), gdi.text(), gdi.blit();
  cairo.fills(), cairo.frames(), cairo.lines(), cairo.text(), cairo.blit(), cairo.finish();

  std::printf("Scene on %dx%d 32 bpp; cairo draws text and shapes with CAIRO_ANTIALIAS_NONE to match GDI's\n"
              "monochrome (headless) rendering. Thread CPU time, best of %d rounds of %d frames;\n"
              "ratio = GDI / cairo (below 1: GDI is faster).\n",
              kWidth, kHeight, kRounds, kFrames);
  struct Part {
    const char* name;
    std::function<void()> g, c;
  } parts[] = {
      {"fills", [&] { gdi.fills(); }, [&] { cairo.fills(), cairo.finish(); }},
      {"frames", [&] { gdi.frames(); }, [&] { cairo.frames(), cairo.finish(); }},
      {"lines", [&] { gdi.lines(); }, [&] { cairo.lines(), cairo.finish(); }},
      {"text", [&] { gdi.text(); }, [&] { cairo.text(), cairo.finish(); }},
      {"blit", [&] { gdi.blit(); }, [&] { cairo.blit(), cairo.finish(); }},
      {"frame", [&] { gdi.fills(), gdi.frames(), gdi.lines(), gdi.text(), gdi.blit(); },
       [&] { cairo.fills(), cairo.frames(), cairo.lines(), cairo.text(), cairo.blit(), cairo.finish(); }},
  };
  for (const Part& p : parts) {
    double g = best_ms(p.g), c = best_ms(p.c);
    report(p.name, g, c);
  }
  return 0;
}

