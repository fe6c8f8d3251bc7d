// The Window class's property accessors and the window entry routines.
//
// Invariants:
// - Without a frame every setter only stores and every getter reads the
//   stored value; with one the setter also applies the value to the frame.
// - A nil window raises NilObjectException for accessors; the show, hide,
//   close, refresh and focus entries do nothing for nil or a window without
//   frame.
// - Bounds are the content rectangle: Width = right - left.
#include <algorithm>

#include "base/abi/abi_types.h"
#include "base/abi/boundary.h"
#include "object/object_handle.h"
#include "values/string_handle.h"
#include "base/raise.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/field_access.h"
#include "object/mouse_cursor.h"
#include "graphics/graphics_object.h"
#include "ui/paint_graphics.h"
#include "ui/ui_objects.h"
#include "ui/window_frame.h"
#include "ui/window_state.h"

namespace zq::ui {
namespace {
Object* require(Object* o) {
  if (!o) raise_builtin_exception(BuiltinException::NilObject);
  return o;
}
bool flag_arg(Bool32 v) { return as_bool(v); }

void set_window_flag(Object* w, int32_t position, Bool32 v) { write_flag(require(w), position, flag_arg(v)); }

// Builds a fresh list on each call, in control table order. The count getter and windowControl
// both use it, so their indices agree as long as the table does not change between the calls.
std::vector<Object*> controls_only(Object* w) {
  std::vector<Object*> out;
  for (Object* c : table_controls(w)) {
    if (is_control(c)) out.push_back(c);
  }
  return out;
}

void paint_now(WindowFrame* f) {
  // UpdateWindow paints before it returns, and does nothing when no area is marked invalid.
  if (f && f->hwnd) UpdateWindow(f->hwnd);
}
}  // namespace
}  // namespace zq::ui

