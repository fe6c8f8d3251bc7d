// selectColor: the system's colour dialog on a Color variable of the
// program. The dialog's custom colours live for the whole process, so a
// second call shows what the user kept in the first.
#include <cstdint>

#include "entry_decls.h"
#include "graphics/color.h"
#include "platform/win32.h"

namespace zq::entry {

bool selectColor(void* variable) {
  static COLORREF custom_colors[16] = {
      0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
      0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  if (!variable) return false;
  auto* color = static_cast<int32_t*>(variable);
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = GetActiveWindow();
  cc.rgbResult = graphics::colorref_of_color(*color);
  cc.lpCustColors = custom_colors;
  cc.Flags = CC_RGBINIT;
  if (!ChooseColorA(&cc)) return false;
  *color = graphics::color_of_colorref(cc.rgbResult);
  return true;
}

}  // namespace zq::entry
