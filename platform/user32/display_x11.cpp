// The X11 display: top-level windows as X windows (see display.h).
//
// A captioned window becomes a window-manager-managed X window showing its
// menu bar and client area (the manager draws the caption and the frame);
// any other top-level window (pop-ups, drop-downs) becomes an
// override-redirect X window showing the whole window. Screen coordinates
// are the X root window's, so injected input finds its window by position.
#include "display.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window_surface.h"
#include "window.h"

// After the layer's own headers: Xlib's macros (Bool, Status, None) must not
// reach them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace zq::user::display {
namespace {

using Clock = std::chrono::steady_clock;

// Mirrors one thread's top-level windows to an X server and feeds X input back. serves_this_thread
// settles which thread owns the single Connection; on that thread pump and sleep run pump_now,
// which lets reconcile create, move, map and repaint X windows and then drains the event queue
// through handle. The pushed rectangle links both directions: reconcile sends a move only when the
// window differs from it, and handle uses it to place the pointer and to recognise moves made by
// the window manager. The maps shown and by_xid have to agree, which make_x_window and drop see
// to.
struct Shown {
  ::Window xid = 0;
  bool managed = false;
  bool mapped = false;
  RECT pushed{};              // screen rectangle last given to X (or taken from it)
  std::string title;
  std::vector<uint32_t> last;  // pixels last copied to the server
  int last_w = 0, last_h = 0;
};

// Reached only through connection_for_this_thread, which hands it to the thread recorded here and
// to no other, so the maps have no lock of their own. by_xid is the reverse index of shown, used
// to route events.
struct Connection {
  Display* dpy = nullptr;
  int screen = 0;
  Visual* visual = nullptr;
  int depth = 0;
  bool pixels_ok = false;  // the visual takes our 0x00RRGGBB words as they are
  GC gc = nullptr;
  Atom wm_delete = 0;
  Atom wm_protocols = 0;
  DWORD thread = 0;
  std::map<HWND, Shown> shown;
  std::map<::Window, HWND> by_xid;
  Clock::time_point last_copy{};
  Clock::time_point last_pump{};
};

Connection* g_conn = nullptr;
// Set after the first attempt whatever its outcome, so a server that could not be reached is not
// tried again.
bool g_decided = false;
std::mutex g_decide_lock;

bool wants_display() {
  const char* mode = std::getenv("ZQ_DISPLAY");
  if (mode && std::strcmp(mode, "headless") == 0) return false;
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

Connection* open_connection() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return nullptr;
  auto* c = new Connection;
  c->dpy = dpy;
  c->screen = DefaultScreen(dpy);
  c->visual = DefaultVisual(dpy, c->screen);
  c->depth = DefaultDepth(dpy, c->screen);
  // Pixels go out without conversion, so the visual must use the same masks and byte order: red is
  // 0x00FF0000, stored as the bytes 00 00 FF 00. On any other visual the X windows still appear,
  // but copy_pixels does nothing.
  c->pixels_ok = (c->depth == 24 || c->depth == 32) && c->visual->red_mask == 0xFF0000 &&
                 c->visual->green_mask == 0xFF00 && c->visual->blue_mask == 0xFF &&
                 ImageByteOrder(dpy) == LSBFirst;
  c->gc = DefaultGC(dpy, c->screen);
  c->wm_delete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  c->wm_protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  c->thread = GetCurrentThreadId();
  return c;
}

// WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask keeps
// a window that has only a border from counting as captioned.
bool managed_style(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The part of the window that X shows, in window coordinates.
RECT shown_part(const zq::user::Window& w) {
  if (!managed_style(w.style)) return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
  RECT r = w.client;
  // The menu bar lies directly above the client area, so the part starts one menu height higher: a
  // client top of 42 and a menu of 20 give 22.
  if (w.menu) r.top -= GetSystemMetrics(SM_CYMENU);
  if (r.top < 0) r.top = 0;
  return r;
}

// Moves a part from window to screen coordinates: a window at (100, 50) with a part starting at
// (4, 23) gives (104, 73). The ConfigureNotify case in handle undoes this offset, so the two must
// change together.
RECT screen_rect(const zq::user::Window& w, const RECT& part) {
  return RECT{w.rect.left + part.left, w.rect.top + part.top, w.rect.left + part.right, w.rect.top + part.bottom};
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Expects s.managed to be set already. The window is left unmapped for reconcile to map, and
// pushed starts out as the created rectangle so that no needless move follows.
void make_x_window(Connection& c, HWND hwnd, const zq::user::Window& w, Shown& s, const RECT& at) {
  XSetWindowAttributes a{};
  a.background_pixel = WhitePixel(c.dpy, c.screen);
  // Override-redirect windows bypass the window manager, which would otherwise decorate or
  // reposition a pop-up.
  a.override_redirect = !s.managed;
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                 KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
  // X refuses windows of zero width or height, so an empty part still gets one pixel.
  unsigned width = static_cast<unsigned>(std::max<LONG>(1, at.right - at.left));
  unsigned height = static_cast<unsigned>(std::max<LONG>(1, at.bottom - at.top));
  s.xid = XCreateWindow(c.dpy, RootWindow(c.dpy, c.screen), at.left, at.top, width, height, 0, CopyFromParent,
                        InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &a);
  if (s.managed) {
    // With this protocol the manager's close button sends a ClientMessage that handle can pass on;
    // without it the manager may cut the whole connection.
    XSetWMProtocols(c.dpy, s.xid, &c.wm_delete, 1);
    // Ask the manager to keep the position the program chose.
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PPosition | PSize;
    hints.x = at.left;
    hints.y = at.top;
    hints.width = static_cast<int>(width);
    hints.height = static_cast<int>(height);
    // Equal minimum and maximum sizes tell the manager that a window without a sizing border can't
    // be resized.
    if (!(w.style & WS_THICKFRAME)) {
      hints.flags |= PMinSize | PMaxSize;
      hints.min_width = hints.max_width = static_cast<int>(width);
      hints.min_height = hints.max_height = static_cast<int>(height);
    }
    XSetWMNormalHints(c.dpy, s.xid, &hints);
  }
  s.pushed = at;
  s.mapped = false;
  s.last.clear();
  c.by_xid[s.xid] = hwnd;
}

// Taking the id out of by_xid makes handle ignore events still queued for the destroyed window.
// The Shown entry itself stays; the caller erases or reuses it.
void drop(Connection& c, Shown& s) {
  if (!s.xid) return;
  c.by_xid.erase(s.xid);
  XDestroyWindow(c.dpy, s.xid);
  s.xid = 0;
}

// Copies the rows of the shown part that changed since the last copy.
void copy_pixels(Connection& c, zq::user::Window& w, Shown& s, const RECT& part) {
  if (!c.pixels_ok || !s.mapped) return;
  zq::platform::SurfaceView view;
  if (!zq::platform::window_surface_view(w.hwnd, false, &view) || !view.pixels) return;
  // Clips the part to the surface: a part from 4 to 204 on a surface 150 wide leaves 146 columns.
  int pw = std::min<int>(part.right, view.width) - part.left;
  int ph = std::min<int>(part.bottom, view.height) - part.top;
  if (pw <= 0 || ph <= 0) return;
  if (s.last_w != pw || s.last_h != ph) {
    s.last.assign(static_cast<size_t>(pw) * ph, 0xFFFFFFFFu);  // no pixel has this value: copy all
    s.last_w = pw;
    s.last_h = ph;
  }
  std::vector<uint32_t> band;
  int y = 0;
  while (y < ph) {
    // The surface has stride pixels per row and may be wider than the part, while last is packed
    // at exactly pw per row, so the two offsets are computed differently.
    const uint32_t* row = view.pixels + static_cast<size_t>(part.top + y) * view.stride + part.left;
    uint32_t* seen = s.last.data() + static_cast<size_t>(y) * pw;
    if (std::memcmp(row, seen, pw * 4u) == 0) {
      ++y;
      continue;
    }
    // Neighbouring changed rows are gathered into one image. If rows 3 to 5 differ, a single
    // three-row image is put at y 3 and the scan goes on from row 6. Each row is also stored in
    // last, ready for the next comparison.
    int y0 = y;
    band.clear();
    while (y < ph) {
      row = view.pixels + static_cast<size_t>(part.top + y) * view.stride + part.left;
      seen = s.last.data() + static_cast<size_t>(y) * pw;
      if (std::memcmp(row, seen, pw * 4u) == 0) break;
      std::memcpy(seen, row, pw * 4u);
      band.insert(band.end(), row, row + pw);
      ++y;
    }
    XImage* img = XCreateImage(c.dpy, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0,
                               reinterpret_cast<char*>(band.data()), static_cast<unsigned>(pw),
                               static_cast<unsigned>(y - y0), 32, pw * 4);
    if (!img) return;
    XPutImage(c.dpy, s.xid, c.gc, img, 0, 0, 0, y0, static_cast<unsigned>(pw), static_cast<unsigned>(y - y0));
    img->data = nullptr;  // the band is ours
    XDestroyImage(img);
  }
}

// Makes the X windows match the thread's visible top-level windows.
void reconcile(Connection& c, bool copy) {
  std::vector<WindowPtr> tops;
  {
    // Gathers the windows under user_lock and lets go of it before any X call, so that a slow
    // server doesn't hold up other threads.
    std::lock_guard<std::recursive_mutex> g(user_lock());
    for (HWND h : top_level_list())
      if (WindowPtr w = find_window(h); w && w->thread == c.thread) tops.push_back(w);
  }
  // Walks shown rather than tops, since a destroyed window may no longer be in the top-level list.
  // erase returns the next iterator, which keeps the walk valid.
  for (auto it = c.shown.begin(); it != c.shown.end();) {
    WindowPtr w = find_window(it->first);
    if (!w || w->life == Life::gone) {
      drop(c, it->second);
      it = c.shown.erase(it);
    } else {
      ++it;
    }
  }
  for (const WindowPtr& w : tops) {
    bool visible = (w->style & WS_VISIBLE) && w->life == Life::alive;
    auto found = c.shown.find(w->hwnd);
    // A hidden window is only unmapped. Its X window stays and is reused when the window is shown
    // again.
    if (!visible) {
      if (found != c.shown.end() && found->second.mapped) {
        XUnmapWindow(c.dpy, found->second.xid);
        found->second.mapped = false;
      }
      continue;
    }
    RECT part, at;
    std::string title;
    bool managed;
    {
      // Geometry, title and style are read together under the lock, so the steps below work from
      // one consistent picture of the window.
      std::lock_guard<std::recursive_mutex> g(user_lock());
      part = shown_part(*w);
      at = screen_rect(*w, part);
      title = w->text;
      managed = managed_style(w->style);
    }
    Shown& s = c.shown[w->hwnd];
    // Override-redirect, close protocol and size hints are set at creation, so gaining or losing
    // the caption means building a new X window.
    if (s.xid && s.managed != managed) drop(c, s);
    if (!s.xid) {
      s.managed = managed;
      make_x_window(c, w->hwnd, *w, s, at);
      s.title.clear();
    }
    if (s.title != title || s.title.empty()) {
      XStoreName(c.dpy, s.xid, title.c_str());
      s.title = title.empty() ? std::string(" ") : title;
    }
    // True when the program moved or resized the window. A move by the manager has already been
    // stored in pushed by handle and is not sent back.
    if (!same(s.pushed, at)) {
      XMoveResizeWindow(c.dpy, s.xid, at.left, at.top, static_cast<unsigned>(std::max<LONG>(1, at.right - at.left)),
                        static_cast<unsigned>(std::max<LONG>(1, at.bottom - at.top)));
      s.pushed = at;
    }
    // A newly mapped X window holds none of our pixels. Setting last_w to 0 can't match a real
    // width, so the next copy_pixels sends every row.
    if (!s.mapped) {
      XMapRaised(c.dpy, s.xid);
      s.mapped = true;
      s.last.clear();
      s.last_w = 0;
    }
    if (copy) copy_pixels(c, *w, s, part);
  }
  XFlush(c.dpy);
}

// Turns a keysym into a virtual key, or 0 for a key that handle then drops. Virtual keys name
// keys, not characters, so both cases of a letter and both symbols on a key give one code: XK_c is
// 'a' + 2 and becomes 'A' + 2, 'C'.
UINT vk_of(KeySym k) {
  if (k >= XK_a && k <= XK_z) return static_cast<UINT>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<UINT>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<UINT>('0' + (k - XK_0));
  if (k >= XK_F1 && k <= XK_F12) return static_cast<UINT>(VK_F1 + (k - XK_F1));
  if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (k - XK_KP_0));
  switch (k) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return VK_MENU;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Pause: return VK_PAUSE;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_End: return VK_END;
    case XK_Home: return VK_HOME;
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_semicolon: case XK_colon: return VK_OEM_1;
    case XK_equal: case XK_plus: return VK_OEM_PLUS;
    case XK_comma: case XK_less: return VK_OEM_COMMA;
    case XK_minus: case XK_underscore: return VK_OEM_MINUS;
    case XK_period: case XK_greater: return VK_OEM_PERIOD;
    case XK_slash: case XK_question: return VK_OEM_2;
    case XK_grave: case XK_asciitilde: return VK_OEM_3;
    case XK_bracketleft: case XK_braceleft: return VK_OEM_4;
    case XK_backslash: case XK_bar: return VK_OEM_5;
    case XK_bracketright: case XK_braceright: return VK_OEM_6;
    case XK_apostrophe: case XK_quotedbl: return VK_OEM_7;
    default: return 0;
  }
}

// Where an X pointer position is on the screen of the window tree.
POINT screen_point(const Shown& s, int x, int y) { return POINT{s.pushed.left + x, s.pushed.top + y}; }

// The position is set absolutely first; the zero-offset move then reports motion at that place.
void move_pointer(POINT p) {
  SetCursorPos(p.x, p.y);
  mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
}

void handle(Connection& c, XEvent& e) {
  // Events can arrive for an X window that has since been dropped; they find no entry and are
  // ignored.
  auto found = c.by_xid.find(e.xany.window);
  if (found == c.by_xid.end()) return;
  HWND hwnd = found->second;
  auto sit = c.shown.find(hwnd);
  if (sit == c.shown.end()) return;
  Shown& s = sit->second;
  switch (e.type) {
    case Expose:
      // count says how many Expose events are still to follow, so only the last of a series resets
      // the copy. The pixels themselves go out in a later reconcile that has copy set.
      if (e.xexpose.count == 0) {
        s.last.clear();  // copy everything again
        s.last_w = 0;
      }
      break;
    case ButtonPress:
    case ButtonRelease: {
      DWORD flags = 0;
      bool press = e.type == ButtonPress;
      switch (e.xbutton.button) {
        case Button1: flags = press ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP; break;
        case Button2: flags = press ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP; break;
        case Button3: flags = press ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP; break;
        default: return;  // wheel clicks: not handled yet
      }
      // The pointer is moved before the button event, so the click lands where it happened even if
      // no motion event came first.
      move_pointer(screen_point(s, e.xbutton.x, e.xbutton.y));
      mouse_event(flags, 0, 0, 0, 0);
      break;
    }
    case MotionNotify:
      move_pointer(screen_point(s, e.xmotion.x, e.xmotion.y));
      break;
    case KeyPress:
    case KeyRelease: {
      // Index 0 asks for the unshifted symbol. Shift arrives as a key event of its own, so
      // applying it here as well would count it twice.
      KeySym sym = XLookupKeysym(&e.xkey, 0);
      if (UINT vk = vk_of(sym)) keybd_event(static_cast<BYTE>(vk), 0, e.type == KeyRelease ? KEYEVENTF_KEYUP : 0, 0);
      break;
    }
    case ConfigureNotify: {
      // Where the manager really put the window, in root coordinates.
      int rx = 0, ry = 0;
      ::Window child;
      // A manager usually puts the window inside a frame of its own, which makes the event's x and
      // y relative to that frame. Translating the window's origin gives root coordinates.
      XTranslateCoordinates(c.dpy, s.xid, RootWindow(c.dpy, c.screen), 0, 0, &rx, &ry, &child);
      RECT at{rx, ry, rx + e.xconfigure.width, ry + e.xconfigure.height};
      // Equal rectangles mean the event merely echoes a move that reconcile sent.
      if (same(at, s.pushed)) break;
      WindowPtr w = find_window(hwnd);
      if (!w) break;
      RECT part, rect;
      {
        std::lock_guard<std::recursive_mutex> g(user_lock());
        part = shown_part(*w);
        rect = w->rect;
      }
      // Stored before SetWindowPos, so the next reconcile finds the window already in place and
      // doesn't push the manager's move back at it.
      s.pushed = at;
      // The frame keeps its thickness, so the outer size changes by as much as the shown part: if
      // X grows the part from 400 to 420, dw is 20 and an outer width of 408 becomes 428.
      int dw = (at.right - at.left) - (part.right - part.left);
      int dh = (at.bottom - at.top) - (part.bottom - part.top);
      SetWindowPos(hwnd, nullptr, at.left - part.left, at.top - part.top, rect.right - rect.left + dw,
                   rect.bottom - rect.top + dh, SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case ClientMessage:
      // Posted rather than sent, so the program handles the close in its own message loop, as it
      // would for its caption button.
      if (e.xclient.message_type == c.wm_protocols && static_cast<Atom>(e.xclient.data.l[0]) == c.wm_delete)
        PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    default:
      break;
  }
}

// Gives null to every thread but the owner, and to all threads when no display is asked for or
// opening it failed.
Connection* connection_for_this_thread() {
  if (!g_decided) {
    std::lock_guard<std::mutex> g(g_decide_lock);
    if (!g_decided) {
      g_conn = wants_display() ? open_connection() : nullptr;
      g_decided = true;
    }
  }
  return g_conn && g_conn->thread == GetCurrentThreadId() ? g_conn : nullptr;
}

}  // namespace

bool wanted() { return wants_display(); }

bool serves_this_thread() {
  // The connection is opened by the first thread that asks while it has a
  // visible top-level window, so worker threads never claim it.
  if (!g_decided) {
    bool has_window = false;
    {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      DWORD me = GetCurrentThreadId();
      for (HWND h : top_level_list())
        if (WindowPtr w = find_window(h); w && w->thread == me && (w->style & WS_VISIBLE)) has_window = true;
    }
    // Returns without setting g_decided, so a thread that shows a window later can still open the
    // connection.
    if (!has_window) return false;
  }
  return connection_for_this_thread() != nullptr;
}

// Reconciling comes first so that pushed is up to date when pointer events are turned into screen
// positions.
static void pump_now(Connection* c) {
  auto t = Clock::now();
  c->last_pump = t;
  // Window changes are followed on every pass, but pixels at most once in 30 ms. A skipped copy
  // loses nothing, because last still holds the old rows and the difference shows up next time.
  bool copy = t - c->last_copy >= std::chrono::milliseconds(30);
  if (copy) c->last_copy = t;
  reconcile(*c, copy);
  while (XPending(c->dpy)) {
    XEvent e;
    XNextEvent(c->dpy, &e);
    handle(*c, e);
  }
}

// While nothing is decided yet, this opens the connection for the calling thread without looking
// for a visible window. Callers therefore need to ask serves_this_thread first.
void pump() {
  // Polling loops call this on every turn; a few milliseconds between looks
  // at the server are plenty and keep those turns cheap.
  Connection* c = connection_for_this_thread();
  if (c && Clock::now() - c->last_pump >= std::chrono::milliseconds(5)) pump_now(c);
}

// Pumps before asking ready, so input that has just arrived from X can end the wait. A wait of 0
// still pumps once. Without a connection on this thread it returns at once without sleeping.
void sleep(DWORD wait_ms, const std::function<bool()>& ready) {
  Connection* c = connection_for_this_thread();
  if (!c) return;
  const auto start = Clock::now();
  for (;;) {
    pump_now(c);
    if (ready()) return;
    int slice = 30;  // the pixel copy rate, and how late a wake from another thread may be seen
    if (wait_ms != INFINITE) {
      auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      if (spent >= wait_ms) return;
      // Shortens the last slice to the time left: with 50 ms asked for and 40 spent, poll waits
      // 10.
      slice = static_cast<int>(std::min<long long>(slice, wait_ms - spent));
    }
    pollfd p{ConnectionNumber(c->dpy), POLLIN, 0};
    poll(&p, 1, slice);
  }
}

}  // namespace zq::user::display
