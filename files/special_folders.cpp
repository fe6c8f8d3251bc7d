// The global entries for the system's special folders: shell folders by
// their CSIDL, the system, Windows and temporary directories; nil where
// the system gives no path.
#include <string>

#include "entry_decls.h"
#include "files/folder_item.h"

namespace zq::entry {
namespace {

Object* shell_folder(int csidl) {
  char buf[MAX_PATH];
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf))) return nullptr;
  return buf[0] ? files::new_folder_item(buf) : nullptr;
}

Object* item_of(UINT n, const char* buf, UINT size) {
  if (n == 0 || n >= size) return nullptr;
  std::string p(buf, n);
  // A folder path is kept without its final backslash (but 'C:\' keeps it).
  if (p.size() > 3 && p.back() == '\\') p.pop_back();
  return files::new_folder_item(p);
}

}  // namespace

Object* getAppleMenuFolder() { return shell_folder(CSIDL_PROGRAMS); }
Object* getControlPanelsFolder() { return shell_folder(CSIDL_CONTROLS); }
Object* getDesktopFolder() { return shell_folder(CSIDL_DESKTOPDIRECTORY); }
Object* getStartupItemsFolder() { return shell_folder(CSIDL_STARTUP); }
Object* getShutdownItemsFolder() { return nullptr; }
Object* getFontsFolder() { return shell_folder(CSIDL_FONTS); }
Object* getTrashFolder() { return shell_folder(CSIDL_BITBUCKET); }

Object* getSystemFolder() {
  char buf[1024];
  return item_of(GetSystemDirectoryA(buf, sizeof buf), buf, sizeof buf);
}
Object* getExtensionsFolder() { return getSystemFolder(); }

Object* getPreferencesFolder() {
  char buf[1024];
  return item_of(GetWindowsDirectoryA(buf, sizeof buf), buf, sizeof buf);
}

Object* getTemporaryItemsFolder() {
  char buf[1024];
  return item_of(GetTempPathA(sizeof buf, buf), buf, sizeof buf);
}

}  // namespace zq::entry
