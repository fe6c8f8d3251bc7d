// Device contexts: window and screen DCs on surfaces, memory DCs, saved
// states and the device's capabilities.
//
// Invariants: a new DC holds the black pen, the white brush and the
// system font (a memory DC also a 1x1 monochrome bitmap). A window DC keeps
// its window's handle and asks USER for the surface at each drawing call,
// so a DC whose window has gone draws nothing and fails nothing.
#include <strings.h>

#include <algorithm>

#include "gdi_internal.h"
#include "platform/user32.h"

namespace zq::gdi {
namespace {

// One bitmap serves every new memory DC, made and registered on first use. Marking it stock
// exempts it from the single-owner tracking in settle_bitmap, so many DCs can hold it at once.
std::shared_ptr<Bitmap> default_bitmap() {
  static std::shared_ptr<Bitmap> b = [] {
    std::shared_ptr<Bitmap> m = make_bitmap(1, 1, 1);
    m->stock = true;
    add_object(m);
    return m;
  }();
  return b;
}

// The DC comes back without a handle; the callers register it with add_object once their own
// fields are set.
std::shared_ptr<DC> new_dc(DWORD kind) {
  auto dc = std::make_shared<DC>(kind);
  dc->state.pen = Selected<Pen>(std::static_pointer_cast<Pen>(stock_object(BLACK_PEN)));
  dc->state.brush = Selected<Brush>(std::static_pointer_cast<Brush>(stock_object(WHITE_BRUSH)));
  dc->state.font = Selected<Font>(std::static_pointer_cast<Font>(stock_object(SYSTEM_FONT)));
  if (kind == OBJ_MEMDC) dc->state.bitmap = Selected<Bitmap>(default_bitmap());
  return dc;
}

// Clears the bitmap's owner when no state of the DC holds it any more.
void settle_bitmap(DC& dc, Bitmap* b) {
  if (!b || b->stock) return;
  // Saved states count as holders too, because RestoreDC can bring the bitmap back into use.
  bool held = dc.state.bitmap.get() == b;
  for (const DcState& s : dc.saved) held = held || s.bitmap.get() == b;
  b->selected_into = held ? static_cast<HDC>(dc.handle) : nullptr;
}

// Divides to the nearest integer, halves away from zero: 5/2 gives 3 and -5/2 gives -3. The sign
// is moved into n first, so negative extents round the same way. d must not be 0; the extent
// setters refuse zeros for this reason.
int64_t round_div(int64_t n, int64_t d) {
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

}  // namespace

// Finds where the DC draws at this moment: the selected bitmap for a memory DC, or the window's
// surface, looked up again on each call. Failure is a Target with null bits, not an error, and
// callers must test for it.
Target dc_target(DC& dc) {
  if (!dc.on_surface) return dc.state.bitmap ? bitmap_target(*dc.state.bitmap.get()) : Target{};
  platform::SurfaceView v;
  if (!platform::window_surface_view(dc.hwnd, dc.client_area, &v) || !v.pixels) return Target{};
  Target t;
  t.bits = reinterpret_cast<uint8_t*>(v.pixels);
  // The view's stride counts pixels of four bytes, while pitch counts bytes: 640 becomes 2560.
  t.pitch = static_cast<ptrdiff_t>(v.stride) * 4;
  t.bpp = 32;
  t.width = v.width;
  t.height = v.height;
  t.origin_x = v.origin_x;
  t.origin_y = v.origin_y;
  t.bounds = v.clip;
  return t;
}

// Subtracts the window origin, scales by viewport extent over window extent, then adds the
// viewport origin. In MM_LOENGLISH with zero origins, y = 50 gives 50 * -96 / 100 = -48. MM_TEXT
// skips the scaling.
POINT to_device(const DcState& s, int x, int y) {
  constexpr int64_t kLimit = int64_t{1} << 27;
  int64_t dx, dy;
  if (s.map_mode == MM_TEXT) {
    dx = int64_t{x} - s.window_org.x + s.viewport_org.x;
    dy = int64_t{y} - s.window_org.y + s.viewport_org.y;
  } else {
    dx = round_div((int64_t{x} - s.window_org.x) * s.viewport_ext.cx, s.window_ext.cx) + s.viewport_org.x;
    dy = round_div((int64_t{y} - s.window_org.y) * s.viewport_ext.cy, s.window_ext.cy) + s.viewport_org.y;
  }
  // Holding results within 2^27 either way keeps the narrowing to LONG in range and leaves
  // headroom for later sums in 32 bits.
  return POINT{static_cast<LONG>(std::clamp(dx, -kLimit, kLimit)), static_cast<LONG>(std::clamp(dy, -kLimit, kLimit))};
}

// The inverse of to_device, with the extents and origins trading places: in MM_LOENGLISH with zero
// origins, device y = 48 gives -50. Rounding means a round trip need not return the exact starting
// value.
POINT to_logical(const DcState& s, int x, int y) {
  if (s.map_mode == MM_TEXT)
    return POINT{x - s.viewport_org.x + s.window_org.x, y - s.viewport_org.y + s.window_org.y};
  return POINT{static_cast<LONG>(round_div(static_cast<int64_t>(x - s.viewport_org.x) * s.window_ext.cx, s.viewport_ext.cx) +
                                 s.window_org.x),
               static_cast<LONG>(round_div(static_cast<int64_t>(y - s.viewport_org.y) * s.window_ext.cy, s.viewport_ext.cy) +
                                 s.window_org.y)};
}

// Scales a distance, not a position, so neither origin takes part: 1440 units in MM_TWIPS are 96
// pixels.
int to_device_dx(const DcState& s, int dx) {
  if (s.map_mode == MM_TEXT) return dx;
  return static_cast<int>(round_div(static_cast<int64_t>(dx) * s.viewport_ext.cx, s.window_ext.cx));
}

int to_device_dy(const DcState& s, int dy) {
  if (s.map_mode == MM_TEXT) return dy;
  return static_cast<int>(round_div(static_cast<int64_t>(dy) * s.viewport_ext.cy, s.window_ext.cy));
}

}  // namespace zq::gdi

namespace zq::platform {

HDC surface_dc_create(HWND hwnd, const SurfaceView& view) {
  using namespace zq::gdi;
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> dc = new_dc(OBJ_DC);
  dc->hwnd = hwnd;
  dc->on_surface = true;
  dc->view = view;
  SurfaceView client;
  // Client or whole window is deduced by comparing origins with the client view, and a window
  // without a client view counts as client. dc_target passes this flag on each later lookup, so it
  // decides which surface view the DC gets for life.
  dc->client_area = !window_surface_view(hwnd, true, &client) ||
                    (client.origin_x == view.origin_x && client.origin_y == view.origin_y);
  return static_cast<HDC>(add_object(dc));
}

void surface_dc_release(HDC dc) {
  using namespace zq::gdi;
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  // A memory DC's handle is ignored here; such DCs end through DeleteDC.
  if (!d || !d->on_surface) return;
  remove_object(dc);
}

}  // namespace zq::platform

using namespace zq::gdi;

// Declares guard, d and s in the calling function's own scope, so it can't be wrapped in a block
// and fits once per function, before other uses of those names. The lock lasts until the function
// returns, and d keeps the DC alive while s refers into it.
#define WITH_DC(dc, fail)                                     \
  std::lock_guard<std::recursive_mutex> guard(gdi_lock());    \
  std::shared_ptr<DC> d = find_dc(dc);                        \
  if (!d) return fail;                                        \
  DcState& s = d->state

extern "C" {

// The DC passed in is ignored: the result starts on the shared 1x1 bitmap whatever the model was.
HDC WINAPI CreateCompatibleDC(HDC) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  return static_cast<HDC>(add_object(new_dc(OBJ_MEMDC)));
}

HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  // The driver name is compared without regard to case, and the other arguments have no effect.
  if (!driver || strcasecmp(driver, "DISPLAY") != 0) return nullptr;
  return GetDC(nullptr);
}

