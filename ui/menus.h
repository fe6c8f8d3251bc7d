// The application's menu bar: built once from the project's menu
// description, its MenuItem objects, the enabling protocol run before a
// menu opens and the dispatch of a chosen command.
//
// Invariants:
// - Each menu record holds one reference to each of its items, in order;
//   an item knows its menu (MenuItem field) exactly while it is in one.
// - An item's command id (1000..2023) is taken while it is in a menu and
//   freed when it leaves it; id 0 means none was free.
// - Native states lag behind the item fields until the next
//   synchronisation, which runs after every enabling pass and removal.
// - An entry that opens a submenu is taken out of its menu with RemoveMenu
//   (the submenu survives) and put back as a pop-up entry.
// - A damaged description builds the menus read before the damage.
#pragma once
#include <cstdint>

#include "object/object.h"
#include "platform/win32.h"

namespace zq::ui {

void build_menu_bar(const uint8_t* bytes, uint32_t size);
HMENU application_menu_bar();
void menu_enabling_pass(bool skip_items);
// True when a party handled the command.
bool menu_command(int id, bool skip_app);
// Ctrl + key: the item whose CommandKey is that letter or digit, when the
// enabling pass leaves it enabled. True when a command was dispatched.
bool menu_command_key(int vk);
void reset_menus_for_tests();

namespace menu_field {
constexpr int32_t kName = 24, kText = 28, kHelp = 32, kDisabledHelp = 36, kIndex = 40, kTag = 44, kMenu = 48;
constexpr int32_t kPosition = 52, kCommandKey = 56, kEnabled = 60, kShownEnabled = 61, kChecked = 62;
constexpr int32_t kShownChecked = 63, kVisible = 65, kPresent = 66, kCommandId = 68;
}  // namespace menu_field

}  // namespace zq::ui
