// Folder item objects (see folder_item.h).
#include "files/folder_item.h"

#include <cstring>

#include "base/abi/boundary.h"
#include "files/path_parts.h"
#include "object/builtin_classes.h"
#include "object/field_access.h"
#include "object/object_lifecycle.h"
#include "values/string_handle.h"

namespace zq::files {
namespace {

// Stores a path in a folder item and answers basic questions about paths on disk. Readers go
// through item_path, which gives an item without a path the application's folder, and
// set_item_path stores the string and raises the flag together. The stored path stays as given;
// os_path adapts it just before a system call. Destroying an item releases its string and clears
// the field.
void destroy_item(Object* o) {
  string_unlock(field_read<StringRecord*>(o, kItemPathField));
  field_write<StringRecord*>(o, kItemPathField, nullptr);
}

const bool g_installed = [] {
  set_builtin_lifecycle(BuiltinClass::FolderItem, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_item>::call));
  return true;
}();
}  // namespace

Object* new_folder_item(const std::string& path) {
  Object* o = create_instance(builtin_class(BuiltinClass::FolderItem));
  set_item_path(o, path);
  return o;
}

std::string item_path(Object* item) {
  if (!field_read<uint8_t>(item, kItemHasPathField)) set_item_path(item, application_folder());
  StringHandle p = StringHandle::adopt(field_read<StringRecord*>(item, kItemPathField));
  return std::string(p.view());
}

void set_item_path(Object* item, const std::string& path) {
  StringHandle p = StringHandle::from(path);
  store_string_field(item, kItemPathField, p.get());
  field_write<uint8_t>(item, kItemHasPathField, 1);
}

std::string application_folder() {
  char buf[1024];
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  // A result as large as the buffer means the path was cut short, so it is refused.
  if (n == 0 || n >= sizeof buf) return std::string();
  return parent_path(std::string(buf, n));
}

std::string os_path(const std::string& path) {
  // To Windows "C:" means the current folder of that drive, while "C:\" is its root.
  if (path.size() == 2 && path[1] == ':') return path + "\\";
  return path;
}

bool look_up(const std::string& path, WIN32_FIND_DATAA* found) {
  std::memset(found, 0, sizeof *found);
  // FindFirstFileA treats * and ? as wildcards and would report some other file as a match.
  if (path.empty() || path.find_first_of("*?") != std::string::npos) return false;
  std::string p = os_path(path);
  HANDLE h = FindFirstFileA(p.c_str(), found);
  if (h != INVALID_HANDLE_VALUE) {
    FindClose(h);
    return true;
  }
  // Roots are no directory entries; their attributes still exist.
  DWORD a = GetFileAttributesA(p.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  // Only the attributes are filled in on this route; size and times stay zero from the memset.
  found->dwFileAttributes = a;
  return true;
}

}  // namespace zq::files