namespace zq::entry {
using namespace zq::ui;

bool WindowVisibleGetter(Object* w, int32_t) {
  // While a frame exists its flag is the answer, because RuntimeShowWindow and RuntimeHideWindow
  // change that flag and not the stored field.
  if (WindowFrame* f = frame_of_window(require(w))) return f->visible_flag;
  return read_flag(w, window_field::kVisible);
}

void WindowVisibleSetter(Object* w, int32_t, Bool32 v) {
  bool on = as_bool(v);
  write_flag(require(w), window_field::kVisible, on);
  if (WindowFrame* f = frame_of_window(w)) {
    f->visible_flag = on;
    // Only hiding reaches the native window here; a true value sets the two flags, and
    // RuntimeShowWindow is what calls SW_SHOW.
    if (!on && f->hwnd) ShowWindow(f->hwnd, SW_HIDE);
  }
}

int32_t windowPosGetter(Object* w, int32_t which) {
  Rect16 b = read_rect(require(w), window_field::kBounds);
  switch (which) {
    case 0: return b.left;
    case 1: return b.top;
    case 2: return b.width();
    case 3: return b.height();
    default: return 0;
  }
}

// which is 0 for left, 1 for top, 2 for width and 3 for height; any other value returns before
// anything is written. The stored bounds change first, then the frame's rectangle follows.
void windowPosSetter(Object* w, int32_t which, int32_t v) {
  Rect16 b = read_rect(require(w), window_field::kBounds);
  auto s16 = [](int32_t x) { return static_cast<int16_t>(x); };
  switch (which) {
    // Moving keeps the size: with left 10 and right 110, setting left to 50 puts right at 150.
    case 0: b = Rect16{b.top, s16(v), b.bottom, s16(v + b.width())}; break;
    case 1: b = Rect16{s16(v), b.left, s16(v + b.height()), b.right}; break;
    case 2: b.right = s16(b.left + v); break;
    case 3: b.bottom = s16(b.top + v); break;
    default: return;
  }
  write_rect(w, window_field::kBounds, b);
  WindowFrame* f = frame_of_window(w);
  if (!f) {
    // Without a frame the last bounds are kept equal to the bounds.
    write_rect(w, window_field::kLastBounds, b);
    return;
  }
  if (which <= 1) {
    // Only the position comes from the stored bounds; the frame keeps its own width and height, so
    // a size held by the frame is not overwritten by a move.
    f->rect = Rect16{b.top, b.left, static_cast<int16_t>(b.top + f->rect.height()),
                     static_cast<int16_t>(b.left + f->rect.width())};
    f->moved();  // before the native window follows, at the next loop pass
  } else {
    f->rect.right = static_cast<int16_t>(f->rect.left + b.width());
    f->rect.bottom = static_cast<int16_t>(f->rect.top + b.height());
    // Resizing updates the frame's rectangle and leaves a mark; the native window is not resized
    // in this call.
    f->size_pending = true;
  }
}

int32_t windowPlacementGetter(Object* w, int32_t) { return field_read<int32_t>(require(w), window_field::kPlacement); }
void windowPlacementSetter(Object* w, int32_t, int32_t v) { field_write<int32_t>(require(w), window_field::kPlacement, v); }

StringRecord* windowTitleGetter(Object* w, int32_t) {
  return load_string_field(require(w), window_field::kTitle);
}

void windowTitleSetter(Object* w, int32_t, StringRecord* v) {
  store_string_field(require(w), window_field::kTitle, v);
  if (WindowFrame* f = frame_of_window(w)) {
    // The frame holds its own copy, taken by length. SetWindowTextA reads up to the first zero
    // byte, so the caption may be shorter than the stored title.
    f->title.assign(record_text(v), record_length(v));
    if (f->hwnd) SetWindowTextA(f->hwnd, f->title.c_str());
  }
}

bool windowCloseBoxGetter(Object* w, int32_t) { return read_flag(require(w), window_field::kCloseBox); }
void windowCloseBoxSetter(Object* w, int32_t, Bool32 v) { set_window_flag(w, window_field::kCloseBox, v); }
bool windowGrowIconGetter(Object* w, int32_t) { return read_flag(require(w), window_field::kGrowIcon); }
void windowGrowIconSetter(Object* w, int32_t, Bool32 v) { set_window_flag(w, window_field::kGrowIcon, v); }
bool windowZoomIconGetter(Object* w, int32_t) { return read_flag(require(w), window_field::kZoomIcon); }
void windowZoomIconSetter(Object* w, int32_t, Bool32 v) { set_window_flag(w, window_field::kZoomIcon, v); }
int32_t windowFrameGetter(Object* w, int32_t) { return field_read<int32_t>(require(w), window_field::kFrameKind); }
void windowFrameSetter(Object* w, int32_t, int32_t v) { field_write<int32_t>(require(w), window_field::kFrameKind, v); }

Object* windowBackdropGetter(Object* w, int32_t) {
  Object* p = field_read<Object*>(require(w), window_field::kBackdrop);
  // The caller receives a reference of its own, apart from the one the field holds.
  lock_object(p);
  return p;
}

void windowBackdropSetter(Object* w, int32_t, Object* v) {
  store_object_field(require(w), window_field::kBackdrop, v);
  if (WindowFrame* f = frame_of_window(w)) f->invalidate();
}

bool windowHasBackColorGetter(Object* w, int32_t) { return read_flag(require(w), window_field::kHasBackColor); }

void windowHasBackColorSetter(Object* w, int32_t, Bool32 v) {
  bool on = as_bool(v);
  write_flag(require(w), window_field::kHasBackColor, on);
  if (WindowFrame* f = frame_of_window(w)) {
    f->has_back_color = on;
    // The colour is fetched again because windowBackColorSetter only stores it while the flag is
    // off. Without this the frame would paint with an older colour.
    if (on) f->back_color = field_read<int32_t>(w, window_field::kBackColor);
    f->invalidate();
  }
}

int32_t windowBackColorGetter(Object* w, int32_t) { return field_read<int32_t>(require(w), window_field::kBackColor); }

void windowBackColorSetter(Object* w, int32_t, int32_t v) {
  field_write<int32_t>(require(w), window_field::kBackColor, v);
  WindowFrame* f = frame_of_window(w);
  // With the flag off the new colour waits in the field until windowHasBackColorSetter turns it
  // on.
  if (f && read_flag(w, window_field::kHasBackColor)) {
    f->has_back_color = true;
    f->back_color = v;
    f->invalidate();
  }
}

void windowBalloonHelpSetter(Object* w, int32_t position, StringRecord* v) {
  store_string_field(require(w), position, v);  // kept; no help is shown
}

void formMouseCursorSetter(Object* w, int32_t position, Object* v) {
  store_object_field(require(w), position, v);
  // The frame keeps the native handle taken from v, so it has to be replaced whenever the object
  // changes.
  if (WindowFrame* f = frame_of_window(w)) f->cursor = mouse_cursor_handle(v);
}

int32_t windowControlCountGetter(Object* w, int32_t) { return static_cast<int32_t>(controls_only(require(w)).size()); }

// An index outside 0 to count - 1 gives null. A control that is found is locked for the caller, as
// the list itself holds no references.
Object* windowControl(Object* w, int32_t i) {
  auto cs = controls_only(require(w));
  if (i < 0 || static_cast<size_t>(i) >= cs.size()) return nullptr;
  lock_object(cs[static_cast<size_t>(i)]);
  return cs[static_cast<size_t>(i)];
}

// The position is relative to the client area and is not clamped: it is negative when the pointer
// is left of the window. Without a native window the answer is 0, the same as the left edge.
int32_t windowMouseXGetter(Object* w, int32_t) {
  WindowFrame* f = frame_of_window(require(w));
  if (!f || !f->hwnd) return 0;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(f->hwnd, &p);
  return p.x;
}

int32_t windowMouseYGetter(Object* w, int32_t) {
  WindowFrame* f = frame_of_window(require(w));
  if (!f || !f->hwnd) return 0;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(f->hwnd, &p);
  return p.y;
}

int32_t getWindowCount() { return static_cast<int32_t>(described_frames().size()); }

// Builds the order anew on each call, so an index can mean another window once the stacking
// changes.
Object* getWindow(int32_t i) {
  // Front to back: top-level windows in stacking order, then MDI children.
  std::vector<WindowFrame*> order;
  auto take = [&](HWND first) {
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
      WindowFrame* f = frame_from_hwnd(h);
      // The walk meets windows of other programs and windows without a description; only frames in
      // described_frames are taken.
      if (f && !f->destroying && std::find(described_frames().begin(), described_frames().end(), f) != described_frames().end())
        order.push_back(f);
    }
  };
  take(GetTopWindow(nullptr));
  // MDI children are children of the client window, so the walk over top-level windows does not
  // reach them.
  if (mdi_client_window()) take(GetWindow(mdi_client_window(), GW_CHILD));
  for (WindowFrame* f : described_frames()) {
    // Frames the walks left out, such as one being destroyed, go last. This way each frame counted
    // by getWindowCount has an index here.
    if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
  }
  if (i < 0 || static_cast<size_t>(i) >= order.size()) return nullptr;
  Object* w = order[static_cast<size_t>(i)]->window;
  lock_object(w);
  return w;
}

