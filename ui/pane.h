// Panes: the runtime objects that draw controls, own their native child
// windows and take the focus, clicks and keys; one tree per window, rooted
// at the window frame.
//
// Invariants:
// - A pane is created with its parent and appended to the parent's
//   children, so creation order is child order; pane order (Tab) is the
//   depth-first order of the leaves.
// - Rectangles are in the client coordinates of the window, whatever
//   native window the pane lives in.
// - A pane belongs to its parent; close() closes the children, clears every
//   runtime reference to the pane (focused, capturing, remembered focus,
//   weak references, its control's pane field, its native window's extra
//   bytes or "ZQInstance" property) and deletes it. Native child windows are
//   destroyed with the frame's native window, their ancestor.
// - A pane is shown when both its own shown flag (the control's Visible) and
//   its container-shown flag (pages of containers) are set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "object/object.h"
#include "platform/win32.h"
#include "ui/window_description.h"

namespace zq::ui {

class WindowFrame;

constexpr int kModShift = 1, kModControl = 2;
// Pane commands.
constexpr int kCmdEnable = 5, kCmdDisable = 6, kCmdShow = 7, kCmdHide = 8;
constexpr int kCmdActivated = 1000, kCmdDeactivated = 1001;

class Pane {
 public:
  explicit Pane(Pane* parent);
  virtual ~Pane();
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  Pane* parent() const { return parent_; }
  const std::vector<Pane*>& children() const { return children_; }
  WindowFrame* frame();

  // The control this pane draws (the host link's control), or null.
  Object* control = nullptr;
  Rect16 rect;
  int32_t group = -1;
  bool shown = true, container_shown = true, enabled = true, closing = false, no_redraw = false;
  HWND hwnd = nullptr;
  HCURSOR cursor = nullptr;
  bool is_shown() const { return shown && container_shown; }

  virtual bool click(int x, int y, int mods);
  virtual void drag(int x, int y) {}
  virtual void release(int x, int y) {}
  virtual bool key(int code, int mods) { return false; }
  virtual bool can_focus() { return false; }
  virtual void take_focus() {}
  virtual void lose_focus() {}
  virtual bool wants_return() { return false; }
  virtual void tabbed_into() {}
  virtual Pane* default_button();
  virtual Pane* cancel_button();
  virtual void mark_default(Pane* p);
  virtual void press() {}
  virtual void switch_off() {}
  virtual void set_bounds(Rect16 r, bool redraw);
  virtual bool command(int code);
  virtual void invalidate();
  virtual void enable(bool on, bool redraw);
  void show(bool on);
  void container_show(bool on);
  virtual void shown_changed(bool now_shown);
  virtual bool choose_cursor(int x, int y);
  virtual void enable_menu_items();
  virtual bool menu_command(Object* item) { return false; }
  virtual void control_notify(int code) {}
  virtual HWND native_handle() { return nullptr; }
  virtual void draw(HDC dc) {}
  virtual void idle() {}
  virtual void set_font() {}

  // Closes the children, then this pane, and deletes it.
  void close();

  // Creates the native window of class `cls` (none for an empty name) as a
  // child of the nearest ancestor with one, at rect.
  HWND create_native(const char* cls, const char* text, DWORD style, DWORD ex_style);

 protected:
  virtual void closing_self() {}

 private:
  Pane* parent_;
  std::vector<Pane*> children_;
};

// Runtime-wide pane state.
Pane* focused_pane();
Pane* capturing_pane();
// Gives p the focus (nothing when it cannot take it); p may be null.
void give_focus(Pane* p);
// Changes the focused pane (null clears it).
void set_focused_pane(Pane* p);
void set_capturing_pane(Pane* p);  // SetCapture on its frame's window
void release_capture();            // ReleaseCapture, no capturing pane

// A reference that becomes null when its pane is closed.
class PaneRef {
 public:
  explicit PaneRef(Pane* p);
  ~PaneRef();
  PaneRef(const PaneRef&) = delete;
  PaneRef& operator=(const PaneRef&) = delete;
  Pane* get() const { return p_; }

 private:
  friend void forget_pane(Pane* p);
  Pane* p_;
};
void forget_pane(Pane* p);

// Leaf panes in pane order.
void collect_leaves(Pane* root, std::vector<Pane*>* out);

// The pane a native window belongs to: the "ZQInstance" property of wrapped
// controls, the extra bytes of "ZQ_Pane" and "ZQWindow" windows.
Pane* pane_from_property(HWND hwnd);
Pane* pane_from_extra(HWND hwnd);

LRESULT CALLBACK pane_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Shared by the frame and "ZQ_Pane" procedures: notifications of standard
// controls reach their panes. True when msg was one of them.
bool dispatch_control_notification(UINT msg, WPARAM wp, LPARAM lp);

// Fill a window's client area with a colour, or with the button-face colour.
void erase_background(HWND hwnd, HDC dc, COLORREF colour);
void erase_with_button_face(HWND hwnd, HDC dc);

}  // namespace zq::ui
