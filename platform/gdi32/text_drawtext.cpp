// DrawTextA: text formatted in a rectangle (a USER32 routine, written on
// the text code of this DLL).
//
// Layout, in logical units:
// - Lines end at CR, LF or CR LF, unless DT_SINGLELINE. With DT_WORDBREAK
//   a line also breaks after the last space that lets it fit the
//   rectangle's width; the spaces at a break are dropped. A word wider
//   than the rectangle gets a line of its own and overruns it.
// - A line is tmHeight high (plus tmExternalLeading with
//   DT_EXTERNALLEADING). DT_VCENTER and DT_BOTTOM place a single line
//   (DT_SINGLELINE only); DT_CENTER and DT_RIGHT place each line.
// - Unless DT_NOPREFIX, '&' is dropped and the character after it
//   underlined ("&&" is one '&'); DT_HIDEPREFIX drops without underlining.
// - DT_EXPANDTABS: tab stops every 8 average character widths.
// - DT_END_ELLIPSIS: a line that does not fit ends in "..." within it.
// - Text is clipped to the rectangle unless DT_NOCLIP; DT_CALCRECT draws
//   nothing and sets the rectangle's right and bottom to the text's extent.
// The result is the text's height: from the rectangle's top to the bottom
// of the last line when DT_VCENTER or DT_BOTTOM moved it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi32/text_internal.h"
#include "platform/winuser_draw.h"

using namespace zq::gdi;
namespace text = zq::platform::text;

namespace {

constexpr int kTabChars = 8;

struct Layout {
  const text::RealizedFont& font;
  const DcState& state;
  bool expand_tabs;
  int tab_width;

  int char_width(uint16_t ch) const { return to_logical_width(state, font.advance(ch)); }
  // Width of chars [begin, end) of a line starting at chars[begin].
  int width(const std::vector<text::RealizedFont::Char>& chars, size_t begin, size_t end) const {
    int x = 0;
    for (size_t i = begin; i < end; ++i) {
      if (expand_tabs && chars[i].ch == '\t' && tab_width > 0)
        x = (x / tab_width + 1) * tab_width;
      else
        x += char_width(chars[i].ch);
    }
    return x;
  }
};

struct Line {
  size_t begin, end;  // character indices
  int width;
};

bool is_break(uint16_t ch) { return ch == '\r' || ch == '\n'; }

std::vector<Line> break_lines(const Layout& lay, const std::vector<text::RealizedFont::Char>& chars,
                              UINT format, int max_width) {
  std::vector<Line> lines;
  bool single = format & DT_SINGLELINE;
  bool wrap = (format & DT_WORDBREAK) && !single;
  size_t n = chars.size(), i = 0;
  do {
    size_t para_end = i;
    while (para_end < n && (single || !is_break(chars[para_end].ch))) ++para_end;
    size_t start = i;
    while (true) {
      size_t end = para_end;
      if (wrap && lay.width(chars, start, para_end) > max_width) {
        // The longest run of whole words that fits; at least one word.
        size_t fit = start, k = start;
        while (k < para_end) {
          size_t word_end = k;
          while (word_end < para_end && chars[word_end].ch != ' ') ++word_end;
          if (fit != start && lay.width(chars, start, word_end) > max_width) break;
          fit = word_end;
          k = word_end;
          while (k < para_end && chars[k].ch == ' ') ++k;
          if (lay.width(chars, start, fit) > max_width) break;
        }
        end = fit;
        size_t next = end;
        while (next < para_end && chars[next].ch == ' ') ++next;
        if (next < para_end) {
          lines.push_back({start, end, lay.width(chars, start, end)});
          start = next;
          continue;
        }
      }
      lines.push_back({start, end, lay.width(chars, start, end)});
      break;
    }
    i = para_end;
    if (i < n) {  // CR LF is one break
      if (chars[i].ch == '\r' && i + 1 < n && chars[i + 1].ch == '\n') ++i;
      ++i;
    }
  } while (i < n);
  return lines;
}

}  // namespace

