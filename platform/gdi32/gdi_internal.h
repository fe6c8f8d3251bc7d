// GDI32 internals shared by the files of this DLL (objects, device contexts,
// pixels, regions, and the text code that draws glyphs through them).
//
// Invariants:
// - Every GDI object lives in one table (gdi_objects.cpp) under a handle
//   that is never below 0x10000, so it is never mistaken for a system
//   colour brush ((HBRUSH)(COLOR_x + 1)). A handle carries a generation, so
//   a stale handle finds nothing instead of a newer object.
// - Every entry point holds gdi_lock() while it touches objects or pixels;
//   the lock is recursive, so entry points may call each other. GDI may ask
//   USER for a window's surface while holding it, so USER never calls GDI
//   while holding its own lock.
// - An object selected into a DC state (current or saved) has selections
//   > 0 and cannot be deleted; Selected<T> keeps that count. Stock objects
//   are never deleted.
// - A DC's clip region is in device coordinates. Drawing goes through a
//   Raster, which joins the DC's target pixels with the clip: nothing
//   outside the target's visible bounds or the clip is ever written.
// - Pixels are held in the target's own format; a COLORREF becomes a
//   pixel value once (Raster::pixel_of), and raster operations are bitwise
//   on pixel values, as on a real device.
#pragma once
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/window_surface.h"
#include "platform/wingdi.h"

namespace zq::gdi {

std::recursive_mutex& gdi_lock();

// ---------------------------------------------------------------- regions

// A pixman region with value semantics, in whatever coordinates its owner
// says. Rectangles are half-open.
class Rgn {
 public:
  Rgn();
  explicit Rgn(const RECT& r);
  // The union of rects (which may overlap), built at once.
  explicit Rgn(const std::vector<RECT>& rects);
  Rgn(const Rgn& other);
  Rgn& operator=(const Rgn& other);
  ~Rgn();

  pixman_region32_t* get() { return &r_; }
  const pixman_region32_t* get() const { return &r_; }

  int kind() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  bool empty() const;
  RECT box() const;  // {0,0,0,0} when empty
  std::vector<RECT> rects() const;
  bool contains(int x, int y) const;
  bool overlaps(const RECT& r) const;
  bool equals(const Rgn& other) const;

  void set_rect(const RECT& r);
  void offset(int dx, int dy);
  void intersect(const Rgn& other);
  void intersect(const RECT& r);
  void unite(const Rgn& other);
  void unite(const RECT& r);
  void subtract(const Rgn& other);
  void exclusive_or(const Rgn& other);

 private:
  pixman_region32_t r_;
};

// ---------------------------------------------------------------- objects

class GdiObject {
 public:
  explicit GdiObject(DWORD kind) : kind(kind) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  virtual ~GdiObject() = default;

  const DWORD kind;          // OBJ_*
  HGDIOBJ handle = nullptr;  // set when added to the table
  bool stock = false;
  int selections = 0;  // DC states holding it (see Selected<T>)
};

struct Pen : GdiObject {
  Pen() : GdiObject(OBJ_PEN) {}
  LOGPEN log{};
};

struct Bitmap;

struct Brush : GdiObject {
  Brush() : GdiObject(OBJ_BRUSH) {}
  LOGBRUSH log{};
  std::shared_ptr<Bitmap> pattern;  // BS_PATTERN: a private copy of the bitmap
};

// The text code's realised form of a font (face, size, glyph cache); GDI
// only keeps it alive. Defined by the text files.
struct RealizedFont;

struct Font : GdiObject {
  Font() : GdiObject(OBJ_FONT) {}
  LOGFONTA log{};
  std::shared_ptr<RealizedFont> realized;  // filled by the text code on first use
};

struct Region : GdiObject {
  Region() : GdiObject(OBJ_REGION) {}
  Rgn rgn;
};

// A bitmap: a device-dependent one (1 bpp, or 32 bpp like the screen) or a
// DIB section. Row y (0 = top) starts at row(y); rows are padded to 32 bits.
// Formats: 1/4/8 bpp index a colour table (colors); 16 bpp is 5-5-5 (or
// 5-6-5 when green_bits is 6); 24 bpp is B,G,R; 32 bpp is B,G,R,X. A
// monochrome DDB's table is black, white.
struct Bitmap : GdiObject {
  Bitmap() : GdiObject(OBJ_BITMAP) {}
  int width = 0;
  int height = 0;
  int bpp = 1;
  int stride = 0;          // bytes a row
  bool bottom_up = false;  // DIB sections with a positive biHeight
  bool dib = false;        // a DIB section (GetObjectA gives a DIBSECTION)
  int green_bits = 5;      // 16 bpp only
  std::vector<RGBQUAD> colors;
  BITMAPINFOHEADER header{};  // DIB sections: as created (biHeight's sign kept)
  uint8_t* bits = nullptr;    // storage.get(), or never moving while alive
  std::unique_ptr<uint8_t[]> storage;
  HDC selected_into = nullptr;  // a bitmap is selected into one DC at a time

