// Window frames, the frame dispatcher and the message-loop side of windows:
// see window_frame.h.
#include "ui/window_frame.h"

#include <algorithm>

#include "base/abi/boundary.h"
#include "graphics/picture_object.h"
#include "object/builtin_classes.h"
#include "object/field_access.h"
#include "object/mouse_cursor.h"
#include "object/object_handle.h"
#include "graphics/color.h"
#include "ui/menus.h"
#include "ui/paint_graphics.h"
#include "ui/ui_objects.h"
#include "ui/ui_services.h"
#include "ui/window_state.h"
#include "values/string_handle.h"

namespace zq::ui {
namespace {
// The frame whose native window carries the application menu bar. The first document frame created
// without an MDI frame window claims it in create_native_window, and destroy() clears it, after
// which the next new document frame can claim it.
WindowFrame* g_menu_bar_frame = nullptr;
// The window that has had MouseEnter from track_mouse and still awaits its MouseExit; null while
// the pointer is in no frame's client area.
HWND g_pointer_window = nullptr;
// Starts far outside the screen so that the first call to track_mouse sees a changed position.
POINT g_last_cursor{-100000, -100000};

void remove_from(std::vector<WindowFrame*>& v, WindowFrame* f) { v.erase(std::remove(v.begin(), v.end(), f), v.end()); }

// Widens with the sign kept: -1 becomes 0xFFFFFFFF, which reads as -1 again when an event handler
// takes the word as a signed 32-bit integer.
uint32_t coord_word(int v) { return static_cast<uint32_t>(static_cast<int32_t>(v)); }

// Maps a window kind to Win32 styles. Whether WS_POPUP is set matters beyond looks:
// create_native_window makes MDI children of the kinds without it (0, 6, 8 and unlisted ones) and
// leaves the others top-level.
DWORD style_for(int32_t kind, bool close_box, bool grow_icon, bool zoom_icon, DWORD* ex_style) {
  DWORD s = 0;
  *ex_style = 0;
  switch (kind) {
    case 8: case 0: s = WS_CAPTION | (grow_icon ? WS_THICKFRAME : 0); break;
    case 3: s = WS_POPUP | WS_CAPTION; *ex_style = WS_EX_DLGMODALFRAME; break;
    case 2: s = WS_POPUP | WS_DLGFRAME; break;
    case 1: case 9: s = WS_POPUP | (grow_icon ? WS_THICKFRAME : WS_BORDER); break;
    case 4: case 5: s = WS_POPUP | WS_BORDER; break;
    case 6: s = WS_CAPTION; break;
    default: s = WS_CAPTION; break;
  }
  if (kind == 8 || kind == 1 || kind == 9 || kind == 6) {
    if (close_box) s |= WS_SYSMENU;
    if (zoom_icon) s |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  }
  return s;
}

// GetKeyState gives the key state as of the message being handled, not of this instant, so a fast
// release of Shift does not change the meaning of a key press still in the queue.
int mods_from_keys() {
  return ((GetKeyState(VK_SHIFT) & 0x8000) ? kModShift : 0) | ((GetKeyState(VK_CONTROL) & 0x8000) ? kModControl : 0);
}

// The native client rectangle in the frame's coordinates (screen, or MDI
// client coordinates for MDI children).
Rect16 native_client_rect(WindowFrame* f) {
  RECT r{};
  GetClientRect(f->hwnd, &r);
  POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
  // A null target window means screen coordinates.
  MapWindowPoints(f->hwnd, f->mdi_child ? mdi_client_window() : nullptr, pts, 2);
  // Rect16 takes top before left, so each y goes ahead of its x.
  return Rect16{static_cast<int16_t>(pts[0].y), static_cast<int16_t>(pts[0].x), static_cast<int16_t>(pts[1].y),
                static_cast<int16_t>(pts[1].x)};
}

// The reverse of native_client_rect: r is the wanted client area, and the outer rectangle is
// worked out from the window's current styles. GetMenu has no defined result for child windows,
// hence the MDI test ahead of it.
void move_native_to(WindowFrame* f, Rect16 r) {
  RECT outer{r.left, r.top, r.right, r.bottom};
  DWORD style = static_cast<DWORD>(GetWindowLongA(f->hwnd, GWL_STYLE));
  DWORD ex = static_cast<DWORD>(GetWindowLongA(f->hwnd, GWL_EXSTYLE));
  AdjustWindowRectEx(&outer, style, (!f->mdi_child && GetMenu(f->hwnd)) ? TRUE : FALSE, ex);
  MoveWindow(f->hwnd, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, TRUE);
}

// Climbs from any window to the nearest one with a frame. GetParent also returns the owner of a
// popup window, so a popup without a frame of its own leads to its owner's frame.
WindowFrame* frame_owning(HWND hwnd) {
  for (HWND h = hwnd; h; h = GetParent(h)) {
    if (WindowFrame* f = frame_from_hwnd(h)) return f;
  }
  return nullptr;
}

int translate_key(int vk) {
  switch (vk) {
    case VK_PRIOR: return 11;
    case VK_NEXT: return 12;
    case VK_END: return 4;
    case VK_HOME: return 1;
    case VK_UP: return 30;
    case VK_DOWN: return 31;
    default: return vk;
  }
}
}  // namespace

// Newest first. Event handlers can create and close frames, which changes this vector, so loops
// that run handlers iterate over a copy or start again from the front.
std::vector<WindowFrame*>& all_frames() {
  static std::vector<WindowFrame*> v;
  return v;
}
std::vector<WindowFrame*>& described_frames() {
  static std::vector<WindowFrame*> v;
  return v;
}
// Native windows of the open modal kinds, the innermost last. The last one owns the next top-level
// window created and is the one frame window that WM_MOUSEACTIVATE still lets the mouse activate.
std::vector<HWND>& modal_stack() {
  static std::vector<HWND> v;
  return v;
}

// Finds the frame by searching the list instead of reading data stored in the window, so it can be
// asked about a window of any class. The early null test keeps a null handle from matching a frame
// whose native window does not exist yet.
WindowFrame* frame_from_hwnd(HWND hwnd) {
  if (!hwnd) return nullptr;
  for (WindowFrame* f : all_frames()) {
    if (f->hwnd == hwnd) return f;
  }
  return nullptr;
}

WindowFrame* menu_bar_frame() { return g_menu_bar_frame; }

WindowFrame* front_frame() {
  if (mdi_client_window()) {
    auto active = reinterpret_cast<HWND>(SendMessageA(mdi_client_window(), WM_MDIGETACTIVE, 0, 0));
    if (WindowFrame* f = frame_from_hwnd(active)) return f;
  }
  // GetActiveWindow returns null when no window of this thread is active, for example while
  // another application is in front; the newest described frame then stands in.
  if (WindowFrame* f = frame_owning(GetActiveWindow())) return f;
  return described_frames().empty() ? nullptr : described_frames().front();
}

// Enters the frame in the list before it has a native window. The reference taken here is given
// back at the end of destroy().
WindowFrame::WindowFrame(Object* w, int32_t k) : Pane(nullptr), window(w), kind(k) {
  lock_object(window);
  all_frames().insert(all_frames().begin(), this);
}

// Unlinking from lists, globals and the Window object is done in destroy(), which then deletes the
// frame. Deleting a frame directly would leave pointers to it behind.
WindowFrame::~WindowFrame() = default;

bool WindowFrame::create_native_window(const std::string& t, Rect16 r, bool close_box, bool grow_icon, bool zoom_icon) {
  title = t;
  rect = r;
  grow = (kind == 8 || kind == 0 || kind == 1 || kind == 9) && grow_icon;
  DWORD ex = 0;
  DWORD style = style_for(kind, close_box, grow_icon, zoom_icon, &ex);
  HMENU menu = nullptr;
  // Outside MDI just one document frame at a time carries the menu bar. The choice must come
  // before AdjustWindowRectEx, which adds the height of a menu bar to keep the client area at the
  // size of r.
  if (!mdi_frame_window() && !g_menu_bar_frame && is_document_kind()) {
    g_menu_bar_frame = this;
    menu = application_menu_bar();
  }
  RECT outer{r.left, r.top, r.right, r.bottom};
  AdjustWindowRectEx(&outer, style, menu ? TRUE : FALSE, ex);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // In an MDI application the captioned, non-popup kinds become MDI children. Their size follows
  // r, but CW_USEDEFAULT leaves the position to the system.
  if (mdi_frame_window() && !(style & WS_POPUP)) {
    mdi_child = true;
    hwnd = CreateMDIWindowA("ZQ_MDICHILD", title.c_str(), style & (WS_MINIMIZE | WS_MAXIMIZE), CW_USEDEFAULT,
                            CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, mdi_client_window(), instance,
                            reinterpret_cast<LPARAM>(this));
  } else {
    // An owned window stays above its owner and is destroyed with it. The owner is the innermost
    // modal window if there is one, then the MDI frame, then the first document frame in the list.
    HWND owner = nullptr;
    if (!modal_stack().empty()) {
      owner = modal_stack().back();
    } else if (mdi_frame_window()) {
      owner = mdi_frame_window();
    } else {
      // The constructor has put this frame at the front of the list, so a new document frame finds
      // itself first, with hwnd still null, and ends up without an owner.
      for (WindowFrame* f : all_frames()) {
        if (f->is_document_kind()) {
          owner = f->hwnd;  // null for this new document window itself
          break;
        }
      }
    }
    hwnd = CreateWindowExA(ex, "ZQWindow", title.c_str(), style, outer.left, outer.top, outer.right - outer.left,
                           outer.bottom - outer.top, owner, menu, instance, nullptr);
  }
  if (!hwnd) return false;
  SetWindowLongA(hwnd, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(this)));
  // Pushed once the window exists; destroy() takes the handle out again by value, so modal windows
  // may close in any order.
  if (is_modal_kind() && !mdi_child) modal_stack().push_back(hwnd);
  return true;
}