BOOL WINAPI DeleteDC(HDC dc) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return FALSE;
  Bitmap* b = d->state.bitmap.get();
  // Bitmaps held just by saved states must be released as well, or their selected_into would go on
  // naming a deleted DC. A bitmap found twice does no harm, as the second pass sees a cleared
  // owner. Entries may be null for surface DCs.
  std::vector<Bitmap*> held{b};
  for (const DcState& st : d->saved) held.push_back(st.bitmap.get());
  for (Bitmap* h : held)
    if (h && h->selected_into == dc) h->selected_into = nullptr;
  return remove_object(dc) ? TRUE : FALSE;
}

HWND WINAPI WindowFromDC(HDC dc) {
  WITH_DC(dc, nullptr);
  (void)s;
  return d->hwnd;
}

int WINAPI SaveDC(HDC dc) {
  WITH_DC(dc, 0);
  d->saved.push_back(s);
  // The new depth doubles as the level to hand to RestoreDC, so the first save returns 1 and 0 is
  // free to mean failure.
  return static_cast<int>(d->saved.size());
}

BOOL WINAPI RestoreDC(HDC dc, int level) {
  WITH_DC(dc, FALSE);
  int depth = static_cast<int>(d->saved.size());
  // Negative levels count back from the newest save: at depth 3, -1 becomes 3 and -3 becomes 1,
  // while -4 becomes 0 and is refused below.
  if (level < 0) level = depth + level + 1;
  if (level <= 0 || level > depth) return FALSE;
  Bitmap* before = s.bitmap.get();
  s = d->saved[static_cast<size_t>(level - 1)];
  // Drops the restored level and those above it: restoring level 2 of 3 leaves one saved state.
  d->saved.resize(static_cast<size_t>(level - 1));
  // Both calls must follow the resize, because settle_bitmap searches the saved states. The
  // replaced bitmap may have lost its last holder, and the restored one needs this DC as its
  // owner.
  settle_bitmap(*d, before);
  settle_bitmap(*d, s.bitmap.get());
  return TRUE;
}

