// The system window classes every process has.
#include "builtin.h"

namespace zq::user {
namespace {

// Builds the class records for the built-in controls, pairing each name with its window procedure,
// in a table made on the first call and returned by reference. A record keeps only the name
// pointer, so names must outlive the table, as string literals do.
WNDCLASSEXA system_class(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, HBRUSH background = nullptr) {
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.style = style;
  c.lpfnWndProc = proc;
  c.cbWndExtra = 8;
  c.hCursor = LoadCursorA(nullptr, cursor);
  c.hbrBackground = background;
  c.lpszClassName = name;
  return c;
}

}  // namespace

const std::vector<WNDCLASSEXA>& system_classes() {
  // MDICLIENT's background is a colour index plus one, the Win32 convention that keeps index 0
  // distinct from a null brush.
  static const std::vector<WNDCLASSEXA> classes = {
      system_class("BUTTON", button_proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW),
      system_class("MDICLIENT", mdi_client_proc, 0, IDC_ARROW,
                   reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1))),
      system_class("EDIT", edit_proc, CS_DBLCLKS, IDC_IBEAM),
      system_class("STATIC", static_proc, CS_DBLCLKS, IDC_ARROW),
      system_class("COMBOBOX", combobox_proc, CS_DBLCLKS, IDC_ARROW),
  };
  return classes;
}

}  // namespace zq::user