void WindowFrame::refresh_rect_from_native() {
  if (hwnd) rect = native_client_rect(this);
}

// Takes over the new position but keeps the stored size, leaving size changes to resized(). With
// stored bounds 100 wide and 50 high and a new top of 20 and left of 30, the bounds become top 20,
// left 30, bottom 70, right 130.
void WindowFrame::moved() {
  if (window) {
    Rect16 b = read_rect(window, window_field::kBounds);
    b = Rect16{rect.top, rect.left, static_cast<int16_t>(rect.top + b.height()), static_cast<int16_t>(rect.left + b.width())};
    write_rect(window, window_field::kBounds, b);
  }
  call_event(window, BuiltinClass::Window, "Moved");
}

// Measures the change against the last bounds and passes it on to the locked controls. Both stored
// rectangles are updated before any control moves, so a resize set off from within this one is
// measured from the new size and shifts nothing twice.
void WindowFrame::resized() {
  if (!window) return;
  Rect16 last = read_rect(window, window_field::kLastBounds);
  int32_t dx = rect.width() - last.width();
  int32_t dy = rect.height() - last.height();
  write_rect(window, window_field::kBounds, rect);
  write_rect(window, window_field::kLastBounds, rect);
  if (dx != 0 || dy != 0) {
    for (Object* c : table_controls(window)) {
      if (!is_control(c)) continue;
      bool ll = read_flag(c, control_field::kLockLeft), lt = read_flag(c, control_field::kLockTop);
      bool lr = read_flag(c, control_field::kLockRight), lb = read_flag(c, control_field::kLockBottom);
      // Without a right or bottom lock a control keeps its place relative to the top left corner,
      // so there is nothing to compute.
      if (!lr && !lb) continue;
      Rect16 r = read_rect(c, control_field::kBounds);
      // When the window grows from 300 to 340, dx is 40. A control from 200 to 280 locked on the
      // right moves to 240 to 320; locked on the left as well, it stretches to 200 to 320.
      if (lr) {
        r.right = static_cast<int16_t>(r.right + dx);
        if (!ll) r.left = static_cast<int16_t>(r.left + dx);
      }
      if (lb) {
        r.bottom = static_cast<int16_t>(r.bottom + dy);
        if (!lt) r.top = static_cast<int16_t>(r.top + dy);
      }
      write_rect(c, control_field::kBounds, r);
      if (Pane* p = pane_of_control(c)) p->set_bounds(r, true);
    }
  }
  call_event(window, BuiltinClass::Window, "Resized");
}