// The answers don't depend on the kind of DC: a valid memory DC reports the screen's figures too.
int WINAPI GetDeviceCaps(HDC dc, int index) {
  WITH_DC(dc, 0);
  (void)s;
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at 96 pixels per inch, as 254/960 equals 25.4/96: a width of 1920 gives 508.
    case HORZSIZE: return width * 254 / 960;
    case VERTSIZE: return height * 254 / 960;
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case CURVECAPS: return 0x1FF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of a 36 by 36 pixel, about 50.9, rounded.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    // Must agree with the 96 used for the viewport extent in SetMapMode, or the fixed modes would
    // no longer match the reported resolution.
    case LOGPIXELSY: return 96;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;
  }
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) {
  WITH_DC(dc, CLR_INVALID);
  COLORREF old = s.text_color;
  // Drops the top byte, so 0x02112233 is stored as 0x112233. A colour set this way can therefore
  // not be mistaken for CLR_INVALID, the failure result.
  s.text_color = color & 0xFFFFFF;
  return old;
}

COLORREF WINAPI GetTextColor(HDC dc) {
  WITH_DC(dc, CLR_INVALID);
  return s.text_color;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
  WITH_DC(dc, CLR_INVALID);
  COLORREF old = s.bk_color;
  s.bk_color = color & 0xFFFFFF;
  return old;
}

COLORREF WINAPI GetBkColor(HDC dc) {
  WITH_DC(dc, CLR_INVALID);
  return s.bk_color;
}

int WINAPI SetBkMode(HDC dc, int mode) {
  WITH_DC(dc, 0);
  // Neither mode has the value 0, so 0 is free to report failure.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  int old = s.bk_mode;
  s.bk_mode = mode;
  return old;
}

int WINAPI GetBkMode(HDC dc) {
  WITH_DC(dc, 0);
  return s.bk_mode;
}

UINT WINAPI SetTextAlign(HDC dc, UINT align) {
  WITH_DC(dc, GDI_ERROR);
  UINT old = s.text_align;
  // The flags are stored unchecked; code that reads them has to cope with odd combinations.
  s.text_align = align;
  return old;
}

UINT WINAPI GetTextAlign(HDC dc) {
  WITH_DC(dc, GDI_ERROR);
  return s.text_align;
}

int WINAPI SetROP2(HDC dc, int rop2) {
  WITH_DC(dc, 0);
  // The valid codes run from 1 to 16, which leaves 0 for failure.
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  int old = s.rop2;
  s.rop2 = rop2;
  return old;
}

int WINAPI GetROP2(HDC dc) {
  WITH_DC(dc, 0);
  return s.rop2;
}

int WINAPI SetPolyFillMode(HDC dc, int mode) {
  WITH_DC(dc, 0);
  if (mode != ALTERNATE && mode != WINDING) return 0;
  int old = s.poly_fill_mode;
  s.poly_fill_mode = mode;
  return old;
}

int WINAPI GetPolyFillMode(HDC dc) {
  WITH_DC(dc, 0);
  return s.poly_fill_mode;
}

int WINAPI SetStretchBltMode(HDC dc, int mode) {
  WITH_DC(dc, 0);
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int old = s.stretch_mode;
  s.stretch_mode = mode;
  return old;
}

int WINAPI GetStretchBltMode(HDC dc) {
  WITH_DC(dc, 0);
  return s.stretch_mode;
}

BOOL WINAPI SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old) {
  WITH_DC(dc, FALSE);
  if (old) *old = s.brush_org;
  s.brush_org = POINT{x, y};
  return TRUE;
}

BOOL WINAPI GetBrushOrgEx(HDC dc, LPPOINT org) {
  WITH_DC(dc, FALSE);
  if (org) *org = s.brush_org;
  return TRUE;
}

