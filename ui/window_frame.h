// Window frames: the runtime object behind every window built from a
// description. It owns the native "ZQWindow" (or MDI child) window, turns
// its messages into the window's events and is the root of its pane tree.
//
// Invariants:
// - A frame holds one reference to its Window object, and the Window object
//   points back at the frame (field kFrame) exactly while the frame lives.
// - The list of all frames and the list of description frames are newest
//   first; a frame is in both from its creation until it is destroyed.
// - The close operation runs once: a frame that is closing ignores further
//   close requests, including those its own Close handlers make. It closes
//   the panes (clearing each control's pane) before the controls are
//   released, and empties the control table, so a Window object that
//   outlives its frame holds no released controls.
// - A native window destroyed by anyone but its frame (an owner taking its
//   owned windows along) closes its frame without CancelClose.
// - The frame's last bounds equal its bounds from creation on, so the first
//   resize moves locked controls by the real change only.
// - Everything runs on the first thread.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "object/object.h"
#include "platform/win32.h"
#include "ui/pane.h"

namespace zq::ui {

class WindowFrame : public Pane {
 public:
  WindowFrame(Object* window, int32_t kind);  // locks window
  ~WindowFrame() override;

  Object* window;  // one reference, until destroyed
  int32_t kind;
  bool active = false, grow = false, size_pending = false, has_back_color = false;
  int32_t back_color = 0xFFFFFF;
  bool visible_flag = true;
  bool mdi_child = false;
  bool closing_frame = false;
  bool destroying = false;
  bool native_gone = false;
  // Set during the pane pass of the window's instantiation: work that
  // looks at every pane is done once afterwards instead of per pane.
  bool building = false;
  std::vector<std::pair<std::string, int32_t>> attributes;
  std::string title;
  Pane* remembered_focus = nullptr;
  Object** instance_variable = nullptr;

  // Creates the native window for rect r (client, screen coordinates).
  bool create_native_window(const std::string& title, Rect16 r, bool close_box, bool grow_icon, bool zoom_icon);
  bool is_modal_kind() const { return kind == 2 || kind == 3 || kind == 4 || kind == 5; }
  bool is_document_kind() const { return kind == 0 || kind == 8; }

  // Asks CancelClose, then closes; false when refused.
  bool request_close();
  // Close handlers, controls released, panes closed, frame destroyed.
  void close_operation(bool ask_controls = true);

  void refresh_rect_from_native();
  void moved();
  void resized();
  void activate();
  void deactivate();
  void paint();
  // The window's Backdrop image at (0, 0) at its own size, if it has one.
  void draw_backdrop(HDC dc);
  void pointer_move(int x, int y);
  void pointer_exit();
  bool handle_click(int x, int y, int mods);
  void give_focus_back();
  // WM_DESTROY that the frame did not start.
  void hwnd_gone();

  bool can_focus() override { return true; }
  void take_focus() override;
  bool key(int code, int mods) override;
  void drag(int x, int y) override;
  void release(int x, int y) override;
  void invalidate() override;
  bool choose_cursor(int x, int y) override;
  void enable_menu_items() override {}

 private:
  void destroy();
};

// Runtime-wide window state.
std::vector<WindowFrame*>& all_frames();
std::vector<WindowFrame*>& described_frames();
std::vector<HWND>& modal_stack();
WindowFrame* frame_from_hwnd(HWND hwnd);
WindowFrame* menu_bar_frame();
HWND mdi_frame_window();
HWND mdi_client_window();
// The front window: the active MDI child, else the active top-level frame,
// else the newest description frame.
WindowFrame* front_frame();

LRESULT CALLBACK frame_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Message-loop hooks.
void show_pending_windows();
void track_mouse();
bool preprocess_message(MSG* msg);
bool needs_polling();
bool window_list_empty();
void close_all_windows();
bool some_window_cancels_close();
void close_described_windows();
bool begin_modal(Object* window);
bool modal_still_open(Object* window);
void end_modal(Object* window);
void open_mdi_frame(const char* caption);


}  // namespace zq::ui