// The Activate handler runs while active is still false; the panes are told after the flag is set.
// They are walked over a copy because a command may change the list of children. Kind 1 does not
// take the focus back.
void WindowFrame::activate() {
  call_event(window, BuiltinClass::Window, "Activate");
  active = true;
  for (Pane* c : std::vector<Pane*>(children())) c->command(kCmdActivated);
  if (kind != 1) give_focus_back();
}

// Tries the remembered pane, provided it is still shown and focusable, then the first focusable
// leaf.
void WindowFrame::give_focus_back() {
  if (remembered_focus && remembered_focus->is_shown() && remembered_focus->can_focus()) {
    set_focused_pane(remembered_focus);
    return;
  }
  // The first pane that can take the focus, in pane order (a control's
  // own pane may hold the focusable one, as buttons do).
  std::vector<Pane*> order;
  for (Pane* c : children()) collect_leaves(c, &order);
  for (Pane* c : order) {
    if (c->can_focus()) {
      give_focus(c);
      return;
    }
  }
  // With no pane to take it, the frame holds the focus itself, so preprocess_message still finds a
  // target and the keys reach the window's KeyDown.
  set_focused_pane(this);
}

// Mirrors activate(): panes are told first and the Deactivate event comes last. The focus is
// cleared just when it lies in this frame, so a pane focused in another window keeps it.
void WindowFrame::deactivate() {
  if (Pane* f = focused_pane(); f && f->frame() == this) set_focused_pane(nullptr);
  active = false;
  for (Pane* c : std::vector<Pane*>(children())) c->command(kCmdDeactivated);
  call_event(window, BuiltinClass::Window, "Deactivate");
}

