// Entry routines that act on any control: bounds, visibility, enabling,
// locks, cursor, balloon help, refresh and focus, and the pane-mirrored
// field accessors.
//
// Invariants:
// - Every entry given a control without pane works on the stored values
//   only; with a pane the pane follows.
// - A nil control raises NilObjectException, except the refresh and focus
//   entries, which do nothing.
// - Pane-mirrored properties keep their value in the control's field (the
//   low ten bits of the parameter); a control with a pane is redrawn when
//   one changes.
#include "base/abi/abi_types.h"
#include "base/abi/boundary.h"
#include "base/raise.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/field_access.h"
#include "object/mouse_cursor.h"
#include "object/object_lifecycle.h"
#include "object/builtin_classes.h"
#include "values/string_handle.h"
#include "ui/pane.h"
#include "ui/ui_objects.h"
#include "ui/window_frame.h"

namespace zq::ui {
namespace {
// Reads and changes the properties every control shares, with the object's fields as the stored
// truth and the pane as their visible side. Most setters check for nil, write the field and then,
// if pane_of_control finds a pane, move, command or redraw it. Getters read the field, apart from
// the pointer position and the window, which are looked up on the spot. The pane accessors at the
// end serve many properties with one routine for each value type, told apart by their parameter.
Object* require(Object* o) {
  if (!o) raise_builtin_exception(BuiltinException::NilObject);
  return o;
}

// UpdateWindow paints only what was invalidated before, so callers invalidate first. The frame is
// updated too, because a pane without a window of its own is drawn there.
void paint_pane_now(Pane* p) {
  WindowFrame* f = p->frame();
  if (p->hwnd) UpdateWindow(p->hwnd);
  if (f && f->hwnd) UpdateWindow(f->hwnd);
}

// Cuts the parameter to a field position from 0 to 1023: 0x1434 gives 0x34, position 52.
int32_t mirrored_field(int32_t parameter) { return parameter & 0x3FF; }
void redraw(Object* c) {
  if (Pane* p = pane_of_control(c)) p->invalidate();
}

// Closes the pane while the fields are still filled, then releases the strings and the cursor
// object by storing null over them.
void destroy_control_object(Object* c) {
  if (Pane* p = pane_of_control(c)) p->close();
  store_string_field(c, control_field::kName, nullptr);
  store_string_field(c, control_field::kBalloonHelp, nullptr);
  store_string_field(c, control_field::kDisabledBalloonHelp, nullptr);
  store_object_field(c, control_field::kMouseCursor, nullptr);
}

// Registers the destructor while the program's static objects are initialised, with no install
// call. The value itself carries no meaning.
const bool g_control_lifecycle = [] {
  set_builtin_lifecycle(BuiltinClass::Control, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_control_object>::call));
  return true;
}();

// The pointer in the client coordinates of the window holding the
// control's pane; (0, 0) while the control has no pane or window.
POINT mouse_in_window_of(Object* c) {
  Pane* p = pane_of_control(require(c));
  WindowFrame* f = p ? p->frame() : nullptr;
  POINT pt{0, 0};
  if (!f || !f->hwnd) return pt;
  // The position arrives in screen coordinates. With the client area starting at (480, 250), a
  // pointer at (500, 300) becomes (20, 50).
  GetCursorPos(&pt);
  ScreenToClient(f->hwnd, &pt);
  return pt;
}
}  // namespace
}  // namespace zq::ui

