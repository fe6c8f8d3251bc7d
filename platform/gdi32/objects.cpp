// Stock objects, pens and brushes, and the calls common to every object:
// SelectObject, DeleteObject, GetObjectA, GetObjectType, GetCurrentObject.
//
// Invariants: stock objects are made once, on first use, and never leave
// the table. Deleting an object that a DC state holds fails.
#include <algorithm>
#include <cstring>

#include "gdi_internal.h"

namespace zq::gdi {
namespace {

// The mask keeps the low 24 bits of the colour, so 0x02FF8040 is stored as 0xFF8040. The brush has
// no table entry until the caller hands it to add_object.
std::shared_ptr<Brush> new_brush(UINT style, COLORREF color, ULONG_PTR hatch) {
  auto b = std::make_shared<Brush>();
  b->log = LOGBRUSH{style, color & 0xFFFFFF, hatch};
  return b;
}

// A negative width is stored as 0, and pen_width later raises 0 to one device pixel, so both draw
// as thin pens.
std::shared_ptr<Pen> new_pen(UINT style, int width, COLORREF color) {
  auto p = std::make_shared<Pen>();
  p->log = LOGPEN{style, POINT{std::max(width, 0), 0}, color & 0xFFFFFF};
  return p;
}

// The name copy is bounded: strncpy writes at most LF_FACESIZE - 1 characters, padding shorter
// names with zeros, and leaves the last element as make_shared built it.
std::shared_ptr<Font> new_font(LONG height, LONG weight, BYTE charset, BYTE pitch_family, const char* face) {
  auto f = std::make_shared<Font>();
  f->log.lfHeight = height;
  f->log.lfWeight = weight;
  f->log.lfCharSet = charset;
  f->log.lfPitchAndFamily = pitch_family;
  std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

// Indexed directly by the stock constants, up to DC_PEN (19). Index 9 has no stock object, so its
// entry stays null.
struct Stock {
  std::shared_ptr<GdiObject> objects[DC_PEN + 1];
};

// The lambda runs on the first call only. stock_object already holds the GDI lock then, and
// add_object takes it again, which works because the mutex is recursive. The struct is never
// freed, so stock objects outlive static destruction.
Stock& stock() {
  static Stock* s = [] {
    auto* st = new Stock;
    auto put = [&](int index, std::shared_ptr<GdiObject> o) {
      // The flag is what makes DeleteObject leave the object in the table. The table gets its own
      // shared reference, so the move into the array has to come after add_object.
      o->stock = true;
      add_object(o);
      st->objects[index] = std::move(o);
    };
    put(WHITE_BRUSH, new_brush(BS_SOLID, RGB(255, 255, 255), 0));
    put(LTGRAY_BRUSH, new_brush(BS_SOLID, RGB(192, 192, 192), 0));
    put(GRAY_BRUSH, new_brush(BS_SOLID, RGB(128, 128, 128), 0));
    put(DKGRAY_BRUSH, new_brush(BS_SOLID, RGB(64, 64, 64), 0));
    put(BLACK_BRUSH, new_brush(BS_SOLID, RGB(0, 0, 0), 0));
    put(NULL_BRUSH, new_brush(BS_NULL, 0, 0));
    put(WHITE_PEN, new_pen(PS_SOLID, 0, RGB(255, 255, 255)));
    put(BLACK_PEN, new_pen(PS_SOLID, 0, RGB(0, 0, 0)));
    put(NULL_PEN, new_pen(PS_NULL, 0, 0));
    put(OEM_FIXED_FONT, new_font(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"));
    put(ANSI_FIXED_FONT, new_font(12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"));
    put(ANSI_VAR_FONT, new_font(12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    put(SYSTEM_FONT, new_font(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    put(DEVICE_DEFAULT_FONT, new_font(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    // A bare object with only a kind: there is no palette data behind it, and GetObjectA answers
    // for it with a fixed entry count.
    put(DEFAULT_PALETTE, std::make_shared<GdiObject>(OBJ_PAL));
    put(SYSTEM_FIXED_FONT, new_font(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"));
    // The negative height asks for a character height of 11, while the positive heights above are
    // cell heights.
    put(DEFAULT_GUI_FONT, new_font(-11, FW_NORMAL, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"));
    // These two colours are only what the log reports. SetDCBrushColor and SetDCPenColor write to
    // the DC state and leave the shared stock objects unchanged.
    put(DC_BRUSH, new_brush(BS_SOLID, RGB(255, 255, 255), 0));
    put(DC_PEN, new_pen(PS_SOLID, 0, RGB(0, 0, 0)));
    return st;
  }();
  return *s;
}

// Copies a pattern bitmap so the brush outlives it (as GDI does).
std::shared_ptr<Bitmap> copy_bitmap(const Bitmap& b) {
  std::shared_ptr<Bitmap> c = make_bitmap(b.width, b.height, b.bpp);
  if (!c) return nullptr;
  // Pixel values mean nothing without these: green_bits tells 5-6-5 from 5-5-5 at 16 bits, and
  // colors goes with the indexed depths.
  c->green_bits = b.green_bits;
  c->colors = b.colors;
  // The length is the copy's stride, so each source row must hold at least that many bytes.
  for (int y = 0; y < b.height; ++y) std::memcpy(c->row(y), b.row(y), static_cast<size_t>(c->stride));
  return c;
}

HBRUSH add_brush(std::shared_ptr<Brush> b) { return static_cast<HBRUSH>(add_object(std::move(b))); }

}  // namespace

// The bounds test must precede the array access. The lock also covers building the stock set on
// first use.
std::shared_ptr<GdiObject> stock_object(int index) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  if (index < 0 || index > DC_PEN) return nullptr;
  return stock().objects[index];
}

// Callers may pass a system colour index plus one in place of a handle: 6 means index 5, so
// GetSysColorBrush(5) supplies the brush. Real handles start at 0x10000 and can't fall in this
// range. Null goes on to find_brush.
std::shared_ptr<Brush> resolve_brush(HBRUSH brush) {
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  if (v >= 1 && v <= COLOR_MENUBAR + 1) return find_brush(GetSysColorBrush(static_cast<int>(v - 1)));
  return find_brush(brush);
}

}  // namespace zq::gdi

using namespace zq::gdi;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int index) {
  std::shared_ptr<GdiObject> o = stock_object(index);
  return o ? o->handle : nullptr;
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  // Masking drops the pen type, cap and join bits, so PS_GEOMETRIC | PS_DASH (0x10001) becomes
  // plain PS_DASH. Styles past PS_INSIDEFRAME are refused.
  UINT s = static_cast<UINT>(style) & PS_STYLE_MASK;
  if (s > PS_INSIDEFRAME) return nullptr;
  return static_cast<HPEN>(add_object(new_pen(s, width, color)));
}

// Only the x part of the width is used; y is ignored. Style checks and clamping come from
// CreatePen.
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return add_brush(new_brush(BS_SOLID, color, 0)); }

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return add_brush(new_brush(BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)));
}

// The lock is held from lookup to copy, so another thread can't delete the bitmap through
// DeleteObject in between.
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Bitmap> b = find_bitmap(bitmap);
  if (!b || b->width <= 0 || b->height <= 0) return nullptr;
  // The log keeps the caller's handle for GetObjectA to report, even if that bitmap is deleted
  // later; the pixels are kept separately in pattern.
  auto brush = new_brush(BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap));
  brush->pattern = copy_bitmap(*b);
  if (!brush->pattern) return nullptr;
  return add_brush(std::move(brush));
}

// lbHatch changes meaning with the style: a hatch index for BS_HATCHED, a bitmap handle for
// BS_PATTERN, ignored otherwise. Styles not listed give null.
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return add_brush(new_brush(BS_NULL, 0, 0));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: return nullptr;
  }
}

// For pens, brushes, fonts and bitmaps the result is the previous handle, read before the
// assignment replaces it. Null can mean failure or that nothing was selected before.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  std::shared_ptr<GdiObject> o = find_object(object);
  if (!d || !o) return nullptr;
  DcState& s = d->state;
  switch (o->kind) {
    case OBJ_PEN: {
      HGDIOBJ old = s.pen ? s.pen->handle : nullptr;
      s.pen = Selected<Pen>(std::static_pointer_cast<Pen>(o));
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = s.brush ? s.brush->handle : nullptr;
      s.brush = Selected<Brush>(std::static_pointer_cast<Brush>(o));
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = s.font ? s.font->handle : nullptr;
      s.font = Selected<Font>(std::static_pointer_cast<Font>(o));
      return old;
    }
    case OBJ_BITMAP: {
      if (d->kind != OBJ_MEMDC) return nullptr;
      auto b = std::static_pointer_cast<Bitmap>(o);
      // A bitmap belongs to one DC at a time. With B selected into DC 1, selecting it into DC 2
      // fails until DC 1 takes another bitmap; selecting it into DC 1 again is allowed.
      if (b->selected_into && b->selected_into != dc) return nullptr;
      HGDIOBJ old = s.bitmap ? s.bitmap->handle : nullptr;
      // Clearing the mark on the outgoing bitmap lets it be selected elsewhere or deleted.
      if (s.bitmap && s.bitmap.get() != b.get()) s.bitmap->selected_into = nullptr;
      // Stock bitmaps are never marked, so several DCs can hold one at once.
      if (!b->stock) b->selected_into = dc;
      s.bitmap = Selected<Bitmap>(b);
      return old;
    }
    case OBJ_REGION: {
      // Regions return the clip's complexity, not an old handle: SIMPLEREGION comes back as the
      // pointer value 2.
      int kind = SelectClipRgn(dc, static_cast<HRGN>(object));
      return kind == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    default: return nullptr;
  }
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<GdiObject> o = find_object(object);
  if (!o || o->kind == OBJ_DC || o->kind == OBJ_MEMDC) return FALSE;
  // Tested before the selection count, so deleting a stock object reports success even while a DC
  // holds it, and nothing is removed.
  if (o->stock) return TRUE;
  if (o->selections > 0) return FALSE;
  if (o->kind == OBJ_BITMAP && std::static_pointer_cast<Bitmap>(o)->selected_into) return FALSE;
  return remove_object(object) ? TRUE : FALSE;
}

DWORD WINAPI GetObjectType(HGDIOBJ object) {
  std::shared_ptr<GdiObject> o = find_object(object);
  return o ? o->kind : 0;
}

int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID out) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<GdiObject> o = find_object(object);
  if (!o || size < 0) return 0;
  // A null buffer asks for the full size. Otherwise the copy is cut to the caller's size and the
  // copied count returned: a 10-byte buffer for a 16-byte LOGPEN gets 10.
  auto give = [&](const void* data, int n) {
    if (!out) return n;
    n = std::min(n, size);
    std::memcpy(out, data, static_cast<size_t>(n));
    return n;
  };
  switch (o->kind) {
    case OBJ_PEN: return give(&std::static_pointer_cast<Pen>(o)->log, sizeof(LOGPEN));
    case OBJ_BRUSH: return give(&std::static_pointer_cast<Brush>(o)->log, sizeof(LOGBRUSH));
    case OBJ_FONT: return give(&std::static_pointer_cast<Font>(o)->log, sizeof(LOGFONTA));
    case OBJ_PAL: {
      WORD entries = 20;
      return give(&entries, sizeof(entries));
    }
    case OBJ_BITMAP: {
      auto b = std::static_pointer_cast<Bitmap>(o);
      DIBSECTION ds{};
      ds.dsBm.bmType = 0;
      ds.dsBm.bmWidth = b->width;
      ds.dsBm.bmHeight = b->height;
      // Bitmaps that aren't DIB sections report rows rounded up to 16 bits: 3 pixels at 24 bits
      // are 72 bits, giving 10 bytes.
      ds.dsBm.bmWidthBytes = b->dib ? b->stride : ((b->width * b->bpp + 15) / 16) * 2;
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = static_cast<WORD>(b->bpp);
      ds.dsBm.bmBits = b->dib ? b->bits : nullptr;
      // A DIB section gives the long structure when only the size is asked or the buffer can hold
      // all of it; a smaller buffer gets just the BITMAP part.
      if (!b->dib || (out && size < static_cast<int>(sizeof(DIBSECTION)))) return give(&ds.dsBm, sizeof(BITMAP));
      ds.dsBmih = b->header;
      if (b->bpp == 16) {
        // Six green bits mean 5-6-5 masks, otherwise 5-5-5. Depths other than 16 and 32 keep the
        // zero masks from the initialiser.
        ds.dsBitfields[0] = b->green_bits == 6 ? 0xF800 : 0x7C00;
        ds.dsBitfields[1] = b->green_bits == 6 ? 0x07E0 : 0x03E0;
        ds.dsBitfields[2] = 0x001F;
      } else if (b->bpp == 32) {
        ds.dsBitfields[0] = 0xFF0000;
        ds.dsBitfields[1] = 0x00FF00;
        ds.dsBitfields[2] = 0x0000FF;
      }
      return give(&ds, sizeof(DIBSECTION));
    }
    default: return 0;
  }
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT kind) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return nullptr;
  const DcState& s = d->state;
  switch (kind) {
    case OBJ_PEN: return s.pen ? s.pen->handle : nullptr;
    case OBJ_BRUSH: return s.brush ? s.brush->handle : nullptr;
    case OBJ_FONT: return s.font ? s.font->handle : nullptr;
    case OBJ_BITMAP: return s.bitmap ? s.bitmap->handle : nullptr;
    // No palette is tracked per DC, so the answer is the default one whatever was selected.
    case OBJ_PAL: return GetStockObject(DEFAULT_PALETTE);
    default: return nullptr;
  }
}

// The colour lives in the DC state, so each DC has its own. Masking to 24 bits keeps a stored
// colour from equalling CLR_INVALID, the failure result.
COLORREF WINAPI SetDCBrushColor(HDC dc, COLORREF color) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->state.dc_brush_color;
  d->state.dc_brush_color = color & 0xFFFFFF;
  return old;
}

COLORREF WINAPI GetDCBrushColor(HDC dc) {
  std::shared_ptr<DC> d = find_dc(dc);
  return d ? d->state.dc_brush_color : CLR_INVALID;
}

COLORREF WINAPI SetDCPenColor(HDC dc, COLORREF color) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->state.dc_pen_color;
  d->state.dc_pen_color = color & 0xFFFFFF;
  return old;
}

COLORREF WINAPI GetDCPenColor(HDC dc) {
  std::shared_ptr<DC> d = find_dc(dc);
  return d ? d->state.dc_pen_color : CLR_INVALID;
}

}  // extern "C"
