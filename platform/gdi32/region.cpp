// Region objects: creation, combination, queries, and painting a region.
#include <cstring>

#include "draw_internal.h"

namespace zq::gdi {
namespace {

// Implements the GDI region calls on Region objects, each holding an Rgn that does the geometry.
// Creating functions put their corners in order and register the new object through add_object,
// whose result is the handle. The other calls hold gdi_lock while they look up handles with
// find_region and use the regions, so no other call changes one midway. A handle that is not found
// gives FALSE, ERROR or 0, and calls that return a region type take it from Rgn::kind.
HRGN add_region(Rgn r) {
  auto o = std::make_shared<Region>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(add_object(o));
}

}  // namespace

}  // namespace zq::gdi

using namespace zq::gdi;

extern "C" {

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  // Corners may come in any order. Equal edges make an empty region, which still gets an object
  // and a handle.
  return add_region(Rgn(normalized(left, top, right, bottom)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom) {
  RECT box = normalized(left, top, right, bottom);
  // The ellipse is built from one span per row, so sides above 1048576 are refused before any
  // memory is used for them.
  if (int64_t{box.right} - box.left > (1 << 20) || int64_t{box.bottom} - box.top > (1 << 20)) return nullptr;
  return add_region(ellipse_region(box));
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Region> r = find_region(region);
  if (!r) return FALSE;
  // The object and its handle stay; only the area is replaced.
  r->rgn.set_rect(normalized(left, top, right, bottom));
  return TRUE;
}

int WINAPI CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Region> d = find_region(dest), ra = find_region(a);
  if (!d || !ra || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // A copy does not look at b, which may therefore be null.
  if (mode == RGN_COPY) {
    d->rgn = ra->rgn;
    return d->rgn.kind();
  }
  std::shared_ptr<Region> rb = find_region(b);
  if (!rb) return ERROR;
  // The result is built apart from dest, because dest may be the same region as a or b: with dest
  // equal to b, RGN_DIFF must still subtract the old area.
  Rgn result(ra->rgn);
  switch (mode) {
    case RGN_AND: result.intersect(rb->rgn); break;
    case RGN_OR: result.unite(rb->rgn); break;
    case RGN_XOR: result.exclusive_or(rb->rgn); break;
    // Only RGN_DIFF gets here, after the range check and the copy case above.
    default: result.subtract(rb->rgn); break;
  }
  d->rgn = result;
  return d->rgn.kind();
}

int WINAPI OffsetRgn(HRGN region, int dx, int dy) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Region> r = find_region(region);
  if (!r) return ERROR;
  r->rgn.offset(dx, dy);
  return r->rgn.kind();
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Region> r = find_region(region);
  return r && r->rgn.contains(x, y);
}

BOOL WINAPI RectInRegion(HRGN region, const RECT* rect) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Region> r = find_region(region);
  if (!r || !rect) return FALSE;
  // Rgn::overlaps takes a reversed rectangle as empty, so the edges are put in order first.
  return r->rgn.overlaps(normalized(rect->left, rect->top, rect->right, rect->bottom));
}

int WINAPI GetRgnBox(HRGN region, LPRECT box) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Region> r = find_region(region);
  if (!r || !box) return ERROR;
  *box = r->rgn.box();
  return r->rgn.kind();
}

DWORD WINAPI GetRegionData(HRGN region, DWORD size, LPRGNDATA data) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Region> r = find_region(region);
  if (!r) return 0;
  std::vector<RECT> rects = r->rgn.rects();
  // The header is 32 bytes and each rectangle 16, so a region of two rectangles needs 64.
  DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  // Null data asks for the size only. A buffer that is too small gets 0 and is not written.
  if (!data) return needed;
  if (size < needed) return 0;
  data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                            static_cast<DWORD>(rects.size() * sizeof(RECT)), r->rgn.box()};
  if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return needed;
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  std::shared_ptr<Region> ra = find_region(a), rb = find_region(b);
  // ERROR is 0, so an unknown handle reads as not equal.
  if (!ra || !rb) return ERROR;
  return ra->rgn.equals(rb->rgn);
}

}  // extern "C"