void WindowFrame::take_focus() {
  if (hwnd && GetFocus() != hwnd) SetFocus(hwnd);
}

void WindowFrame::invalidate() {
  if (hwnd && !closing) InvalidateRect(hwnd, nullptr, TRUE);
}

// Layers from back to front: the backdrop, the panes without a native window, then whatever the
// Paint handler draws. Panes with a native window are skipped here because Windows sends them
// their own paint messages.
void WindowFrame::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
#ifdef _WIN32
  // Makes the y passed to text output the baseline of the text rather than its top, for everything
  // drawn into this context.
  SetTextAlign(dc, TA_BASELINE);
#endif
  draw_backdrop(dc);
  for (Pane* c : children()) {
    if (!c->hwnd && c->is_shown()) c->draw(dc);
  }
  if (has_event_handler(window, BuiltinClass::Window, "Paint")) {
    ObjectHandle g = ObjectHandle::take(make_paint_graphics(this, dc));
    call_event(window, BuiltinClass::Window, "Paint", {abi::word(g.get())});
    // Has to come before EndPaint, after which dc is no longer valid; the handler may have kept a
    // reference to the graphics object.
    end_paint_graphics(g.get());
  }
  EndPaint(hwnd, &ps);
}

void WindowFrame::draw_backdrop(HDC dc) {
  Object* picture = window ? field_read<Object*>(window, window_field::kBackdrop) : nullptr;
  graphics::NativeImage* image = picture ? graphics::image_of(picture) : nullptr;
  if (!image) return;
  SIZE s = image->size();
  RECT whole{0, 0, s.cx, s.cy};
  graphics::draw_picture(picture, dc, whole, whole);
}

// Works in two passes so that the MouseExit of a control being left comes before the MouseEnter of
// the one being entered, whatever their order in the table. A control that was hidden or lost its
// pane under the pointer also gets its MouseExit.
void WindowFrame::pointer_move(int x, int y) {
  ObjectHandle keep = ObjectHandle::adopt(window);
  for (Object* c : table_controls(window)) {
    if (!is_control(c) || !read_flag(c, control_field::kPointerInside)) continue;
    Pane* p = pane_of_control(c);
    if (!p || !p->is_shown() || !read_rect(c, control_field::kBounds).contains(x, y)) {
      write_flag(c, control_field::kPointerInside, false);
      call_event(c, BuiltinClass::RectControl, "MouseExit");
    }
  }
  for (Object* c : table_controls(window)) {
    if (!is_control(c)) continue;
    Pane* p = pane_of_control(c);
    Rect16 r = read_rect(c, control_field::kBounds);
    if (!p || !p->is_shown() || !r.contains(x, y)) continue;
    // The flag is set before the event, so a nested pointer_move from the handler does not send
    // MouseEnter again.
    if (!read_flag(c, control_field::kPointerInside)) {
      write_flag(c, control_field::kPointerInside, true);
      call_event(c, BuiltinClass::RectControl, "MouseEnter");
    }
    // A Canvas gets coordinates relative to its own corner, other controls those of the window.
    // With the pointer at (50, 40), a Canvas at left 30, top 10 receives (20, 30).
    bool canvas = is_a(c, BuiltinClass::Canvas);
    call_event(c, BuiltinClass::RectControl, "MouseMove",
               {coord_word(canvas ? x - r.left : x), coord_word(canvas ? y - r.top : y)});
  }
  call_event(window, BuiltinClass::Window, "MouseMove", {coord_word(x), coord_word(y)});
}

void WindowFrame::pointer_exit() {
  ObjectHandle keep = ObjectHandle::adopt(window);
  for (Object* c : table_controls(window)) {
    if (is_control(c) && read_flag(c, control_field::kPointerInside)) {
      write_flag(c, control_field::kPointerInside, false);
      call_event(c, BuiltinClass::RectControl, "MouseExit");
    }
  }
  call_event(window, BuiltinClass::Window, "MouseExit");
}

