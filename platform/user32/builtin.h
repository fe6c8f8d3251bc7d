// The system window classes and their procedures.
//
// Invariant: each built-in control is one file beside this one (button.cpp,
// ...), whose window procedure is listed in system_classes().
#pragma once
#include <vector>

#include "platform/win32.h"

namespace zq::user {

LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK mdi_client_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// The classes every process has, ready to register.
const std::vector<WNDCLASSEXA>& system_classes();

}  // namespace zq::user
