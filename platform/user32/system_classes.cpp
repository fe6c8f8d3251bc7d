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
    return c;
  }();
  return classes;
}

}  // namespace zq::user