void RuntimeShowWindow(Object* w) {
  WindowFrame* f = frame_of_window(w);
  if (!f) return;
  f->visible_flag = true;
  if (f->hwnd) ShowWindow(f->hwnd, SW_SHOW);
}

void RuntimeHideWindow(Object* w) {
  WindowFrame* f = frame_of_window(w);
  if (!f) return;
  f->visible_flag = false;
  if (f->hwnd) ShowWindow(f->hwnd, SW_HIDE);
}

void RuntimeCloseWindow(Object* w) {
  WindowFrame* f = frame_of_window(w);
  if (!f) return;
  // The handle spans the request, so w does not depend on references that closing may give up.
  ObjectHandle keep = ObjectHandle::adopt(w);
  f->request_close();
}

// The Graphics is made on first use and kept in the window's field, so later calls return the same
// object. The lock below is the caller's reference, separate from the window's. Without a frame
// the answer is null.
Object* windowGraphicsGetter(Object* w, int32_t) {
  WindowFrame* f = frame_of_window(require(w));
  if (!f) return nullptr;
  Object* g = field_read<Object*>(w, window_field::kGraphics);
  if (!g) {
    g = make_window_graphics(f);
    if (!g) return nullptr;
    field_write<Object*>(w, window_field::kGraphics, g);  // the window's reference
  }
  lock_object(g);
  return g;
}