  uint8_t* row(int y) { return bits + static_cast<size_t>(bottom_up ? height - 1 - y : y) * static_cast<size_t>(stride); }
  const uint8_t* row(int y) const {
    return bits + static_cast<size_t>(bottom_up ? height - 1 - y : y) * static_cast<size_t>(stride);
  }
};

// Bytes a DIB row takes: width * bpp bits, padded to 32 bits. 0 on overflow.
int dib_stride(int width, int bpp);
// A zero-filled bitmap; nullptr when the size is absurd or memory runs out.
std::shared_ptr<Bitmap> make_bitmap(int width, int height, int bpp);

// The object table.
HGDIOBJ add_object(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> find_object(HGDIOBJ handle);
// Removes handle from the table; false when it is not there.
bool remove_object(HGDIOBJ handle);

template <class T>
std::shared_ptr<T> find_as(HGDIOBJ handle, DWORD kind) {
  std::shared_ptr<GdiObject> o = find_object(handle);
  if (!o || o->kind != kind) return nullptr;
  return std::static_pointer_cast<T>(o);
}
inline std::shared_ptr<Pen> find_pen(HGDIOBJ h) { return find_as<Pen>(h, OBJ_PEN); }
inline std::shared_ptr<Brush> find_brush(HGDIOBJ h) { return find_as<Brush>(h, OBJ_BRUSH); }
inline std::shared_ptr<Font> find_font(HGDIOBJ h) { return find_as<Font>(h, OBJ_FONT); }
inline std::shared_ptr<Bitmap> find_bitmap(HGDIOBJ h) { return find_as<Bitmap>(h, OBJ_BITMAP); }
inline std::shared_ptr<Region> find_region(HGDIOBJ h) { return find_as<Region>(h, OBJ_REGION); }

// The stock object of GetStockObject's index, or nullptr.
std::shared_ptr<GdiObject> stock_object(int index);

// A brush for a system colour (the (HBRUSH)(COLOR_x + 1) convention) or
// a real brush handle.
std::shared_ptr<Brush> resolve_brush(HBRUSH brush);

// An object held by a DC state: counts as a selection while held.
template <class T>
class Selected {
 public:
  Selected() = default;
  explicit Selected(std::shared_ptr<T> p) : p_(std::move(p)) { hold(); }
  Selected(const Selected& o) : p_(o.p_) { hold(); }
  Selected& operator=(const Selected& o) {
    if (this != &o) {
      release();
      p_ = o.p_;
      hold();
    }
    return *this;
  }
  ~Selected() { release(); }

  T* get() const { return p_.get(); }
  T* operator->() const { return p_.get(); }
  explicit operator bool() const { return p_ != nullptr; }
  const std::shared_ptr<T>& shared() const { return p_; }

 private:
  void hold() {
    if (p_) ++p_->selections;
  }
  void release() {
    if (p_) --p_->selections;
  }
  std::shared_ptr<T> p_;
};

// ---------------------------------------------------------------- DCs

// Everything SaveDC saves and RestoreDC brings back.
struct DcState {
  Selected<Pen> pen;
  Selected<Brush> brush;
  Selected<Font> font;
  Selected<Bitmap> bitmap;  // memory DCs: the bitmap drawn on
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  COLORREF dc_brush_color = RGB(255, 255, 255);
  COLORREF dc_pen_color = RGB(0, 0, 0);
  int bk_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP;
  POINT position{0, 0};  // logical
  int rop2 = R2_COPYPEN;
  int poly_fill_mode = ALTERNATE;
  int stretch_mode = BLACKONWHITE;
  int map_mode = MM_TEXT;
  POINT window_org{0, 0};
  POINT viewport_org{0, 0};
  SIZE window_ext{1, 1};
  SIZE viewport_ext{1, 1};
  POINT brush_org{0, 0};
  std::shared_ptr<const Rgn> clip;  // device coordinates; null = no clip region
};

struct DC : GdiObject {
  explicit DC(DWORD kind) : GdiObject(kind) {}
  DcState state;
  std::vector<DcState> saved;  // SaveDC's stack
  HWND hwnd = nullptr;         // window DCs (GetDC, BeginPaint)
  bool on_surface = false;     // draws on a window's surface rather than state.bitmap
  bool client_area = true;     // window DCs: the client area, else the whole window
  // The view as it was when the DC was made; each drawing call asks USER
  // for the current one (the window may have moved, resized or gone).
  platform::SurfaceView view;
};

std::shared_ptr<DC> find_dc(HDC dc);

// Logical to device coordinates through the DC's mapping (GDI rounding),
// limited to +-2^27 as GDI's device space is.
POINT to_device(const DcState& s, int x, int y);
// A logical length along x or y as a device length (sign kept).
int to_device_dx(const DcState& s, int dx);
int to_device_dy(const DcState& s, int dy);
POINT to_logical(const DcState& s, int x, int y);

// ---------------------------------------------------------------- pixels

// The pixels a DC draws on. Device (0,0) is target pixel (origin_x,
// origin_y); only bounds (target pixels, half-open) may be touched.
struct Target {
  uint8_t* bits = nullptr;  // top row
  ptrdiff_t pitch = 0;      // bytes from a row to the one below (negative when bottom-up)
  int bpp = 32;
  int width = 0;
  int height = 0;
  int green_bits = 5;
  bool dib = false;  // a DIB (its 1 bpp pixels use its colour table), not a device bitmap
  const RGBQUAD* colors = nullptr;
  int color_count = 0;
  int origin_x = 0;
  int origin_y = 0;
  RECT bounds{0, 0, 0, 0};

  uint8_t* row(int y) const { return bits + pitch * y; }
  uint32_t read(int x, int y) const;            // pixel value at target (x, y), unchecked
  void write(int x, int y, uint32_t v) const;   // unchecked
  uint32_t pixel_of(COLORREF c) const;          // nearest pixel value
  COLORREF color_of(uint32_t pixel) const;
  uint32_t pixel_mask() const;                  // the bits a pixel value has
};

Target bitmap_target(Bitmap& b);
Target dc_target(DC& dc);  // bits == nullptr when the DC has nothing to draw on

// How a pixel is written: a solid value or a brush's pattern (anchored at
// the brush origin, in device pixels), combined with the destination by a
// binary raster operation.
struct Ink {
  bool none = true;  // a null pen or brush: nothing is drawn
  int rop2 = R2_COPYPEN;
  uint32_t pixel = 0;
  // Pattern brushes and hatches: pattern_w x pattern_h pixel values; for
  // hatches drawn with TRANSPARENT background, opaque marks which are drawn.
  std::vector<uint32_t> pattern;
  std::vector<uint8_t> opaque;
  int pattern_w = 0;
  int pattern_h = 0;
  POINT org{0, 0};  // device coordinates of pattern (0,0)

  // The value at device (x, y) and whether it is drawn there.
  bool at(int x, int y, uint32_t* v) const;
};

Ink solid_ink(const Target& t, COLORREF color, int rop2);
// The DC's pen or brush as ink for target t (ink.none for null ones).
Ink pen_ink(const DC& dc, const Target& t);
Ink brush_ink(const DC& dc, const Target& t, const Brush* brush);

// rop2 applied to pen value p and destination d.
uint32_t apply_rop2(int rop2, uint32_t p, uint32_t d);
// A ternary raster operation's truth table (bits 16..23 of rop) applied to
// pattern p, source s and destination d.
uint32_t apply_rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d);

// A DC's pixels joined with its clip: the one way drawing writes pixels.
// Coordinates given to it are device coordinates.
class Raster {
 public:
  explicit Raster(DC& dc);