namespace zq::entry {
using namespace zq::ui;

int32_t ctlPosGetter(Object* c, int32_t which) {
  Rect16 r = read_rect(require(c), control_field::kBounds);
  switch (which) {
    // The selector picks left, top, width or height; the last two are computed because the field
    // stores edges.
    case 0: return r.left;
    case 1: return r.top;
    case 2: return r.width();
    case 3: return r.height();
    default: return 0;
  }
}

void ctlPosSetter(Object* c, int32_t which, int32_t v) {
  Rect16 r = read_rect(require(c), control_field::kBounds);
  Rect16 n = r;
  auto s16 = [](int32_t x) { return static_cast<int16_t>(x); };
  switch (which) {
    // Moving shifts the far edge along to keep the size: with left 10 and right 90, a new left of
    // 30 gives right 110. Changing width or height keeps the near edge. Results are cut to 16
    // bits.
    case 0: n.left = s16(v); n.right = s16(v + r.width()); break;
    case 1: n.top = s16(v); n.bottom = s16(v + r.height()); break;
    case 2: n.right = s16(r.left + v); break;
    case 3: n.bottom = s16(r.top + v); break;
    default: return;
  }
  // An unchanged rectangle ends here, without touching the pane.
  if (n == r) return;
  write_rect(c, control_field::kBounds, n);
  if (Pane* p = pane_of_control(c)) p->set_bounds(n, true);
}

bool controlVisibleGetter(Object* c, int32_t) { return read_flag(require(c), control_field::kVisible); }

void ControlVisibleSetter(Object* c, int32_t, Bool32 v) {
  bool on = as_bool(v);
  // The pane gets its command before the flag is stored, so code run by the command still reads
  // the old Visible. controlEnabledSetter stores first.
  if (Pane* p = pane_of_control(require(c))) p->command(on ? kCmdShow : kCmdHide);
  write_flag(c, control_field::kVisible, on);
}

bool controlEnabledGetter(Object* c, int32_t) { return read_flag(require(c), control_field::kEnabled); }

void controlEnabledSetter(Object* c, int32_t, Bool32 v) {
  bool on = as_bool(v);
  write_flag(require(c), control_field::kEnabled, on);
  if (Pane* p = pane_of_control(c)) p->command(on ? kCmdEnable : kCmdDisable);
}

bool controlLockLeftGetter(Object* c, int32_t) { return read_flag(require(c), control_field::kLockLeft); }
bool controlLockTopGetter(Object* c, int32_t) { return read_flag(require(c), control_field::kLockTop); }
bool controlLockRightGetter(Object* c, int32_t) { return read_flag(require(c), control_field::kLockRight); }
bool controlLockBottomGetter(Object* c, int32_t) { return read_flag(require(c), control_field::kLockBottom); }
void controlLockLeftSetter(Object* c, int32_t, Bool32 v) { write_flag(require(c), control_field::kLockLeft, as_bool(v)); }
void controlLockTopSetter(Object* c, int32_t, Bool32 v) { write_flag(require(c), control_field::kLockTop, as_bool(v)); }
void controlLockRightSetter(Object* c, int32_t, Bool32 v) { write_flag(require(c), control_field::kLockRight, as_bool(v)); }
void controlLockBottomSetter(Object* c, int32_t, Bool32 v) { write_flag(require(c), control_field::kLockBottom, as_bool(v)); }

// The position is used as the field offset as it comes, without the masking of the pane accessors.
void controlBalloonHelpSetter(Object* c, int32_t position, StringRecord* v) { store_string_field(require(c), position, v); }
void controlDisabledBalloonHelpSetter(Object* c, int32_t position, StringRecord* v) {
  store_string_field(require(c), position, v);
}

void controlMouseCursorSetter(Object* c, int32_t position, Object* v) {
  store_object_field(require(c), position, v);
  if (Pane* p = pane_of_control(c)) {
    // The pane keeps the native handle while the control's field holds the cursor object, so both
    // must change together.
    p->cursor = mouse_cursor_handle(v);
  }
}

int32_t controlMouseXGetter(Object* c, int32_t) { return mouse_in_window_of(c).x; }
int32_t controlMouseYGetter(Object* c, int32_t) { return mouse_in_window_of(c).y; }

Object* controlWindowGetter(Object* c, int32_t) {
  Object* w = window_of_control(require(c));
  // The caller receives a reference of its own and has to release it; the control itself holds
  // none.
  lock_object(w);
  return w;
}

void RuntimeControlRefresh(Object* c) {
  // No nil check on purpose of the nil rule for refresh and focus: a nil control simply has no
  // pane.
  Pane* p = pane_of_control(c);
  if (!p) return;
  p->invalidate();
  paint_pane_now(p);
}

void RuntimeControlRefreshRect(Object* c, int32_t x, int32_t y, int32_t width, int32_t height) {
  Pane* p = pane_of_control(c);
  if (!p) return;
  WindowFrame* f = p->frame();
  if (!f || !f->hwnd) return;
  // The area is given relative to the control, so it is invalidated twice in different
  // coordinates. For a pane at (20, 30), x 5, y 5 and size 10 by 10 mean (25, 35) to (35, 45) in
  // the frame, but (5, 5) to (15, 15) in the pane's own window.
  RECT r{p->rect.left + x, p->rect.top + y, p->rect.left + x + width, p->rect.top + y + height};
  InvalidateRect(f->hwnd, &r, TRUE);
  if (p->hwnd) {
    RECT own{x, y, x + width, y + height};
    InvalidateRect(p->hwnd, &own, TRUE);
  }
  paint_pane_now(p);
}

void RuntimeSetFocus(Object* c) {
  if (Pane* p = pane_of_control(c)) give_focus(p);
}

int32_t paneIntGetter(Object* c, int32_t param) { return field_read<int32_t>(require(c), mirrored_field(param)); }
void paneIntSetter(Object* c, int32_t param, int32_t v) {
  field_write<int32_t>(require(c), mirrored_field(param), v);
  redraw(c);
}
// Short values are widened with their sign on reading and cut to 16 bits on writing, so 40000
// reads back as -25536.
int32_t paneShortGetter(Object* c, int32_t param) { return field_read<int16_t>(require(c), mirrored_field(param)); }
void paneShortSetter(Object* c, int32_t param, int32_t v) {
  field_write<int16_t>(require(c), mirrored_field(param), static_cast<int16_t>(v));
  redraw(c);
}
bool paneBoolGetter(Object* c, int32_t param) { return field_read<uint8_t>(require(c), mirrored_field(param)) != 0; }
void paneBoolSetter(Object* c, int32_t param, Bool32 v) {
  // Any true value is stored as 1 in a single byte; the getter accepts each nonzero byte as true.
  field_write<uint8_t>(require(c), mirrored_field(param), as_bool(v) ? 1 : 0);
  redraw(c);
}
StringRecord* paneStringGetter(Object* c, int32_t param) {
  return load_string_field(require(c), mirrored_field(param));
}
void paneStringSetter(Object* c, int32_t param, StringRecord* v) {
  store_string_field(require(c), mirrored_field(param), v);
  redraw(c);
}
Object* paneObjGetter(Object* c, int32_t param) {
  Object* o = field_read<Object*>(require(c), mirrored_field(param));
  // Adds the reference that goes to the caller, so the object survives a later change of the
  // field.
  lock_object(o);
  return o;
}
void paneObjSetter(Object* c, int32_t param, Object* v) {
  // The new value is stored before the redraw, because painting reads the field.
  store_object_field(require(c), mirrored_field(param), v);
  redraw(c);
}

}  // namespace zq::entry