// Sets the extents that to_device and to_logical scale by, and leaves both origins alone.
int WINAPI SetMapMode(HDC dc, int mode) {
  WITH_DC(dc, 0);
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = s.map_mode;
  s.map_mode = mode;
  // Fixed modes: logical units per inch over the device's 96 pixels, y up.
  int per_inch = 0;
  switch (mode) {
    // The conversions skip the extents in MM_TEXT, but resetting them means a later switch to
    // MM_ANISOTROPIC starts at one to one.
    case MM_TEXT: s.window_ext = SIZE{1, 1}; s.viewport_ext = SIZE{1, 1}; break;
    case MM_LOMETRIC: per_inch = 254; break;
    case MM_HIMETRIC: per_inch = 2540; break;
    case MM_LOENGLISH: per_inch = 100; break;
    case MM_HIENGLISH: per_inch = 1000; break;
    case MM_TWIPS: per_inch = 1440; break;
    default: break;  // isotropic and anisotropic keep their extents
  }
  // One inch of logical units maps to 96 pixels, so 254 units in MM_LOMETRIC span 96. The negative
  // height is what turns y upwards.
  if (per_inch) {
    s.window_ext = SIZE{per_inch, per_inch};
    s.viewport_ext = SIZE{96, -96};
  }
  return old;
}

int WINAPI GetMapMode(HDC dc) {
  WITH_DC(dc, 0);
  return s.map_mode;
}

BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) {
  WITH_DC(dc, FALSE);
  if (old) *old = s.viewport_org;
  s.viewport_org = POINT{x, y};
  return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT org) {
  WITH_DC(dc, FALSE);
  if (org) *org = s.viewport_org;
  return TRUE;
}

BOOL WINAPI OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  WITH_DC(dc, FALSE);
  if (old) *old = s.viewport_org;
  // The shift is in device pixels and is not scaled by the mapping mode.
  s.viewport_org.x += dx;
  s.viewport_org.y += dy;
  return TRUE;
}

BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) {
  WITH_DC(dc, FALSE);
  if (old) *old = s.window_org;
  s.window_org = POINT{x, y};
  return TRUE;
}

BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT org) {
  WITH_DC(dc, FALSE);
  if (org) *org = s.window_org;
  return TRUE;
}

BOOL WINAPI OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  WITH_DC(dc, FALSE);
  if (old) *old = s.window_org;
  // The shift here is in logical units, since the window origin is subtracted before scaling.
  s.window_org.x += dx;
  s.window_org.y += dy;
  return TRUE;
}

BOOL WINAPI SetViewportExtEx(HDC dc, int x, int y, LPSIZE old) {
  WITH_DC(dc, FALSE);
  if (old) *old = s.viewport_ext;
  // Fixed modes own their extents: the call succeeds, reports the current values and changes
  // nothing.
  if (s.map_mode != MM_ISOTROPIC && s.map_mode != MM_ANISOTROPIC) return TRUE;
  // to_logical divides by the viewport extent, so a zero must not be stored. The old extent has
  // already been written to the caller by then.
  if (x == 0 || y == 0) return FALSE;
  s.viewport_ext = SIZE{x, y};
  return TRUE;
}

BOOL WINAPI GetViewportExtEx(HDC dc, LPSIZE ext) {
  WITH_DC(dc, FALSE);
  if (ext) *ext = s.viewport_ext;
  return TRUE;
}

BOOL WINAPI SetWindowExtEx(HDC dc, int x, int y, LPSIZE old) {
  WITH_DC(dc, FALSE);
  if (old) *old = s.window_ext;
  if (s.map_mode != MM_ISOTROPIC && s.map_mode != MM_ANISOTROPIC) return TRUE;
  // to_device divides by the window extent, so zero is refused here as well.
  if (x == 0 || y == 0) return FALSE;
  s.window_ext = SIZE{x, y};
  return TRUE;
}

BOOL WINAPI GetWindowExtEx(HDC dc, LPSIZE ext) {
  WITH_DC(dc, FALSE);
  if (ext) *ext = s.window_ext;
  return TRUE;
}

BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count) {
  WITH_DC(dc, FALSE);
  // A null array is accepted when count is 0. Points are converted in place.
  if (count < 0 || (count > 0 && !points)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = to_device(s, points[i].x, points[i].y);
  return TRUE;
}

BOOL WINAPI DPtoLP(HDC dc, LPPOINT points, int count) {
  WITH_DC(dc, FALSE);
  if (count < 0 || (count > 0 && !points)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = to_logical(s, points[i].x, points[i].y);
  return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT pos) {
  WITH_DC(dc, FALSE);
  if (pos) *pos = s.position;
  return TRUE;
}

}  // extern "C"
