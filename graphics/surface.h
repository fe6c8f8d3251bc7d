// Surface: what a drawing port draws on (a window or pane, a picture, a
// printer page), seen through the few operations the port needs.
//
// Invariants:
// - acquire_dc counts nested acquisitions: every successful acquire is
//   matched by one release_dc with the cookie it returned. A null DC means
//   the surface cannot be drawn on now (gone, or never had pixels); the
//   port then draws nothing and needs no release.
// - A DC handed out is set up for the port: baseline text alignment
//   (TA_BASELINE), and for a surface at an offset inside its window the
//   viewport origin at minus that offset, so that coordinates plus offset
//   land on the surface's own pixel.
// - Surfaces are owned by their port (one each); what they stand for (a
//   native window, an image) may go away first, and the surface then
//   answers a null DC and a size of 0 x 0.
#pragma once
#include <cstdint>

#include "platform/win32.h"

namespace zq::graphics {

class Surface {
 public:
  virtual ~Surface() = default;
  Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  virtual HDC acquire_dc(intptr_t* cookie) = 0;
  virtual void release_dc(HDC dc, intptr_t cookie) = 0;
  virtual SIZE size() const = 0;
  // Left and top of the surface inside the device context's window.
  virtual POINT offset() const { return {0, 0}; }
  // Raised after anything was drawn (pictures rebuild derived masks).
  virtual void note_drawn() {}
  // Printer surfaces start a new page; others ignore it.
  virtual void next_page() {}
};

}  // namespace zq::graphics