bool WindowFrame::handle_click(int x, int y, int mods) {
  // Panes without a native window of their own are hit-tested here, the
  // last one drawn first.
  const auto& kids = children();
  // The index is unsigned, so the test and decrement are combined: the loop ends after index 0
  // without wrapping, and an empty list is not entered.
  for (size_t i = kids.size(); i-- > 0;) {
    Pane* c = kids[i];
    if (!c->hwnd && c->is_shown() && c->rect.contains(x, y) && c->click(x, y, mods)) return true;
  }
  // A MouseDown that returns true makes the frame the capturing pane; from then on track_mouse
  // sends it drags, and the button release ends the capture.
  if (call_event_bool(window, BuiltinClass::Window, "MouseDown", {coord_word(x), coord_word(y)})) {
    if (!closing_frame) set_capturing_pane(this);
  }
  return true;
}

void WindowFrame::drag(int x, int y) { call_event(window, BuiltinClass::Window, "MouseDrag", {coord_word(x), coord_word(y)}); }

void WindowFrame::release(int x, int y) { call_event(window, BuiltinClass::Window, "MouseUp", {coord_word(x), coord_word(y)}); }

// Passes the low eight bits of the code as a one-character string. True means the handler consumed
// the key, which stops Tab, Return and Escape handling in preprocess_message.
bool WindowFrame::key(int code, int mods) {
  StringHandle k = StringHandle::from(std::string(1, static_cast<char>(code)));
  return call_event_bool(window, BuiltinClass::Window, "KeyDown", {abi::word(k.get())});
}

bool WindowFrame::choose_cursor(int x, int y) { return Pane::choose_cursor(x, y); }

// The route that asks first, used for WM_CLOSE. hwnd_gone, close_all_windows and
// close_described_windows call close_operation directly and so skip CancelClose.
bool WindowFrame::request_close() {
  if (closing_frame) return false;
  if (call_event_bool(window, BuiltinClass::Window, "CancelClose")) return false;
  if (closing_frame) return false;
  close_operation();
  return true;
}

// Ends in destroy(), which deletes the frame, so a caller must not touch the frame afterwards
// unless it checks a PaneRef first.
void WindowFrame::close_operation(bool) {
  if (closing_frame) return;
  // Set before any handler runs: a Close handler that closes the window again returns at the top
  // instead of starting a second teardown.
  closing_frame = true;
  ObjectHandle keep = ObjectHandle::adopt(window);
  for (Object* c : table_controls(window)) {
    if (!is_control(c)) continue;
    ObjectHandle hold = ObjectHandle::adopt(c);
    if (Pane* p = pane_of_control(c); p && focused_pane() == p) set_focused_pane(nullptr);
    call_event(c, BuiltinClass::Control, "Close");
  }
  call_event(window, BuiltinClass::Window, "Close");
  while (!children().empty()) children().back()->close();
  if (WindowState* s = window_state(window)) clear_controls(*s);
  destroy();
}

void WindowFrame::hwnd_gone() {
  if (closing_frame) return;  // the close operation is under way
  // Tells destroy() that Windows is already taking the native window down, so it must not call
  // DestroyWindow on it.
  native_gone = true;
  close_operation();
}

