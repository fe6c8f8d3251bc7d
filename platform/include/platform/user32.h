// USER32 for the Linux build.
#pragma once
#include "platform/win32_types.h"
#include "platform/winuser_class.h"
#include "platform/winuser_msg.h"
#include "platform/winuser_window.h"
#include "platform/winuser_input.h"
#include "platform/winuser_paint.h"
#include "platform/winuser_button.h"
#include "platform/winuser_mdi.h"
#include "platform/winuser_menu.h"
#include "platform/winuser_draw.h"
#include "platform/winuser_clipboard.h"
#include "platform/winuser_edit.h"
#include "platform/winuser_static.h"

extern "C" {
// The type argument ORs one button set, one icon and one default button from the MB_ constants;
// the result is the ID of the chosen button, such as IDYES.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
}
