// Drawing text: TextOutA and ExtTextOutA.
//
// Placement follows the DC's text alignment. The reference point (x, y),
// or the current position with TA_UPDATECP, is the cell's top (TA_TOP),
// the baseline (TA_BASELINE) or the cell's bottom (TA_BOTTOM), and its
// left end, centre or right end (TA_LEFT, TA_CENTER, TA_RIGHT). "The
// baseline" at row b means glyph bodies end on row b - 1 and descenders
// start on row b. The cell runs from b - tmAscent to b + tmDescent.
//
// An OPAQUE background fills the cell with the background colour before
// the glyphs; ETO_OPAQUE fills the given rectangle whatever the mode;
// ETO_CLIPPED keeps the text inside it. Underline and strikeout are
// solid runs under or through the whole text. Every pixel goes through the
// DC's Raster, so the DC's clip and target bounds hold.
#include <algorithm>

#include "platform/gdi32/text_internal.h"

using namespace zq::gdi;
namespace text = zq::platform::text;

namespace {

struct Box {
  int left, top, right, bottom;  // device, half-open
  bool contains_row(int y) const { return y >= top && y < bottom; }
};

// The glyph's fully covered runs in the ink; coverage below full is
// blended with what the target holds (anti-aliased text only).
void draw_glyph(Raster& r, const text::Glyph& g, int pen_x, int baseline, COLORREF color, const Ink& ink,
                const Box* clip) {
  int x_at = pen_x + g.left, y_at = baseline - g.top;
  if (!g.partial) {
    for (const text::Glyph::Run& run : g.runs) {
      int y = y_at + run.y, x0 = x_at + run.x0, x1 = x_at + run.x1;
      if (clip) {
        if (!clip->contains_row(y)) continue;
        x0 = std::max(x0, clip->left);
        x1 = std::min(x1, clip->right);
      }
      r.span(y, x0, x1, ink);
    }
    return;
  }
  const Target& t = r.target();
  for (int gy = 0; gy < g.height; ++gy) {
    int y = baseline - g.top + gy;
    if (clip && !clip->contains_row(y)) continue;
    const uint8_t* row = &g.coverage[static_cast<size_t>(gy) * g.width];
    int lo = clip ? clip->left : INT32_MIN, hi = clip ? clip->right : INT32_MAX;
    for (int gx = 0; gx < g.width;) {
      if (row[gx] == 0) {
        ++gx;
        continue;
      }
      int x = pen_x + g.left + gx;
      if (row[gx] == 255) {
        while (gx < g.width && row[gx] == 255) ++gx;
        int x0 = std::max(x, lo), x1 = std::min(pen_x + g.left + gx, hi);
        if (x0 < x1) r.span(y, x0, x1, ink);
        continue;
      }
      if (x >= lo && x < hi && r.visible(x, y)) {
        COLORREF under = t.color_of(t.read(x + t.origin_x, y + t.origin_y));
        unsigned a = row[gx];
        auto mix = [a](unsigned fg, unsigned bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
        COLORREF c = RGB(mix(GetRValue(color), GetRValue(under)), mix(GetGValue(color), GetGValue(under)),
                         mix(GetBValue(color), GetBValue(under)));
        r.pixel(x, y, solid_ink(t, c, R2_COPYPEN));
      }
      ++gx;
    }
  }
}

void fill_box(Raster& r, Box b, COLORREF color, const Box* clip) {
  if (clip) {
    b.left = std::max(b.left, clip->left);
    b.top = std::max(b.top, clip->top);
    b.right = std::min(b.right, clip->right);
    b.bottom = std::min(b.bottom, clip->bottom);
  }
  if (b.left < b.right && b.top < b.bottom)
    r.fill(RECT{b.left, b.top, b.right, b.bottom}, solid_ink(r.target(), color, R2_COPYPEN));
}

Box device_rect(const DcState& s, const RECT& rc) {
  POINT a = to_device(s, rc.left, rc.top), b = to_device(s, rc.right, rc.bottom);
  return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

extern "C" {

BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR str, UINT count,
                        const INT* dx) {
  if (count > 0 && !str) return FALSE;
  if (count > 0x7FFFFFFF) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return FALSE;
  std::shared_ptr<const text::RealizedFont> font = dc_font(*d);
  if (!font) return FALSE;
  DcState& s = d->state;
  const text::FontMetrics& m = font->metrics();

  UINT align = s.text_align;
  POINT ref = (align & TA_UPDATECP) ? s.position : POINT{x, y};
  POINT dev = to_device(s, ref.x, ref.y);
  auto chars = font->decode(str, static_cast<int>(count));
  std::vector<int> advances = char_advances(s, *font, chars, dx);
  int width = 0;
  for (int a : advances) width += a;

  int left = dev.x;
  if ((align & TA_CENTER) == TA_CENTER) left = dev.x - width / 2;
  else if (align & TA_RIGHT) left = dev.x - width;
  int baseline = dev.y + m.ascent;
  if ((align & TA_BASELINE) == TA_BASELINE) baseline = dev.y;
  else if (align & TA_BOTTOM) baseline = dev.y - m.descent;

  Raster r(*d);
  Box rc{};
  bool have_rect = rect != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED));
  if (have_rect) rc = device_rect(s, *rect);
  const Box* clip = have_rect && (options & ETO_CLIPPED) ? &rc : nullptr;
  if (!r.empty()) {
    if (have_rect && (options & ETO_OPAQUE)) fill_box(r, rc, s.bk_color, nullptr);
    Box cell{left, baseline - m.ascent, left + width, baseline + m.descent};
    if (s.bk_mode == OPAQUE) fill_box(r, cell, s.bk_color, clip);
    int pen = left;
    Ink ink = solid_ink(r.target(), s.text_color, R2_COPYPEN);
    for (size_t i = 0; i < chars.size(); ++i) {
      const text::Glyph& g = font->glyph(chars[i].ch);
      if (g.width > 0) draw_glyph(r, g, pen, baseline, s.text_color, ink, clip);
      pen += advances[i];
    }
    if (m.underlined)
      fill_box(r, Box{left, baseline + m.underline_offset, left + width,
                      baseline + m.underline_offset + m.underline_thickness},
               s.text_color, clip);
    if (m.struck_out)
      fill_box(r, Box{left, baseline - m.strikeout_offset, left + width,
                      baseline - m.strikeout_offset + m.strikeout_thickness},
               s.text_color, clip);
  }

  if (align & TA_UPDATECP) {
    int end = dev.x;
    if ((align & TA_CENTER) == TA_CENTER) end = dev.x;
    else if (align & TA_RIGHT) end = dev.x - width;
    else end = dev.x + width;
    s.position.x = to_logical(s, end, dev.y).x;
  }
  return TRUE;
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR str, int count) {
  if (count < 0) return FALSE;
  return ExtTextOutA(dc, x, y, 0, nullptr, str, static_cast<UINT>(count), nullptr);
}

}  // extern "C"
