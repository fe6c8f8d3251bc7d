// Where GDI's font objects meet the font engine: the realised font of a
// DC, and conversions between the engine's figures and GDI's structures.
//
// Invariants:
// - Callers hold gdi_lock().
// - A font is realised at its device size: the LOGFONTA's height and width
//   pass through the DC's mapping (magnitude only, the sign keeps its
//   meaning), so the same font object can serve DCs with other mappings.
//   Font::realized caches the last realisation and its device size.
// - Measures handed back to the program are logical units again.
#pragma once
#include <memory>

#include "platform/gdi32/font_realized.h"
#include "platform/gdi32/gdi_internal.h"

namespace zq::gdi {

struct RealizedFont {
  int device_height = 0;
  int device_width = 0;
  std::shared_ptr<const platform::text::RealizedFont> font;
};

platform::text::FontRequest font_request(const LOGFONTA& lf);

// The realised font selected into the DC (its system font when none is),
// or null when no font is installed at all.
std::shared_ptr<const platform::text::RealizedFont> dc_font(DC& dc);

// Device lengths to logical ones (magnitudes).
int to_logical_width(const DcState& s, int device_dx);
int to_logical_height(const DcState& s, int device_dy);

// TEXTMETRICA of a realised font, in the DC's logical units.
void fill_text_metrics(const DcState& s, const platform::text::FontMetrics& m, TEXTMETRICA* tm);

// Device advance widths of the characters of text, one per character; with
// dx (ExtTextOutA's per-byte widths, logical) those are used instead, a
// double-byte character taking the sum of its two bytes' entries.
std::vector<int> char_advances(const DcState& s, const platform::text::RealizedFont& font,
                               const std::vector<platform::text::RealizedFont::Char>& chars, const INT* dx);

}  // namespace zq::gdi
