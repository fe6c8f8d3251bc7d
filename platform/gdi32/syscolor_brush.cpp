// USER's system colour brushes, kept here because they are stock GDI
// objects: one solid brush a system colour, never deleted.
#include "gdi_internal.h"

extern "C" {

HBRUSH WINAPI GetSysColorBrush(int index) {
  using namespace zq::gdi;
  static HBRUSH brushes[COLOR_MENUBAR + 1];
  if (index < 0 || index > COLOR_MENUBAR) return nullptr;
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  if (!brushes[index]) {
    auto b = std::make_shared<Brush>();
    b->log = LOGBRUSH{BS_SOLID, GetSysColor(index), 0};
    b->stock = true;
    brushes[index] = static_cast<HBRUSH>(add_object(b));
  }
  return brushes[index];
}

}  // extern "C"
