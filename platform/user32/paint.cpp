// Update regions, WM_PAINT, window surfaces and device contexts.
//
// Invariants: see platform/winuser_paint.h and window_surface.h. A window
// needs painting while it is visible and has an update region; the queue
// makes WM_PAINT for it, parents before children, when nothing else waits.
// The update region is kept exactly (a pixman region beside the window,
// client coordinates); Window::update is its bounding box and has_update
// says it is not empty. GDI is called only without user_lock held.
#include <pixman.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/window_surface.h"
#include "platform/wingdi.h"
#include "queue.h"
#include "window.h"

// GDI makes device contexts on a surface view; until it is linked in,
// windows paint with a null DC.
namespace zq::platform {
// Tracks what each window still has to repaint and hands out device contexts for doing it.
// Invalidating adds to a window's region and its children's, window_needing_paint finds the next
// window with something left, and BeginPaint takes the region, empties it and clips the DC to it.
// A top-level window holds the pixels for itself and all its descendants; window_surface_view
// works out where in them a window lies and how far it may draw. Each change to a region must be
// followed by sync_update, because other code reads the bounding box and flag kept in Window.
__attribute__((weak)) HDC surface_dc_create(HWND hwnd, const SurfaceView& view);
__attribute__((weak)) void surface_dc_release(HDC dc);
}  // namespace zq::platform

