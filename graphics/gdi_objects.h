// A GDI object selected into a DC for the length of one drawing call: the
// previous object is put back and a created object deleted when it ends.
#pragma once
#include "platform/win32.h"

namespace zq::graphics {

class Selected {
 public:
  // owned: the object was created for this call and is deleted after it.
  Selected(HDC dc, HGDIOBJ object, bool owned) : dc_(dc), object_(object), owned_(owned) {
    previous_ = object ? SelectObject(dc, object) : nullptr;
  }
  ~Selected() {
    if (previous_) SelectObject(dc_, previous_);
    if (owned_ && object_) DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  bool owned_;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace zq::graphics
