// Clipping: a DC's clip region, kept in device coordinates and shared
// copy-on-write between saved states (a state's clip is never changed in
// place, only replaced).
#include "gdi_internal.h"

using namespace zq::gdi;

namespace {

// The area the DC could draw on without a clip region, in device
// coordinates.
Rgn device_area(DC& d) {
  // Bounds come in the target's own coordinates, so they are shifted back by the origin: bounds
  // 100..300 with origin_x 100 become 0..200. A target without bits, as when the DC's window has
  // gone, gives an empty region, and the callers then find nothing visible.
  Target t = dc_target(d);
  if (!t.bits) return Rgn();
  Rgn r(t.bounds);
  r.offset(-t.origin_x, -t.origin_y);
  return r;
}

// Puts a new object in the state instead of writing to the old one, because states pushed by
// SaveDC may still share it. The kind is read first, since r is moved from on the next line.
int set_clip(DC& d, Rgn r) {
  int kind = r.kind();
  d.state.clip = std::make_shared<const Rgn>(std::move(r));
  Rgn visible(*d.state.clip);
  visible.intersect(device_area(d));
  return kind == NULLREGION ? NULLREGION : visible.kind() == NULLREGION ? NULLREGION : visible.kind();
}

// Having no clip means the whole device area is visible. The area is asked for afresh, so the
// answer follows the window's current surface.
int visible_kind(DC& d) {
  Rgn v = device_area(d);
  if (d.state.clip) v.intersect(*d.state.clip);
  return v.kind();
}

// rect in logical coordinates as a device rectangle.
RECT device_rect(const DcState& s, int left, int top, int right, int bottom) {
  // Both corners are mapped before ordering, because a mode with y up swaps top and bottom: in
  // MM_LOMETRIC, logical 0 and 254 become device 0 and -96.
  POINT a = to_device(s, left, top), b = to_device(s, right, bottom);
  return normalized(a.x, a.y, b.x, b.y);
}

}  // namespace

extern "C" {

// The region is taken as device coordinates, with no mapping applied. A null region is accepted
// with RGN_COPY alone, where it removes the clip.
int WINAPI ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return ERROR;
  if (!region) {
    if (mode != RGN_COPY) return ERROR;
    d->state.clip.reset();
    return visible_kind(*d);
  }
  std::shared_ptr<Region> r = find_region(region);
  if (!r || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY || !d->state.clip) {
    if (mode == RGN_COPY || mode == RGN_AND || mode == RGN_OR) {
      set_clip(*d, r->rgn);
      return visible_kind(*d);
    }
    // XOR and DIFF against "everything" start from the device's area.
    Rgn all = device_area(*d);
    if (mode == RGN_DIFF) all.subtract(r->rgn);
    else all.exclusive_or(r->rgn);
    set_clip(*d, all);
    return visible_kind(*d);
  }
  // Combines on a copy, since the current clip is const and may be shared with saved states.
  Rgn c(*d->state.clip);
  switch (mode) {
    case RGN_AND: c.intersect(r->rgn); break;
    case RGN_OR: c.unite(r->rgn); break;
    case RGN_XOR: c.exclusive_or(r->rgn); break;
    // Just RGN_DIFF can arrive here: the range was checked and RGN_COPY handled above.
    default: c.subtract(r->rgn); break;
  }
  set_clip(*d, c);
  return visible_kind(*d);
}

int WINAPI SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int WINAPI GetClipRgn(HDC dc, HRGN region) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  std::shared_ptr<Region> r = find_region(region);
  if (!d || !r) return -1;
  // Without a clip the caller's region keeps its old contents, and 0 tells this apart from the -1
  // for a bad handle.
  if (!d->state.clip) return 0;
  r->rgn = *d->state.clip;
  return 1;
}

int WINAPI GetClipBox(HDC dc, LPRECT box) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d || !box) return ERROR;
  Rgn v = device_area(*d);
  if (d->state.clip) v.intersect(*d->state.clip);
  RECT b = v.box();
  // The box is found in device coordinates and mapped back; the corners are ordered again because
  // the mapping may flip an axis.
  POINT a = to_logical(d->state, b.left, b.top), e = to_logical(d->state, b.right, b.bottom);
  *box = normalized(a.x, a.y, e.x, e.y);
  return v.kind();
}

int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return ERROR;
  RECT r = device_rect(d->state, left, top, right, bottom);
  // With no clip yet, the start is the rectangle itself, which the intersection then leaves
  // unchanged.
  Rgn c = d->state.clip ? *d->state.clip : Rgn(r);
  c.intersect(r);
  set_clip(*d, c);
  return visible_kind(*d);
}

int WINAPI ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return ERROR;
  // Subtraction needs something to start from, so a missing clip is replaced by the device area as
  // it is at this call.
  Rgn c = d->state.clip ? *d->state.clip : device_area(*d);
  c.subtract(Rgn(device_rect(d->state, left, top, right, bottom)));
  set_clip(*d, c);
  return visible_kind(*d);
}

int WINAPI OffsetClipRgn(HDC dc, int dx, int dy) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return ERROR;
  if (d->state.clip) {
    Rgn c(*d->state.clip);
    // The offsets are logical distances, so they are scaled without the origins: dy 100 in
    // MM_LOENGLISH moves the clip by -96 pixels.
    c.offset(to_device_dx(d->state, dx), to_device_dy(d->state, dy));
    set_clip(*d, c);
  }
  return visible_kind(*d);
}

BOOL WINAPI PtVisible(HDC dc, int x, int y) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d) return FALSE;
  POINT p = to_device(d->state, x, y);
  return Raster(*d).visible(p.x, p.y);
}

BOOL WINAPI RectVisible(HDC dc, const RECT* rect) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<DC> d = find_dc(dc);
  if (!d || !rect) return FALSE;
  Rgn v = device_area(*d);
  if (d->state.clip) v.intersect(*d->state.clip);
  return v.overlaps(device_rect(d->state, rect->left, rect->top, rect->right, rect->bottom));
}

}  // extern "C"