namespace zq::user {
namespace {

bool empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Rectangles that do not meet give an inverted result: 0..10 and 20..30 give left 20, right 10.
// Callers test it with empty().
RECT intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

RECT unite(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A window's exact update region. Entries are keyed by handle and hold
// their window weakly, so a handle that comes back for a new window never
// inherits an old region (user_lock held for all of these).
class UpdateRegion {
 public:
  UpdateRegion() { pixman_region32_init(&r_); }
  // A pixman region can own heap storage, so a copied struct would free it twice.
  UpdateRegion(const UpdateRegion&) = delete;
  UpdateRegion& operator=(const UpdateRegion&) = delete;
  ~UpdateRegion() { pixman_region32_fini(&r_); }
  pixman_region32_t* get() { return &r_; }

 private:
  pixman_region32_t r_;
};

struct UpdateEntry {
  std::weak_ptr<Window> owner;
  std::unique_ptr<UpdateRegion> region;
};

std::map<HWND, UpdateEntry>& update_entries() {
  static auto* m = new std::map<HWND, UpdateEntry>;
  return *m;
}

pixman_region32_t* update_region(Window& w) {
  UpdateEntry& e = update_entries()[w.hwnd];
  WindowPtr owner = e.owner.lock();
  // The weak pointer locks to null once the old window is gone, so a reused handle starts with an
  // empty region.
  if (!e.region || owner.get() != &w) {
    e.owner = find_window(w.hwnd);
    e.region = std::make_unique<UpdateRegion>();
  }
  return e.region->get();
}

// Makes Window::update and has_update follow the region.
void sync_update(Window& w) {
  pixman_region32_t* r = update_region(w);
  w.has_update = pixman_region32_not_empty(r);
  const pixman_box32_t* b = pixman_region32_extents(r);
  w.update = w.has_update ? RECT{b->x1, b->y1, b->x2, b->y2} : RECT{0, 0, 0, 0};
  // With nothing left to paint, a pending erase is dropped so that it does not carry over to a
  // later invalidation that asked for none.
  if (!w.has_update) w.erase_pending = false;
}

std::vector<RECT> update_rects(Window& w) {
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(update_region(w), &n);
  std::vector<RECT> out;
  for (int i = 0; i < n; ++i) out.push_back(RECT{b[i].x1, b[i].y1, b[i].x2, b[i].y2});
  return out;
}

// A null r validates the whole window.
void validate(Window& w, const RECT* r) {
  pixman_region32_t* u = update_region(w);
  if (!r) {
    pixman_region32_clear(u);
  } else if (!empty(*r)) {
    pixman_region32_t cut;
    pixman_region32_init_rect(&cut, r->left, r->top, static_cast<unsigned>(r->right - r->left),
                              static_cast<unsigned>(r->bottom - r->top));
    pixman_region32_subtract(u, u, &cut);
    pixman_region32_fini(&cut);
  }
  sync_update(w);
}

// Adds r (client coordinates) to hwnd's update region and, unless it clips
// its children, to theirs (user_lock held).
void invalidate(Window& w, RECT r, bool erase) {
  RECT client{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
  // Clips to the client area, so update regions never reach outside it. This also ends the
  // recursion for children that r does not touch.
  r = intersect(r, client);
  if (empty(r)) return;
  pixman_region32_t* u = update_region(w);
  pixman_region32_union_rect(u, u, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                             static_cast<unsigned>(r.bottom - r.top));
  sync_update(w);
  w.erase_pending |= erase;
  if (w.style & WS_CLIPCHILDREN) return;
  for (HWND c : w.children) {
    WindowPtr cw = find_window(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    // Moves r from this window's client coordinates to the child's. With the child at 50 and its
    // client area 2 further in, 60 becomes 8. Values outside the child are fine, as the call clips
    // them.
    RECT in_child{r.left - cw->rect.left - cw->client.left, r.top - cw->rect.top - cw->client.top,
                  r.right - cw->rect.left - cw->client.left, r.bottom - cw->rect.top - cw->client.top};
    invalidate(*cw, in_child, erase);
  }
}

// The rectangles of a GDI region (read without user_lock).
std::vector<RECT> region_rects(HRGN region) {
  std::vector<RECT> out;
  // The first call only asks for the size; the second fills the buffer with a header followed by
  // nCount rectangles.
  DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return out;
  std::vector<uint8_t> data(size);
  RGNDATA* rd = reinterpret_cast<RGNDATA*>(data.data());
  if (!GetRegionData(region, size, rd)) return out;
  const RECT* r = reinterpret_cast<const RECT*>(rd->Buffer);
  out.assign(r, r + rd->rdh.nCount);
  return out;
}

HWND first_needing_paint(HWND hwnd, HWND filter, bool inside) {
  WindowPtr w = find_window(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  // Becomes true at the filter window and stays true for everything below it, so a filter also
  // admits its descendants. A hidden window has already ended the search for its whole subtree.
  inside = inside || !filter || filter == hwnd;
  if (inside && w->has_update) return hwnd;
  // Children are taken from the back of the list, the same order UpdateWindow uses.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (HWND h = first_needing_paint(*it, filter, inside)) return h;
  return nullptr;
}

}  // namespace

HWND window_needing_paint(DWORD thread, HWND filter) {
  std::lock_guard<std::recursive_mutex> g(user_lock());
  for (HWND t : top_level_list()) {
    WindowPtr w = find_window(t);
    if (!w || w->thread != thread) continue;
    if (HWND h = first_needing_paint(t, filter == reinterpret_cast<HWND>(-1) ? t : filter, false)) return h;
  }
  return nullptr;
}

}  // namespace zq::user

namespace zq::platform {

bool window_surface_view(HWND hwnd, bool client, SurfaceView* view) {
  using namespace zq::user;
  WindowPtr w = find_window(hwnd);
  if (!w || !view) return false;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  WindowPtr top = w;
  while (!is_top_level(*top) && top->parent) {
    WindowPtr p = find_window(top->parent);
    if (!p) return false;
    top = p;
  }
  int width = top->rect.right - top->rect.left, height = top->rect.bottom - top->rect.top;
  // A size change replaces the pixels with zeros and may move them, so a view's pixel pointer
  // holds only until the next resize.
  if (top->surface_width != width || top->surface_height != height) {
    // A negative size is raised to 0 before the cast, which would otherwise ask for an enormous
    // buffer.
    top->pixels.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
    top->surface_width = width;
    top->surface_height = height;
  }
  POINT top_origin = window_origin(*top);
  POINT o = client ? client_origin(*w) : window_origin(*w);
  view->pixels = top->pixels.data();
  view->width = width;
  view->height = height;
  // The stride is counted in pixels, not bytes.
  view->stride = width;
  // Origins are relative to the surface: a client area at screen x 130 in a top-level window at
  // 100 starts at 30.
  view->origin_x = o.x - top_origin.x;
  view->origin_y = o.y - top_origin.y;
  int vw = client ? w->client.right - w->client.left : w->rect.right - w->rect.left;
  int vh = client ? w->client.bottom - w->client.top : w->rect.bottom - w->rect.top;
  RECT clip{view->origin_x, view->origin_y, view->origin_x + vw, view->origin_y + vh};
  // Clipped to every ancestor's client area.
  for (WindowPtr a = w; !is_top_level(*a) && a->parent;) {
    WindowPtr p = find_window(a->parent);
    if (!p) break;
    POINT po = client_origin(*p);
    RECT pc{po.x - top_origin.x, po.y - top_origin.y, po.x - top_origin.x + (p->client.right - p->client.left),
            po.y - top_origin.y + (p->client.bottom - p->client.top)};
    clip = intersect(clip, pc);
    a = p;
  }
  view->clip = intersect(clip, RECT{0, 0, width, height});
  // An inverted clip is turned into a plain empty one for the code that receives the view.
  if (empty(view->clip)) view->clip = RECT{0, 0, 0, 0};
  return true;
}

}  // namespace zq::platform

using namespace zq::user;

extern "C" {

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    std::vector<HWND> tops;
    {
      std::lock_guard<std::recursive_mutex> g(user_lock());
      // The list is copied so that the calls below run without the lock and do not walk a list
      // that may change.
      tops = top_level_list();
    }
    for (HWND t : tops) InvalidateRect(t, nullptr, erase);
    return TRUE;
  }
  WindowPtr w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A hidden window records nothing, yet the call succeeds.
  if (!IsWindowVisible(hwnd)) return TRUE;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    invalidate(*w, rect ? *rect : RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top},
               erase);
  }
  // The owning thread is woken only after the region is updated and the lock released, so it finds
  // the new work when it looks.
  wake_queue(w->thread);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
  WindowPtr w = find_window(hwnd);
  if (!w) return FALSE;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  validate(*w, rect);
  return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  if (!region) return InvalidateRect(hwnd, nullptr, erase);
  if (!find_window(hwnd)) return FALSE;
  for (const RECT& r : region_rects(region)) InvalidateRect(hwnd, &r, erase);
  return TRUE;
}

BOOL WINAPI ValidateRgn(HWND hwnd, HRGN region) {
  if (!region) return ValidateRect(hwnd, nullptr);
  WindowPtr w = find_window(hwnd);
  if (!w) return FALSE;
  // The GDI region is read before the lock is taken; only the subtraction needs the lock.
  std::vector<RECT> rects = region_rects(region);
  std::lock_guard<std::recursive_mutex> g(user_lock());
  for (const RECT& r : rects) validate(*w, &r);
  return TRUE;
}

int WINAPI GetUpdateRgn(HWND hwnd, HRGN region, BOOL) {
  WindowPtr w = find_window(hwnd);
  if (!w) return ERROR;
  std::vector<RECT> rects;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    // Copied under the lock, so the GDI calls that build the result can run without it.
    rects = update_rects(*w);
  }
  if (SetRectRgn(region, 0, 0, 0, 0) == FALSE) return ERROR;
  for (const RECT& r : rects) {
    HRGN part = CreateRectRgnIndirect(&r);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  RECT box;
  return GetRgnBox(region, &box);
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  WindowPtr w = find_window(hwnd);
  if (!w) return FALSE;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (rect) *rect = w->has_update ? w->update : RECT{0, 0, 0, 0};
  return w->has_update;
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  if (flags & RDW_INVALIDATE) {
    if (region) InvalidateRgn(hwnd, region, (flags & RDW_ERASE) != 0);
    else InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
  }
  if (flags & RDW_VALIDATE) {
    if (region) ValidateRgn(hwnd, region);
    else ValidateRect(hwnd, rect);
  }
  // Comes last, so the immediate paint sees the region as the other flags left it.
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) return FALSE;
  // Sent directly to the window procedure rather than left for the queue, so the painting is done
  // before this returns.
  if (w->has_update && IsWindowVisible(hwnd)) SendMessageA(hwnd, WM_PAINT, 0, 0);
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    // Copied after WM_PAINT was handled, because handlers may add or destroy children. One that
    // has gone by its turn fails the lookup and is skipped.
    kids = w->children;
  }
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) UpdateWindow(*it);
  return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
  zq::platform::SurfaceView view;
  if (!hwnd) hwnd = GetDesktopWindow();
  if (!zq::platform::window_surface_view(hwnd, true, &view)) return nullptr;
  // The weak function's address is null when nothing defines it, so it is tested before the call.
  return zq::platform::surface_dc_create ? zq::platform::surface_dc_create(hwnd, view) : nullptr;
}

