// Properties of the Graphics object: colour, text font, size and style, pen
// size, the surface's size and the printer page fields.
#include "entry_decls.h"
#include "graphics/font_cache.h"
#include "graphics/graphics_object.h"
#include "object/field_access.h"

namespace zq::entry {
using namespace zq::graphics;

// These accessors pass property reads and writes to the object's drawing port, found through
// port_of. Without a port, getters return 0, false or null and port setters change nothing.
// Setters only store state: a new colour or pen size shows in the next drawing call, and a new
// font name, size or style is turned into a GDI font when text is next prepared. The second
// argument is ignored throughout.
int32_t graphicsForeColorGetter(Object* g, int32_t) {
  DrawingPort* p = port_of(g);
  return p ? color_of(p->color) : 0;
}
void graphicsForeColorSetter(Object* g, int32_t, int32_t color) {
  if (DrawingPort* p = port_of(g)) p->color = components_of(color);
}

StringRecord* graphicsTextFontGetter(Object* g, int32_t) {
  DrawingPort* p = port_of(g);
  return p ? p->font_name().detach() : nullptr;
}
// The new name only clears the port's font-ready flag; begin_text later takes the matching font
// from the cache and gives the old one back.
void graphicsTextFontSetter(Object* g, int32_t, StringRecord* name) {
  if (DrawingPort* p = port_of(g)) p->set_font_name(StringHandle::adopt(name));
}

int32_t graphicsTextSizeGetter(Object* g, int32_t) {
  DrawingPort* p = port_of(g);
  return p ? p->text_size() : 0;
}
// The size is stored unchecked and reaches CreateFontA negated, as its height.
void graphicsTextSizeSetter(Object* g, int32_t, int32_t size) {
  if (DrawingPort* p = port_of(g)) p->set_text_size(size);
}

namespace {
bool style_of(Object* g, uint8_t flag) {
  DrawingPort* p = port_of(g);
  return p && (p->style() & flag) != 0;
}
// Changes one bit and leaves the other styles alone: with bold (1) set, turning underline (4) on
// gives 5, and turning bold off then gives 4.
void set_style_of(Object* g, uint8_t flag, Bool32 on) {
  if (DrawingPort* p = port_of(g)) p->set_style_flag(flag, as_bool(on));
}
}  // namespace

bool graphicsBoldGetter(Object* g, int32_t) { return style_of(g, kStyleBold); }
void graphicsBoldSetter(Object* g, int32_t, Bool32 on) { set_style_of(g, kStyleBold, on); }
bool graphicsItalicGetter(Object* g, int32_t) { return style_of(g, kStyleItalic); }
void graphicsItalicSetter(Object* g, int32_t, Bool32 on) { set_style_of(g, kStyleItalic, on); }
bool graphicsUnderlineGetter(Object* g, int32_t) { return style_of(g, kStyleUnderline); }
void graphicsUnderlineSetter(Object* g, int32_t, Bool32 on) { set_style_of(g, kStyleUnderline, on); }

int32_t graphicsPenWidthGetter(Object* g, int32_t) {
  DrawingPort* p = port_of(g);
  return p ? p->pen_width : 0;
}
// Lines, rectangles and polygon outlines use this width; ovals and round rectangles are outlined
// with a width of 1.
void graphicsPenWidthSetter(Object* g, int32_t, int32_t width) {
  if (DrawingPort* p = port_of(g)) p->pen_width = width;
}
int32_t graphicsPenHeightGetter(Object* g, int32_t) {
  DrawingPort* p = port_of(g);
  return p ? p->pen_height : 0;
}
void graphicsPenHeightSetter(Object* g, int32_t, int32_t height) {
  if (DrawingPort* p = port_of(g)) p->pen_height = height;
}

// The size is asked of the surface on each call, so it becomes 0 once the port has dropped its
// surface.
int32_t graphicsWidthGetter(Object* g, int32_t) {
  DrawingPort* p = port_of(g);
  return p ? p->size().cx : 0;
}
int32_t graphicsHeightGetter(Object* g, int32_t) {
  DrawingPort* p = port_of(g);
  return p ? p->size().cy : 0;
}

// The page fields sit in the object itself, not in the port, so they need only a non-null object.
int32_t graphicsCopiesGetter(Object* g, int32_t) { return g ? field_read<int32_t>(g, kGraphicsCopiesField) : 0; }
int32_t graphicsFirstPageGetter(Object* g, int32_t) { return g ? field_read<int32_t>(g, kGraphicsFirstPageField) : 0; }
int32_t graphicsLastPageGetter(Object* g, int32_t) { return g ? field_read<int32_t>(g, kGraphicsLastPageField) : 0; }

}  // namespace zq::entry