  bool empty() const { return t_.bits == nullptr || clip_.empty(); }
  const Target& target() const { return t_; }
  const Rgn& clip() const { return clip_; }  // target pixels
  RECT device_bounds() const;                 // the clip's box in device coordinates

  bool visible(int x, int y) const;
  void pixel(int x, int y, const Ink& ink);
  // [x0, x1) on row y.
  void span(int y, int x0, int x1, const Ink& ink);
  void fill(const RECT& r, const Ink& ink);
  void fill(const Rgn& device_region, const Ink& ink);
  // The parts of r (device coordinates) that may be written, in device
  // coordinates, for callers that compute each pixel (block transfers).
  std::vector<RECT> visible_rects(const RECT& r) const;

 private:
  bool solid_copy(const Ink& ink) const { return t_.bpp == 32 && ink.rop2 == R2_COPYPEN && ink.pattern.empty(); }

  Target t_;
  Rgn clip_;
  // Most clips are one rectangle (box_, target pixels): then a pixel or a
  // span is tested against it directly instead of through the region.
  bool single_ = false;
  RECT box_{0, 0, 0, 0};
};

// ---------------------------------------------------------------- helpers

inline bool rect_empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
// left <= right and top <= bottom, within +-2^27.
RECT normalized(int left, int top, int right, int bottom);

}  // namespace zq::gdi