// Cuts every link to the frame before deleting it. The destroying flag comes first because
// DestroyWindow below sends messages straight back to frame_window_proc, which then gives them
// default handling and raises no events.
void WindowFrame::destroy() {
  destroying = true;
  closing = true;
  remove_from(described_frames(), this);
  // The Window object may by now point to another frame; that link is left alone.
  if (window && frame_of_window(window) == this) field_write<WindowFrame*>(window, window_field::kFrame, nullptr);
  if (window) detach_window_graphics(field_read<Object*>(window, window_field::kGraphics));
  if (capturing_pane() == this) release_capture();
  if (focused_pane() == this) set_focused_pane(nullptr);
  forget_pane(this);
  if (g_menu_bar_frame == this) {
    // Windows destroys a menu attached to a window along with the window. Detaching it first keeps
    // the application menu bar usable for a later frame.
    if (hwnd && IsWindow(hwnd)) SetMenu(hwnd, nullptr);
    g_menu_bar_frame = nullptr;
  }
  if (g_pointer_window == hwnd) g_pointer_window = nullptr;
  auto& ms = modal_stack();
  ms.erase(std::remove(ms.begin(), ms.end(), hwnd), ms.end());
  if (hwnd && !native_gone && IsWindow(hwnd)) {
    SetWindowLongA(hwnd, 0, 0);
    // An MDI child has to be closed through the client window, which keeps track of its children
    // and activates another one.
    if (mdi_child) SendMessageA(mdi_client_window(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
    else DestroyWindow(hwnd);
  }
  hwnd = nullptr;
  // Empties the variable before giving up its reference, because the unlock may free the object
  // and the variable would then point to freed memory.
  if (instance_variable) {
    Object* held = *instance_variable;
    *instance_variable = nullptr;
    instance_variable = nullptr;
    unlock_object(held);
  }
  remove_from(all_frames(), this);
  // Copied to a local because the member is gone after delete. The frame's own reference is
  // released last, once nothing refers to the frame any more.
  Object* w = window;
  window = nullptr;
  delete this;
  unlock_object(w);
}

// Cases that break go on to the default procedure; those that return have handled the message
// completely.
LRESULT CALLBACK frame_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WindowFrame* f = frame_from_hwnd(hwnd);
  // MDI children need their own default procedure, which handles activation, sizing and menu
  // messages together with the client window.
  auto def = [&]() {
    if (f && f->mdi_child) return DefMDIChildProcA(hwnd, msg, wp, lp);
    return DefWindowProcA(hwnd, msg, wp, lp);
  };
  // While CreateWindowExA runs, hwnd is not stored yet and no frame is found, so messages sent
  // during creation raise no window events.
  if (!f || f->destroying) {
    if (msg == WM_ERASEBKGND) {
      erase_with_button_face(hwnd, reinterpret_cast<HDC>(wp));
      return 1;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  // The window object lives as long as this message's handling, whatever
  // the handlers close.
  ObjectHandle keep = ObjectHandle::adopt(f->window);
  PaneRef alive(f);
  switch (msg) {
    case WM_COMMAND:
      // A nonzero lParam is the handle of the control that sent the command; zero means a menu
      // item, with its id in the low word of wParam.
      if (lp) {
        dispatch_control_notification(msg, wp, lp);
      } else {
        menu_command(LOWORD(wp), false);
      }
      break;
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
      dispatch_control_notification(msg, wp, lp);
      break;
    case WM_MOVE:
      f->refresh_rect_from_native();
      f->moved();
      break;
    case WM_SIZE:
      f->refresh_rect_from_native();
      f->resized();
      break;
    case WM_ACTIVATE:
      // The low word is zero (WA_INACTIVE) when the window loses activation.
      if (LOWORD(wp) != 0) {
        f->activate();
      } else {
        f->deactivate();
      }
      return 0;
    case WM_MDIACTIVATE:
      // Both the child losing activation and the one gaining it receive this message: wParam names
      // the first, lParam the second.
      if (reinterpret_cast<HWND>(lp) == hwnd) f->activate();
      else if (reinterpret_cast<HWND>(wp) == hwnd) f->deactivate();
      break;
    case WM_PAINT:
      f->paint();
      return 0;
    case WM_CLOSE:
      // Returning 0 keeps the default procedure from destroying the window, which matters when
      // CancelClose refuses.
      f->request_close();
      return 0;
    case WM_DESTROY:
      // Destroyed by someone else (an owner taking its owned windows along):
      // the frame closes with it, without asking.
      f->hwnd_gone();
      return 0;
    case WM_ERASEBKGND:
      // A window with HasBackColor shows its BackColor; others the face colour.
      if (f->has_back_color) {
        erase_background(hwnd, reinterpret_cast<HDC>(wp), graphics::colorref_of_color(f->back_color));
      } else {
        erase_with_button_face(hwnd, reinterpret_cast<HDC>(wp));
      }
      return 1;
    case WM_SETCURSOR:
      // Over borders and the title bar the default procedure picks the cursor, such as the sizing
      // arrows. Inside the client area a capturing pane decides first, then the application's
      // MouseCursor, then the panes under the pointer, and the arrow is the fallback.
      if (LOWORD(lp) == HTCLIENT) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        bool set = false;
        Object* app = ui_services().application ? ui_services().application() : nullptr;
        HCURSOR app_cursor =
            app ? mouse_cursor_handle(field_read<Object*>(app, layout::Application::kMouseCursor)) : nullptr;
        if (Pane* c = capturing_pane()) {
          set = c->choose_cursor(pt.x, pt.y);
        } else if (app_cursor) {
          SetCursor(app_cursor);
          set = true;
        } else {
          set = f->choose_cursor(pt.x, pt.y);
        }
        if (!set) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_MOUSEACTIVATE:
      // While a modal window is open, a click on another frame beeps, does not activate it and is
      // swallowed.
      if (!modal_stack().empty() && modal_stack().back() != hwnd) {
        MessageBeep(0);
        return MA_NOACTIVATEANDEAT;
      }
      break;
    case WM_INITMENU:
      // Brings the items' enabled state up to date just before the menu is shown.
      menu_enabling_pass(false);
      break;
    case WM_LBUTTONDOWN: {
      int mods = ((wp & MK_SHIFT) ? kModShift : 0) | ((wp & MK_CONTROL) ? kModControl : 0);
      // The words are read as signed because client coordinates can be negative: 0xFFFB means -5,
      // not 65531.
      f->handle_click(static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp)), mods);
      return 0;
    }
    case WM_LBUTTONUP:
      if (Pane* c = capturing_pane()) {
        // The capture ends before release() runs, so the MouseUp handler may start a new capture
        // or open a window without this one in the way.
        release_capture();
        c->release(static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp)));
      }
      break;
    default: break;
  }
  // A handler may have closed the frame, and def() reads f to choose the procedure, so it must not
  // run once the frame is gone.
  if (!alive.get()) return 0;
  return def();
}

