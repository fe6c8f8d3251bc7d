// The FolderItem object: a has-path flag at +24 and the path (a string
// record) at +28.
//
// Invariants:
// - An item whose flag is clear takes the application's folder (the folder
//   of the executable) as its path at its first use.
// - Creating or reading an item touches nothing on disk; only the entries
//   that say so change files.
// - The path is the item's own reference: it changes only when an
//   operation that moves the file succeeds.
#pragma once
#include <string>

#include "object/object.h"
#include "platform/win32.h"

namespace zq::files {

constexpr int32_t kItemHasPathField = 24;
constexpr int32_t kItemPathField = 28;

// A new item (count 1) for the path.
Object* new_folder_item(const std::string& path);
// The item's path, fixing the application's folder in an item without one.
std::string item_path(Object* item);
void set_item_path(Object* item, const std::string& path);

// The application's folder: the parent path of the executable.
std::string application_folder();

// The path to hand to the file calls: a bare drive 'C:' names its root.
std::string os_path(const std::string& path);

// The directory entry of the path (attributes, size, times); false when
// nothing of that name exists.
bool look_up(const std::string& path, WIN32_FIND_DATAA* found);

}  // namespace zq::files
