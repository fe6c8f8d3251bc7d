// Menus: building, reading back, states and their previous values, owned
// submenus, and menu bars on windows. Written on the Win32 API alone.
#include <gtest/gtest.h>

#include "recorder.h"

using namespace user32_test;

namespace {

TEST(Menus, ItemsStatesAndReadBack) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(file, MF_STRING, 1, "&Open"));
  ASSERT_TRUE(AppendMenuA(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(file, MF_STRING, 3, "&Quit"));
  ASSERT_TRUE(InsertMenuA(file, 1, MF_BYPOSITION | MF_STRING, 2, "&Save"));
  ASSERT_TRUE(InsertMenuA(file, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 4, "Last"));
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));

  EXPECT_EQ(GetMenuItemCount(file), 5);
  EXPECT_EQ(GetMenuItemID(file, 1), 2u);
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a pop-up
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetMenuItemID(file, 4), 4u);
  char buf[16];
  EXPECT_EQ(GetMenuStringA(bar, 3, buf, sizeof buf, MF_BYCOMMAND), 5);  // found in the submenu
  EXPECT_STREQ(buf, "&Quit");
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (5u << 8) | MF_POPUP);

  // Each change returns the state before it, or -1 for no such item.
  EXPECT_EQ(EnableMenuItem(bar, 1, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(bar, 1, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(file, 99, MF_BYCOMMAND | MF_GRAYED), -1);
  EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(file, 9, MF_BYPOSITION), static_cast<DWORD>(-1));
  EXPECT_TRUE(GetMenuState(file, 0, MF_BYPOSITION) == MF_STRING);

  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE;
  info.fType = MFT_STRING;
  info.dwTypeData = const_cast<char*>("&Open...");
  EXPECT_TRUE(SetMenuItemInfoA(file, 0, TRUE, &info));
  EXPECT_EQ(GetMenuStringA(file, 0, buf, sizeof buf, MF_BYPOSITION), 8);
  EXPECT_STREQ(buf, "&Open...");

  // RemoveMenu gives the submenu back; DeleteMenu destroys it.
  HMENU edit = CreatePopupMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
  EXPECT_TRUE(RemoveMenu(bar, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(edit));
  EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_EQ(GetMenuItemCount(bar), 0);
  EXPECT_TRUE(DestroyMenu(edit));
  EXPECT_FALSE(DestroyMenu(edit));
  EXPECT_TRUE(DestroyMenu(bar));
}

TEST(Menus, ABarTakesRoomAndGoesWithItsWindow) {
  HWND hwnd = make_window("menu", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
  RECT before, after;
  GetClientRect(hwnd, &before);
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 1, "&Go");
  ASSERT_TRUE(SetMenu(hwnd, bar));
  EXPECT_EQ(GetMenu(hwnd), bar);
  GetClientRect(hwnd, &after);
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
  RECT adjusted{0, 0, after.right, after.bottom};
  AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, TRUE);
  EXPECT_EQ(adjusted.bottom - adjusted.top, 200);

  // Taken off first, a bar survives its window; left on, it goes with it.
  HMENU kept = CreateMenu();
  SetMenu(hwnd, kept);
  SetMenu(hwnd, nullptr);
  DestroyWindow(hwnd);
  EXPECT_TRUE(IsMenu(kept));
  EXPECT_TRUE(IsMenu(bar));  // replaced by kept, so no longer attached
  HWND other = CreateWindowExA(0, recorder_class(), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, bar, nullptr,
                               nullptr);
  EXPECT_EQ(GetMenu(other), bar);
  DestroyWindow(other);
  EXPECT_FALSE(IsMenu(bar));
  DestroyMenu(kept);
}

}  // namespace