// ---- message-loop side ----

void show_pending_windows() {
  for (WindowFrame* f : std::vector<WindowFrame*>(all_frames())) {
    if (!f->hwnd || f->destroying) continue;
    PaneRef alive(f);
    Rect16 now = native_client_rect(f);
    // Here rect is the wanted client area and the native window follows it. If both agree, the
    // window is not moved.
    if (!(now == f->rect)) {
      bool size_changed = now.width() != f->rect.width() || now.height() != f->rect.height();
      move_native_to(f, f->rect);
      // MoveWindow sends WM_MOVE and WM_SIZE before it returns, so handlers have run and may have
      // closed the frame.
      if (!alive.get()) continue;
      if (size_changed && f->size_pending) {
        f->refresh_rect_from_native();
        f->resized();
      }
      if (!alive.get()) continue;
    }
    if (f->visible_flag && !IsWindowVisible(f->hwnd)) ShowWindow(f->hwnd, SW_SHOW);
  }
}

// Derives drag, enter, move and exit events from the cursor position each time it is called; an
// unchanged position costs just the comparison.
void track_mouse() {
  POINT pt;
  if (!GetCursorPos(&pt)) return;
  if (pt.x == g_last_cursor.x && pt.y == g_last_cursor.y) return;
  g_last_cursor = pt;
  // During a capture the drags go to the capturing pane wherever the pointer is, in client
  // coordinates of its frame, and enter and exit events are suspended.
  if (Pane* c = capturing_pane()) {
    WindowFrame* f = c->frame();
    if (f && f->hwnd) {
      POINT p = pt;
      ScreenToClient(f->hwnd, &p);
      c->drag(p.x, p.y);
    }
    return;
  }
  HWND h = WindowFromPoint(pt);
  // Climb to the window's frame, stopping at the first window that has one
  // (MDI children lie inside two more child windows).
  while (h && !frame_from_hwnd(h) && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) && GetParent(h)) h = GetParent(h);
  if (h != g_pointer_window && g_pointer_window) {
    HWND old = g_pointer_window;
    // Cleared before the handler runs, so a nested call does not send MouseExit a second time.
    g_pointer_window = nullptr;
    if (WindowFrame* of = frame_from_hwnd(old)) of->pointer_exit();
  }
  WindowFrame* f = frame_from_hwnd(h);
  if (!f || f->destroying) return;
  POINT p = pt;
  ScreenToClient(f->hwnd, &p);
  // WindowFromPoint also reports the title bar and borders; this test limits the events to the
  // client area.
  if (p.x >= 0 && p.x < f->rect.width() && p.y >= 0 && p.y < f->rect.height()) {
    PaneRef alive(f);
    if (!g_pointer_window) {
      g_pointer_window = h;
      call_event(f->window, BuiltinClass::Window, "MouseEnter");
    }
    if (alive.get()) f->pointer_move(p.x, p.y);
  }
}