HDC WINAPI GetWindowDC(HWND hwnd) {
  zq::platform::SurfaceView view;
  if (!zq::platform::window_surface_view(hwnd, false, &view)) return nullptr;
  return zq::platform::surface_dc_create ? zq::platform::surface_dc_create(hwnd, view) : nullptr;
}

int WINAPI ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  if (zq::platform::surface_dc_release) zq::platform::surface_dc_release(dc);
  return 1;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  WindowPtr w = find_window(hwnd);
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  bool erase, frame;
  std::vector<RECT> rects;
  {
    std::lock_guard<std::recursive_mutex> g(user_lock());
    ps->rcPaint = w->has_update ? w->update : RECT{0, 0, 0, 0};
    rects = update_rects(*w);
    erase = w->erase_pending;
    frame = w->nc_pending;
    // Emptied before any message is sent, so what the handlers invalidate counts as new work. It
    // must follow the reads above, because validating clears the erase flag and the region.
    validate(*w, nullptr);
    w->nc_pending = false;
  }
  if (frame) SendMessageA(hwnd, WM_NCPAINT, 1, 0);
  ps->hdc = GetDC(hwnd);
  if (ps->hdc) {  // the paint DC draws only on what needs painting
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
      HRGN part = CreateRectRgnIndirect(&r);
      CombineRgn(clip, clip, part, RGN_OR);
      DeleteObject(part);
    }
    // The DC keeps its own copy of the clip region, so ours can be deleted right after.
    SelectClipRgn(ps->hdc, clip);
    DeleteObject(clip);
  }
  ps->fErase = FALSE;
  // fErase is true when the window did not handle WM_ERASEBKGND, which tells the caller to draw
  // the background itself.
  if (erase) ps->fErase = !SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0);
  return ps->hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  // Only the DC is left to release; BeginPaint has already cleared the update region.
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  return TRUE;
}

}  // extern "C"