void formRefresh(Object* w) {
  WindowFrame* f = frame_of_window(w);
  if (!f || !f->hwnd) return;
  // The whole client area is marked, background included, and painted before the call returns.
  InvalidateRect(f->hwnd, nullptr, TRUE);
  paint_now(f);
}

void formRefreshRect(Object* w, int32_t x, int32_t y, int32_t width, int32_t height) {
  WindowFrame* f = frame_of_window(w);
  if (!f || !f->hwnd) return;
  // right and bottom are exclusive: x 10 with width 20 covers columns 10 to 29.
  RECT r{x, y, x + width, y + height};
  InvalidateRect(f->hwnd, &r, TRUE);
  paint_now(f);
}

// The window's content as it stands (everything painted into its client
// area: Backdrop, controls, what Paint drew), copied into the Graphics with
// the window's top-left corner at (x, y).
void formDrawInto(Object* w, Object* g, int32_t x, int32_t y) {
  WindowFrame* f = frame_of_window(require(w));
  graphics::DrawingPort* port = graphics::port_of(g);
  if (!f || !f->hwnd || !port) return;
  // The redraw below can run Paint handlers, so w is held for the test that follows it to be able
  // to read its frame field.
  ObjectHandle keep = ObjectHandle::adopt(w);
  RedrawWindow(f->hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);  // what is pending, controls too
  // f was read before the redraw and must not be used again until this shows the window still has
  // a frame.
  if (!frame_of_window(w)) return;  // a Paint handler closed it
  HDC to = port->begin();
  if (!to) return;
  HDC from = GetDC(f->hwnd);
  if (!from) return;
  POINT at = port->to_dc(x, y);
  // Copies pixel for pixel without scaling, with the size taken from the frame's rectangle.
  BitBlt(to, at.x, at.y, f->rect.width(), f->rect.height(), from, 0, 0, SRCCOPY);
  ReleaseDC(f->hwnd, from);
  // Reached only after the copy, so the early returns above do not report any drawing.
  port->note_drawn();
}

void formSetFocus(Object* w) {
  // Nil or a window without a frame leaves the focus as it is; clearFocus is the call that removes
  // it.
  if (WindowFrame* f = frame_of_window(w)) set_focused_pane(f);
}

void clearFocus() { set_focused_pane(nullptr); }

}  // namespace zq::entry

namespace zq::ui {
namespace {
// Cuts the link between window and frame in both directions first, so neither can reach the other
// while the rest is taken down. Storing null then gives up what each field holds, including the
// Graphics reference that windowGraphicsGetter put there.
void destroy_window_object(Object* w) {
  if (WindowFrame* f = frame_of_window(w)) {
    f->window = nullptr;  // the frame's reference is the one going away
    field_write<WindowFrame*>(w, window_field::kFrame, nullptr);
  }
  free_window_state(w);
  store_string_field(w, window_field::kTitle, nullptr);
  store_string_field(w, window_field::kBalloonHelp, nullptr);
  store_string_field(w, layout::Window::kFloaterProcess, nullptr);
  store_object_field(w, window_field::kBackdrop, nullptr);
  store_object_field(w, window_field::kMouseCursor, nullptr);
  store_object_field(w, window_field::kGraphics, nullptr);
}

// The variable exists for its initialiser, which registers the destructor during static
// initialisation.
const bool g_window_lifecycle = [] {
  set_builtin_lifecycle(BuiltinClass::Window, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_window_object>::call));
  return true;
}();
}  // namespace
}  // namespace zq::ui