extern "C" {

int WINAPI DrawTextA(HDC dc, LPCSTR str, int count, LPRECT rect, UINT format) {
  if (!str || !rect) return 0;
  if (count < 0) count = static_cast<int>(strlen(str));
  std::lock_guard<std::recursive_mutex> guard(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return 0;
  std::shared_ptr<const text::RealizedFont> font = dc_font(*d);
  if (!font) return 0;
  DcState& s = d->state;
  TEXTMETRICA tm;
  fill_text_metrics(s, font->metrics(), &tm);
  int line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);

  // Prefixes out, underlined characters noted (byte offsets in shown).
  std::string shown;
  std::vector<size_t> underlined;
  {
    auto raw = font->decode(str, count);
    size_t at = 0;
    bool pending = false;
    for (const auto& c : raw) {
      bool amp = c.bytes == 1 && str[at] == '&' && !(format & DT_NOPREFIX);
      if (amp && !pending) {
        pending = true;
      } else {
        if (pending && !amp && !(format & DT_HIDEPREFIX)) underlined.push_back(shown.size());
        pending = false;
        shown.append(str + at, static_cast<size_t>(c.bytes));
      }
      at += static_cast<size_t>(c.bytes);
    }
  }
  auto chars = font->decode(shown.data(), static_cast<int>(shown.size()));
  std::vector<size_t> offsets(chars.size() + 1, 0);
  for (size_t i = 0; i < chars.size(); ++i) offsets[i + 1] = offsets[i] + static_cast<size_t>(chars[i].bytes);

  Layout lay{*font, s, (format & DT_EXPANDTABS) != 0, kTabChars * tm.tmAveCharWidth};
  int max_width = rect->right - rect->left;
  std::vector<Line> lines = break_lines(lay, chars, format, max_width);
  if (shown.empty()) lines.assign(1, Line{0, 0, 0});

  int text_height = static_cast<int>(lines.size()) * line_height;
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - line_height) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - line_height;
  }

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + text_height;
    return top - rect->top + text_height;
  }

  UINT saved_align = s.text_align;
  s.text_align = TA_TOP | TA_LEFT;
  UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  const text::FontMetrics& m = font->metrics();
  int y = top;
  for (const Line& l : lines) {
    size_t end = l.end;
    std::string tail;
    int line_width = l.width;
    if ((format & DT_END_ELLIPSIS) && l.width > max_width) {
      int dots = 3 * lay.char_width('.');
      while (end > l.begin && lay.width(chars, l.begin, end) + dots > max_width) --end;
      tail = "...";
      line_width = lay.width(chars, l.begin, end) + dots;
    }
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (max_width - line_width) / 2;
    else if (format & DT_RIGHT) x = rect->right - line_width;

    // Runs between tabs, each at its own position.
    size_t run = l.begin;
    for (size_t i = l.begin; i <= end; ++i) {
      if (i < end && !(lay.expand_tabs && chars[i].ch == '\t')) continue;
      int run_x = x + lay.width(chars, l.begin, run);
      ExtTextOutA(dc, run_x, y, options, rect, shown.data() + offsets[run],
                  static_cast<UINT>(offsets[i] - offsets[run]), nullptr);
      run = i + 1;
    }
    if (!tail.empty())
      ExtTextOutA(dc, x + lay.width(chars, l.begin, end), y, options, rect, tail.data(), 3, nullptr);

    for (size_t u : underlined) {
      size_t k = std::lower_bound(offsets.begin(), offsets.end(), u) - offsets.begin();
      if (k < l.begin || k >= end) continue;
      int ux = x + lay.width(chars, l.begin, k);
      POINT a = to_device(s, ux, y);
      int w = font->advance(chars[k].ch);
      int row = a.y + m.ascent + m.underline_offset;
      Raster r(*d);
      RECT line{a.x, row, a.x + w, row + m.underline_thickness};
      if (!(format & DT_NOCLIP)) {
        POINT c0 = to_device(s, rect->left, rect->top), c1 = to_device(s, rect->right, rect->bottom);
        line.left = std::max<LONG>(line.left, c0.x);
        line.right = std::min<LONG>(line.right, c1.x);
        line.top = std::max<LONG>(line.top, c0.y);
        line.bottom = std::min<LONG>(line.bottom, c1.y);
      }
      if (line.left < line.right && line.top < line.bottom)
        r.fill(line, solid_ink(r.target(), s.text_color, R2_COPYPEN));
    }
    y += line_height;
  }
  s.text_align = saved_align;
  return top - rect->top + text_height;
}

}  // extern "C"
