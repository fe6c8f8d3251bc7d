// Panes: see pane.h.
#include "ui/pane.h"

#include <algorithm>

#include "graphics/drawing_port.h"
#include "object/field_access.h"
#include "ui/ui_objects.h"
#include "ui/window_frame.h"

namespace zq::ui {
namespace {
// Keeps a tree of panes in step with their native windows. A pane joins its parent's child list on
// construction and walks up the parents to find its frame or the nearest native window. Enabling
// and showing go down to the children first, then act on the pane itself. Focus, capture and the
// weak references are file-wide state, which close() clears of a pane before deleting it. Native
// messages return through pane_window_proc, which reaches a pane through the property or extra
// bytes stored on its window.
Pane* g_focused = nullptr;
Pane* g_capturing = nullptr;
std::vector<PaneRef*>& weak_refs() {
  static std::vector<PaneRef*> v;
  return v;
}
constexpr const char* kInstanceProperty = "ZQInstance";
}  // namespace

Pane::Pane(Pane* parent) : parent_(parent) {
  if (parent_) parent_->children_.push_back(this);
}

Pane::~Pane() = default;

// The cast relies on the root of a pane tree being a WindowFrame, so a pane of another type must
// have a parent.
WindowFrame* Pane::frame() {
  Pane* p = this;
  while (p->parent_) p = p->parent_;
  return static_cast<WindowFrame*>(p);
}

HWND Pane::create_native(const char* cls, const char* text, DWORD style, DWORD ex_style) {
  if (!cls || !*cls) return nullptr;
  HWND parent_hwnd = nullptr;
  Rect16 origin{};
  // Native children are placed relative to their parent window, while rect counts from the frame.
  // A pane at left 50 inside a windowed pane at left 30 is created at x = 20; directly in the
  // frame it stays at 50.
  for (Pane* p = parent_; p; p = p->parent_) {
    if (p->hwnd) {
      parent_hwnd = p->hwnd;
      if (p->parent_) origin = p->rect;  // the frame's client origin is 0, 0
      break;
    }
  }
  int h = rect.height();
  // A combo box's creation height includes its drop-down list, so a 24-high rect asks for 224.
  if (std::string_view(cls) == "COMBOBOX") h += 200;
  hwnd = CreateWindowExA(ex_style, cls, text ? text : "", style | WS_CHILD | WS_VISIBLE, rect.left - origin.left,
                         rect.top - origin.top, rect.width(), h, parent_hwnd, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
  // Messages sent during CreateWindowExA arrive before this link exists, so pane_window_proc has
  // to accept a null pane.
  if (hwnd && std::string_view(cls) == "ZQ_Pane") SetWindowLongA(hwnd, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(this)));
  return hwnd;
}

bool Pane::click(int x, int y, int mods) { return false; }

Pane* Pane::default_button() {
  for (Pane* c : children_) {
    if (Pane* p = c->default_button()) return p;
  }
  return nullptr;
}

Pane* Pane::cancel_button() {
  for (Pane* c : children_) {
    if (Pane* p = c->cancel_button()) return p;
  }
  return nullptr;
}

void Pane::mark_default(Pane* p) {
  for (Pane* c : children_) c->mark_default(p);
}

void Pane::set_bounds(Rect16 r, bool redraw) {
  if (r == rect) return;
  // Invalidated once at the old rect and again at the new one, so the area left behind is
  // repainted too.
  if (redraw) invalidate();
  rect = r;
  if (redraw) invalidate();
  if (hwnd) {
    Rect16 origin{};
    for (Pane* p = parent_; p; p = p->parent_) {
      if (p->hwnd) {
        if (p->parent_) origin = p->rect;
        break;
      }
    }
    MoveWindow(hwnd, r.left - origin.left, r.top - origin.top, r.width(), r.height(), redraw);
  }
}

bool Pane::command(int code) {
  // Indexing with a fresh size check keeps the loop valid if a command changes the child list,
  // where an iterator would not be.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->command(code);
  switch (code) {
    case kCmdEnable: enable(true, true); break;
    case kCmdDisable: enable(false, true); break;
    case kCmdShow: show(true); break;
    case kCmdHide: show(false); break;
    default: break;
  }
  return false;
}

void Pane::invalidate() {
  WindowFrame* f = frame();
  if (!f || !f->hwnd || closing) return;
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  InvalidateRect(f->hwnd, &r, TRUE);
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void Pane::enable(bool on, bool redraw) {
  // Children come before the early return, so they are updated even when this pane is already in
  // the requested state.
  for (Pane* c : children_) c->enable(on, redraw);
  if (enabled == on) return;
  enabled = on;
  if (hwnd) EnableWindow(hwnd, on);
  if (redraw && !no_redraw) invalidate();
  if (!on) {
    WindowFrame* f = frame();
    if (f && f->remembered_focus == this) f->remembered_focus = nullptr;
    if (g_focused == this) set_focused_pane(nullptr);
  }
}

void Pane::show(bool on) {
  for (Pane* c : children_) c->show(on);
  // Only a change of the combined state counts: setting shown while container_shown is false
  // stores the flag and leaves the window alone.
  bool before = is_shown();
  shown = on;
  if (before != is_shown()) shown_changed(is_shown());
}

void Pane::container_show(bool on) {
  for (Pane* c : children_) c->container_show(on);
  bool before = is_shown();
  container_shown = on;
  if (before != is_shown()) shown_changed(is_shown());
}

void Pane::shown_changed(bool now_shown) {
  invalidate();
  if (!now_shown && g_focused == this) set_focused_pane(nullptr);
  if (hwnd) ShowWindow(hwnd, now_shown ? SW_SHOW : SW_HIDE);
}

bool Pane::choose_cursor(int x, int y) {
  // A pane's own cursor wins over those of its children.
  if (cursor) {
    SetCursor(cursor);
    return true;
  }
  for (Pane* c : children_) {
    if (c->is_shown() && c->rect.contains(x, y) && c->choose_cursor(x, y)) return true;
  }
  return false;
}

void Pane::enable_menu_items() {
  if (parent_) parent_->enable_menu_items();
}

// Each child removes itself from children_ as it closes, which ends the loop. A pane with a parent
// is deleted at the end, so callers must not touch it afterwards; a root is left undeleted.
void Pane::close() {
  while (!children_.empty()) children_.back()->close();
  // From here on invalidate() does nothing, and paints and control notifications skip this pane.
  closing = true;
  closing_self();
  if (g_capturing == this) release_capture();
  // Cleared directly, since set_focused_pane would call lose_focus on a pane that is closing.
  if (g_focused == this) g_focused = nullptr;
  WindowFrame* f = parent_ ? frame() : nullptr;
  if (f && f->remembered_focus == this) f->remembered_focus = nullptr;
  forget_pane(this);
  if (control && pane_of_control(control) == this) field_write<Pane*>(control, control_field::kPane, nullptr);
  if (hwnd && parent_) {
    // The native window can outlive the pane, so its link is cut here; later messages then find
    // null instead of a deleted object.
    if (pane_from_extra(hwnd) == this) SetWindowLongA(hwnd, 0, 0);
    if (pane_from_property(hwnd) == this) RemovePropA(hwnd, kInstanceProperty);
  }
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    delete this;
  }
}

Pane* focused_pane() { return g_focused; }
Pane* capturing_pane() { return g_capturing; }

void give_focus(Pane* p) {
  if (!p || !p->can_focus()) return;
  WindowFrame* f = p->frame();
  if (!f) return;
  // Remembered even while the frame is inactive; the focus itself moves only in an active frame.
  f->remembered_focus = p;
  if (f->active) set_focused_pane(p);
}

void set_focused_pane(Pane* p) {
  if (p == g_focused) return;
  Pane* old = g_focused;
  // Cleared before lose_focus so that a nested call can set a new target, which the check below
  // detects.
  g_focused = nullptr;
  if (old) {
    // lose_focus may close the target; the reference then yields null and no pane gets the focus.
    PaneRef keep(p);
    old->lose_focus();
    if (g_focused) return;  // the old pane chose a new target meanwhile
    p = keep.get();
  }
  g_focused = p;
  if (p) p->take_focus();
}

void set_capturing_pane(Pane* p) {
  g_capturing = p;
  if (p) {
    WindowFrame* f = p->frame();
    if (f && f->hwnd) SetCapture(f->hwnd);
  }
}

void release_capture() {
  g_capturing = nullptr;
  ReleaseCapture();
}

// The list holds this object's address, which is why a PaneRef cannot be copied.
PaneRef::PaneRef(Pane* p) : p_(p) { weak_refs().push_back(this); }
PaneRef::~PaneRef() {
  auto& v = weak_refs();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void forget_pane(Pane* p) {
  for (PaneRef* r : weak_refs()) {
    if (r->p_ == p) r->p_ = nullptr;
  }
}

// Appends to out without clearing it; a root without children is its own single leaf.
void collect_leaves(Pane* root, std::vector<Pane*>* out) {
  if (root->children().empty()) {
    out->push_back(root);
    return;
  }
  for (Pane* c : root->children()) collect_leaves(c, out);
}

Pane* pane_from_property(HWND hwnd) { return hwnd ? static_cast<Pane*>(GetPropA(hwnd, kInstanceProperty)) : nullptr; }

Pane* pane_from_extra(HWND hwnd) {
  return hwnd ? reinterpret_cast<Pane*>(static_cast<uintptr_t>(static_cast<uint32_t>(GetWindowLongA(hwnd, 0)))) : nullptr;
}

bool dispatch_control_notification(UINT msg, WPARAM wp, LPARAM lp) {
  HWND from = nullptr;
  int code = 0;
  switch (msg) {
    case WM_COMMAND:
      from = reinterpret_cast<HWND>(lp);
      code = HIWORD(wp);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      from = reinterpret_cast<HWND>(lp);
      code = LOWORD(wp);
      break;
    default: return false;
  }
  // Menu commands and a window's own scroll bars carry no control handle, so the caller handles
  // them.
  if (!from) return false;
  if (Pane* p = pane_from_property(from)) {
    if (!p->closing) p->control_notify(code);
  }
  return true;
}

void erase_background(HWND hwnd, HDC dc, COLORREF colour) {
  graphics::release_current_port();
  RECT r{};
  GetClientRect(hwnd, &r);
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void erase_with_button_face(HWND hwnd, HDC dc) { erase_background(hwnd, dc, GetSysColor(COLOR_BTNFACE)); }

LRESULT CALLBACK pane_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (dispatch_control_notification(msg, wp, lp)) return DefWindowProcA(hwnd, msg, wp, lp);
  Pane* p = pane_from_extra(hwnd);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (p && !p->closing) p->draw(dc);
      // Runs even without a pane, because an update region left unvalidated would bring WM_PAINT
      // again and again.
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (p) {
        int mods = ((wp & MK_SHIFT) ? kModShift : 0) | ((wp & MK_CONTROL) ? kModControl : 0);
        // Mouse positions are signed and relative to this window. A click at 5, 3 in a pane at
        // 100, 40 becomes 105, 43.
        p->click(static_cast<int16_t>(LOWORD(lp)) + p->rect.left, static_cast<int16_t>(HIWORD(lp)) + p->rect.top, mods);
      }
      return 0;
    case WM_LBUTTONUP:
      if (Pane* c = capturing_pane()) {
        // Capture ends before the handler runs, so release() may start a new one. The capturing
        // pane gets the call, while p only supplies the origin.
        release_capture();
        if (p) c->release(static_cast<int16_t>(LOWORD(lp)) + p->rect.left, static_cast<int16_t>(HIWORD(lp)) + p->rect.top);
      }
      break;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace zq::ui
