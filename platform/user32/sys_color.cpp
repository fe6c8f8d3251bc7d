// System colours: one fixed table in COLORREF form (red in the low byte).
// Weak: GDI's drawing helpers bring the same table and take precedence.
#include "platform/win32.h"
#include "platform/winuser_syscolor.h"

namespace {

constexpr DWORD rgb(int r, int g, int b) {
  return static_cast<DWORD>(r) | static_cast<DWORD>(g) << 8 | static_cast<DWORD>(b) << 16;
}

constexpr DWORD kFace = rgb(212, 208, 200);
constexpr DWORD kGrey = rgb(128, 128, 128);
constexpr DWORD kWhite = rgb(255, 255, 255);
constexpr DWORD kBlack = 0;

constexpr DWORD kColors[] = {
    kFace,                // COLOR_SCROLLBAR
    rgb(58, 110, 165),    // COLOR_BACKGROUND
    rgb(10, 36, 106),     // COLOR_ACTIVECAPTION
    kGrey,                // COLOR_INACTIVECAPTION
    kFace,                // COLOR_MENU
    kWhite,               // COLOR_WINDOW
    kBlack,               // COLOR_WINDOWFRAME
    kBlack,               // COLOR_MENUTEXT
    kBlack,               // COLOR_WINDOWTEXT
    kWhite,               // COLOR_CAPTIONTEXT
    kFace,                // COLOR_ACTIVEBORDER
    kFace,                // COLOR_INACTIVEBORDER
    kGrey,                // COLOR_APPWORKSPACE
    rgb(10, 36, 106),     // COLOR_HIGHLIGHT
    kWhite,               // COLOR_HIGHLIGHTTEXT
    kFace,                // COLOR_BTNFACE
    kGrey,                // COLOR_BTNSHADOW
    kGrey,                // COLOR_GRAYTEXT
    kBlack,               // COLOR_BTNTEXT
    kFace,                // COLOR_INACTIVECAPTIONTEXT
    kWhite,               // COLOR_BTNHIGHLIGHT
    rgb(64, 64, 64),      // COLOR_3DDKSHADOW
    kFace,                // COLOR_3DLIGHT
    kBlack,               // COLOR_INFOTEXT
    rgb(255, 255, 225),   // COLOR_INFOBK
    rgb(181, 181, 181),   // 25, unnamed
    rgb(0, 0, 128),       // COLOR_HOTLIGHT
    rgb(166, 202, 240),   // COLOR_GRADIENTACTIVECAPTION
    rgb(192, 192, 192),   // COLOR_GRADIENTINACTIVECAPTION
    rgb(49, 106, 197),    // COLOR_MENUHILIGHT
    kFace,                // COLOR_MENUBAR
};

}  // namespace

extern "C" __attribute__((weak)) DWORD WINAPI GetSysColor(int index) {
  if (index < 0 || index >= static_cast<int>(sizeof kColors / sizeof kColors[0])) return 0;
  return kColors[index];
}
