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
LRESULT CALLBACK combobox_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Control painting (button_paint.cpp).
void paint_button(HWND hwnd, HFONT font, UINT check, bool pushed, bool focused);

// The frame, caption and menu bar (nonclient_paint.cpp).
void paint_nonclient(HWND hwnd);

// The classes every process has, ready to register.
const std::vector<WNDCLASSEXA>& system_classes();

}  // namespace zq::user
