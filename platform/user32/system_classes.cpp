// The system window classes every process has.
#include "builtin.h"

namespace zq::user {

const std::vector<WNDCLASSEXA>& system_classes() {
  static const std::vector<WNDCLASSEXA> classes = [] {
    std::vector<WNDCLASSEXA> c;
    WNDCLASSEXA button{};
    button.cbSize = sizeof button;
    button.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    button.lpfnWndProc = button_proc;
    button.cbWndExtra = 8;
    button.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    button.lpszClassName = "BUTTON";
    c.push_back(button);
    WNDCLASSEXA mdi{};
    mdi.cbSize = sizeof mdi;
    mdi.lpfnWndProc = mdi_client_proc;
    mdi.cbWndExtra = 8;
    mdi.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    mdi.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(12 + 1));  // COLOR_APPWORKSPACE + 1
    mdi.lpszClassName = "MDICLIENT";
    c.push_back(mdi);
    WNDCLASSEXA edit{};
    edit.cbSize = sizeof edit;
    edit.style = CS_DBLCLKS;
    edit.lpfnWndProc = edit_proc;
    edit.cbWndExtra = 8;
    edit.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    edit.lpszClassName = "EDIT";
    c.push_back(edit);
    WNDCLASSEXA label{};
    label.cbSize = sizeof label;
    label.style = CS_DBLCLKS;
    label.lpfnWndProc = static_proc;
    label.cbWndExtra = 8;
    label.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    label.lpszClassName = "STATIC";
    c.push_back(label);
    return c;
  }();
  return classes;
}

}  // namespace zq::user