// Returns true when the key is used up. A key is offered to the menus (with Control), the focused
// pane and the window's KeyDown in turn, and then gets its Tab, Return or Escape meaning.
bool preprocess_message(MSG* msg) {
  if (msg->message != WM_KEYDOWN) return false;
  WindowFrame* f = frame_owning(msg->hwnd);
  if (!f || f->destroying) return false;
  int vk = static_cast<int>(msg->wParam);
  int mods = mods_from_keys();
  // Command keys of menu items come first, as accelerators would.
  if ((mods & kModControl) && menu_command_key(vk)) return true;
  PaneRef frame_ref(f);
  ObjectHandle keep = ObjectHandle::adopt(f->window);
  Pane* focused = focused_pane();
  PaneRef focus_ref(focused);
  if (focused && focused->key(translate_key(vk), mods)) return true;
  if (!frame_ref.get()) return true;
  // If the frame itself had the focus, it was already asked through focused->key. If the focused
  // pane has vanished, focus_ref is null and the window still gets its turn.
  if (focus_ref.get() != f && f->key(vk, mods)) return true;
  if (!frame_ref.get() || f->closing_frame) return true;
  if (vk == VK_TAB) {
    if (mods & kModControl) return false;
    std::vector<Pane*> order;
    for (Pane* c : f->children()) collect_leaves(c, &order);
    std::vector<Pane*> focusable;
    for (Pane* p : order) {
      if (p->can_focus()) focusable.push_back(p);
    }
    if (focusable.empty()) return true;
    // The search starts from the current pane's place in the full order and wraps around. With
    // order A, B, C and B not focusable, Tab goes from A to C and from C to A; Shift+Tab from A
    // goes to C.
    Pane* current = focused_pane();
    auto at = std::find(order.begin(), order.end(), current);
    Pane* target = nullptr;
    if (mods & kModShift) {
      if (at != order.end()) {
        // A reverse iterator made from at refers to the element before it, so the search begins
        // with the predecessor and skips the current pane.
        for (auto it = std::make_reverse_iterator(at); it != order.rend(); ++it) {
          if ((*it)->can_focus()) { target = *it; break; }
        }
      }
      if (!target) target = focusable.back();
    } else {
      if (at != order.end()) {
        for (auto it = at + 1; it != order.end(); ++it) {
          if ((*it)->can_focus()) { target = *it; break; }
        }
      }
      if (!target) target = focusable.front();
    }
    // With a single focusable pane the target is the current one; nothing changes, but the key is
    // still consumed.
    if (target && target != current) {
      target->tabbed_into();
      give_focus(target);
    }
    return true;
  }
  if (vk == VK_RETURN) {
    Pane* def = f->default_button();
    if (!def) return false;
    Pane* fp = focused_pane();
    // A focused pane that wants Return is pressed instead of the default button.
    if (fp && fp->wants_return()) fp->press();
    else def->press();
    return true;
  }
  if (vk == VK_ESCAPE) {
    if (Pane* cancel = f->cancel_button()) {
      cancel->press();
      return true;
    }
  }
  return false;
}

// Drags come from track_mouse rather than from mouse messages, so the position has to be polled
// for as long as a pane holds the capture.
bool needs_polling() { return capturing_pane() != nullptr; }

bool window_list_empty() { return described_frames().empty(); }

void close_all_windows() {
  while (!all_frames().empty()) {
    WindowFrame* f = all_frames().front();
    f->close_operation();
    // A frame already closing ignores the call and stays at the front, for instance when this runs
    // from its own Close handler; without the break the loop would spin forever.
    if (!all_frames().empty() && all_frames().front() == f) break;  // should not happen
  }
}

// Asks without closing anything and stops at the first refusal, so frames after that one are not
// asked.
bool some_window_cancels_close() {
  for (WindowFrame* f : std::vector<WindowFrame*>(described_frames())) {
    if (call_event_bool(f->window, BuiltinClass::Window, "CancelClose")) return true;
  }
  return false;
}

void close_described_windows() {
  while (!described_frames().empty()) described_frames().front()->close_operation();
}

// Takes its reference only on success: call end_modal once for each true result, and not after
// false.
bool begin_modal(Object* window) {
  WindowFrame* f = frame_of_window(window);
  if (!f) return false;
  lock_object(window);  // held until end_modal: the dialog may close itself
  f->visible_flag = true;
  if (f->hwnd) ShowWindow(f->hwnd, SW_SHOW);
  return true;
}

// The modal state ends when the frame is destroyed, which clears the Window object's link to it,
// and also when the dialog is merely hidden and visible_flag goes false.
bool modal_still_open(Object* window) {
  WindowFrame* f = frame_of_window(window);
  return f && f->visible_flag;
}

void end_modal(Object* window) { unlock_object(window); }

}  // namespace zq::ui
