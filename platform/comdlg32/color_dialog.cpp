// ChooseColorA (see platform/commdlg.h): three number fields and OK/Cancel.
#include <cstdio>
#include <cstdlib>

#include "extended_error.h"
#include "platform/commdlg.h"
#include "platform/modal_dialog.h"
#include "platform/win32.h"

namespace {

// The ids the Windows colour dialog gives its red, green and blue fields.
constexpr int kRedField = 706;
constexpr int kGreenField = 707;
constexpr int kBlueField = 708;
constexpr char kTitle[] = "Color";

// A field's value as the dialog takes it: empty is 0, above 255 is 255.
// The fields accept digits only, so there is no sign or other character.
BYTE component_of(HWND field) {
  // The buffer starts zeroed, so if no text is written to it, strtol sees an empty string and
  // gives 0.
  char buf[16] = {};
  GetWindowTextA(field, buf, sizeof buf);
  long v = std::strtol(buf, nullptr, 10);
  return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
}

HWND add_component(HWND dialog, const char* label, int id, int y, BYTE value) {
  using zq::platform::add_dialog_control;
  add_dialog_control(dialog, "STATIC", label, SS_LEFT, -1, 10, y + 2, 50, 16);
  // Room for "255" and its terminator, the longest text a BYTE can give.
  char text[4];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  HWND field = add_dialog_control(dialog, "EDIT", text, WS_BORDER | WS_TABSTOP | ES_NUMBER, id, 65, y, 50, 20);
  // Three digits still allow 999, which component_of brings down to 255.
  SendMessageA(field, EM_LIMITTEXT, 3, 0);
  return field;
}

}  // namespace

extern "C" BOOL WINAPI ChooseColorA(LPCHOOSECOLORA cc) {
  using namespace zq::platform;
  // Cleared first so that a cancel does not report the error of an earlier dialog on this thread.
  set_dialog_error(0);
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLORA)) {
    set_dialog_error(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // With no one to answer, the caller sees the same result as a cancel: FALSE with error 0.
  if (!someone_can_answer()) {
    std::fprintf(stderr, "[Dialog] %s: cancelled, no one to answer\n", kTitle);
    std::fflush(stderr);
    return FALSE;
  }
  HWND d = create_dialog_window(cc->hwndOwner, kTitle, 210, 110);
  if (!d) {
    set_dialog_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  // Without CC_RGBINIT the caller's rgbResult is not read and the fields start at black.
  COLORREF start = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
  HWND red = add_component(d, "&Red:", kRedField, 10, GetRValue(start));
  add_component(d, "&Green:", kGreenField, 40, GetGValue(start));
  add_component(d, "Bl&ue:", kBlueField, 70, GetBValue(start));
  add_dialog_control(d, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 125, 10, 75, 24);
  add_dialog_control(d, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 125, 40, 75, 24);
  // Selects the whole red value so that typing replaces it.
  SendMessageA(red, EM_SETSEL, 0, -1);
  COLORREF chosen = start;
  // The fields are read inside the handler, through the dialog handle it receives, and only for
  // OK; chosen carries the colour out of run_modal.
  int answer = run_modal(d, cc->hwndOwner, red, IDOK, [&chosen](HWND dialog, int id) {
    if (id != IDOK) return false;
    chosen = RGB(component_of(GetDlgItem(dialog, kRedField)), component_of(GetDlgItem(dialog, kGreenField)),
                 component_of(GetDlgItem(dialog, kBlueField)));
    return true;
  });
  if (answer != IDOK) return FALSE;
  // Written only after OK, so a cancel leaves the caller's colour as it was.
  cc->rgbResult = chosen;
  return TRUE;
}
