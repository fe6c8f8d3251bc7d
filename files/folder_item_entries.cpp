// The entries of FolderItem: properties, methods, and the global entries
// that hand out folder items.
//
// Invariants:
// - No entry raises for a failure of the file system: it gives nil, false,
//   0 or no effect. A nil item raises NilObjectException.
// - An item's path changes only when the rename that its Name setter asks
//   for succeeds, and a rename never replaces another file.
// - Opening a stream never empties a file it was not asked to create:
//   AppendToTextFile creates a file only where none exists.
#include <string>

#include "base/raise.h"
#include "entry_decls.h"
#include "files/date_object.h"
#include "files/disk_file.h"
#include "files/file_types.h"
#include "files/folder_item.h"
#include "files/path_parts.h"
#include "files/streams.h"
#include "object/field_access.h"
#include "object/object_handle.h"
#include "values/name_compare.h"
#include "values/string_handle.h"

namespace zq::files {
namespace {

// Turns each FolderItem property, method and global call into file system calls on the item's
// path. Entries on an item start with path_of, which raises for nil and otherwise gives the stored
// path, or the application's folder for an item without one. The path then goes through os_path or
// look_up to Windows, and the outcome comes back as a plain value, a new item, a Date or a stream.
// Nothing about the disk is cached, so two calls may see different states.
std::string path_of(Object* o) {
  if (!o) raise_builtin_exception(BuiltinException::NilObject);
  return item_path(o);
}

std::string text(StringRecord* s) { return std::string(StringHandle::adopt(s).view()); }
StringRecord* result(const std::string& s) { return StringHandle::from(s).detach(); }

uint64_t ticks(const FILETIME& f) { return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; }

// The entry names of a folder, "." and ".." left out (an item for either
// would name the folder itself or its parent, and walks would never end).
std::vector<std::string> list_folder(const std::string& path) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA d;
  std::string pattern = os_path(path);
  // A root already ends in a backslash and must not get a second one: "C:" becomes "C:\*.*", and
  // "C:\docs" becomes "C:\docs\*.*". The pattern *.* also matches names without a dot.
  if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
  pattern += "*.*";
  HANDLE h = FindFirstFileA(pattern.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::string n = d.cFileName;
    if (n != "." && n != "..") names.push_back(n);
  } while (FindNextFileA(h, &d));
  FindClose(h);
  return names;
}

// The name is joined as it stands, with no check that it exists or is a single name.
std::string child_path(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

Object* date_of(const std::string& path, bool creation) {
  WIN32_FIND_DATAA d;
  if (!look_up(path, &d)) return nullptr;
  FILETIME local;
  FileTimeToLocalFileTime(creation ? &d.ftCreationTime : &d.ftLastWriteTime, &local);
  return new_date(ticks(local));
}

void set_date_of(const std::string& path, Object* date, bool creation) {
  // A nil date leaves the file's times alone.
  if (!date) return;
  uint64_t t = date_ticks(date);
  FILETIME local{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)}, utc;
  if (!LocalFileTimeToFileTime(&local, &utc)) return;
  // Share mode 0 asks for sole use, so the open fails and the date stays unchanged while another
  // handle to the file is open.
  HANDLE h = CreateFileA(os_path(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  // A null pointer tells SetFileTime to keep that time, so only the creation or the modification
  // time changes.
  SetFileTime(h, creation ? &utc : nullptr, nullptr, creation ? nullptr : &utc);
  CloseHandle(h);
}

void change_attribute(const std::string& path, DWORD bit, bool on) {
  // The current attributes are read first so that the other bits survive the change; nothing is
  // written when the bit already has the wanted state.
  DWORD a = GetFileAttributesA(os_path(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return;
  DWORD b = on ? (a | bit) : (a & ~bit);
  if (b != a) SetFileAttributesA(os_path(path).c_str(), b);
}

bool exists(const std::string& path) {
  WIN32_FIND_DATAA d;
  return look_up(path, &d);
}

Object* item_or_nil(const std::string& path) { return path.empty() ? nullptr : new_folder_item(path); }

Object* choose_in_dialog(const std::string& types, bool save) {
  std::string default_extension;
  // The OPENFILENAMEA structure only points at filter, name and default_extension, so these locals
  // must live until the dialog returns.
  std::string filter = dialog_filter(types, &default_extension);
  char name[256] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  if (save) {
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    // The dialog adds this extension when the user types a name without one; it expects it without
    // the dot.
    if (!default_extension.empty()) ofn.lpstrDefExt = default_extension.c_str();
  } else {
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  }
  // Both calls return zero on cancel and also on an error, such as a chosen path too long for the
  // buffer, so either case gives nil.
  BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return ok ? item_or_nil(name) : nullptr;
}

}  // namespace
}  // namespace zq::files

namespace zq::entry {
using namespace zq::files;

// ---- properties ----

StringRecord* fileAbsolutePathGetter(Object* o, int32_t) { return result(path_of(o)); }

StringRecord* fileNameGetter(Object* o, int32_t) { return result(split_path(path_of(o)).name); }

void fileNameSetter(Object* o, int32_t, StringRecord* name) {
  std::string old_path = path_of(o);
  std::string new_path = combine_paths(old_path, text(name), false);
  // MoveFileA refuses an existing target (C's rename would replace it), and
  // the item keeps its old path when the rename fails: it must never come
  // to name a file it did not rename.
  if (MoveFileA(os_path(old_path).c_str(), os_path(new_path).c_str())) set_item_path(o, new_path);
}

int32_t fileSizeGetter(Object* o, int32_t) {
  WIN32_FIND_DATAA d;
  return look_up(path_of(o), &d) ? static_cast<int32_t>(d.nFileSizeLow) : 0;
}

int32_t fileRFSizeGetter(Object* o, int32_t) {
  // Called only for its nil check, so that a nil item raises here as in the other entries. It also
  // fixes the path of an item that has none.
  path_of(o);
  return 0;
}

bool fileExistsGetter(Object* o, int32_t) { return exists(path_of(o)); }

bool fileDirectoryGetter(Object* o, int32_t) {
  WIN32_FIND_DATAA d;
  return look_up(path_of(o), &d) && (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fileLockedGetter(Object* o, int32_t) {
  WIN32_FIND_DATAA d;
  return look_up(path_of(o), &d) && (d.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

void fileLockedSetter(Object* o, int32_t, uint32_t locked) {
  // Only the low byte of the argument carries the boolean, so the upper bits are masked off.
  change_attribute(path_of(o), FILE_ATTRIBUTE_READONLY, (locked & 0xFF) != 0);
}

bool fileVisibleGetter(Object* o, int32_t) {
  WIN32_FIND_DATAA d;
  // An item that does not exist counts as visible, since only a found entry with the hidden bit
  // gives false.
  return !(look_up(path_of(o), &d) && (d.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN));
}

void fileVisibleSetter(Object* o, int32_t, uint32_t visible) {
  // The sense is reversed: visible = 0 turns the hidden bit on.
  change_attribute(path_of(o), FILE_ATTRIBUTE_HIDDEN, (visible & 0xFF) == 0);
}

bool fileAliasGetter(Object* o, int32_t) {
  path_of(o);
  return false;
}

StringRecord* fileTypeGetter(Object* o, int32_t) { return result(type_of_name(split_path(path_of(o)).name)); }

Object* folderParentGetter(Object* o, int32_t) {
  std::string p = path_of(o);
  if (!has_parent(p)) return nullptr;
  std::string parent = parent_path(p);
  // A parent equal to the path itself would make a walk up the tree never end, so it counts as no
  // parent.
  if (name_equal(parent, p)) return nullptr;
  return new_folder_item(parent);
}

int32_t fileCountGetter(Object* o, int32_t) { return static_cast<int32_t>(list_folder(path_of(o)).size()); }

Object* folderGetCreation(Object* o, int32_t) { return date_of(path_of(o), true); }
Object* folderGetModified(Object* o, int32_t) { return date_of(path_of(o), false); }
void folderSetCreation(Object* o, int32_t, Object* date) { set_date_of(path_of(o), date, true); }
void folderSetModified(Object* o, int32_t, Object* date) { set_date_of(path_of(o), date, false); }

StringRecord* fileMacTypeGetter(Object* o, int32_t) {
  path_of(o);
  return nullptr;
}
void fileMacTypeSetter(Object* o, int32_t, StringRecord*) { path_of(o); }
StringRecord* fileMacCreatorGetter(Object* o, int32_t) {
  path_of(o);
  return nullptr;
}
void fileMacCreatorSetter(Object* o, int32_t, StringRecord*) { path_of(o); }

Object* folderFindFolder(Object* o, int32_t) {
  path_of(o);
  return nullptr;
}

// ---- methods ----

Object* FolderItemItem(Object* o, int32_t index) {
  // The index is 1-based and follows the order in which Windows lists the folder. Every call lists
  // the folder anew, so a loop over n entries reads it n times, and an index may name a different
  // entry once files are added or removed.
  std::string p = path_of(o);
  std::vector<std::string> names = list_folder(p);
  if (index < 1 || index > static_cast<int32_t>(names.size())) return nullptr;
  return new_folder_item(child_path(p, names[static_cast<size_t>(index - 1)]));
}
Object* FolderItemTrueItem(Object* o, int32_t index) { return FolderItemItem(o, index); }

Object* FolderChild(Object* o, StringRecord* name) { return new_folder_item(child_path(path_of(o), text(name))); }
Object* FolderTrueChild(Object* o, StringRecord* name) { return FolderChild(o, name); }

Object* FolderItemOpenTextFile(Object* o) {
  return new_text_input_stream(DiskFile::open(os_path(path_of(o)), false));
}

Object* FolderItemAppendTextFile(Object* o) {
  std::string p = os_path(path_of(o));
  std::unique_ptr<DiskFile> f = DiskFile::open(p, true);
  if (f) {
    // The file opens at position 0, so without this move new text would overwrite the beginning.
    f->set_position(f->length());
  } else if (!exists(p)) {
    f = DiskFile::create(p);
  }
  return new_text_output_stream(std::move(f));
}

Object* FolderItemCreateTextFile(Object* o) { return new_text_output_stream(DiskFile::create(os_path(path_of(o)))); }

Object* FolderItemOpenBinaryFile(Object* o, uint32_t read_write) {
  // A failed open gives a null file, which new_binary_stream turns into nil. The low byte of
  // read_write selects write access.
  return new_binary_stream(DiskFile::open(os_path(path_of(o)), (read_write & 0xFF) != 0));
}

Object* FolderItemCreateBinaryFile(Object* o, StringRecord*) {
  // DiskFile::create empties a file that already exists. The string argument is not used.
  return new_binary_stream(DiskFile::create(os_path(path_of(o))));
}

Object* FolderItemOpenSound(Object* o) {
  path_of(o);
  return nullptr;
}

void FolderItemDelete(Object* o) {
  std::string p = os_path(path_of(o));
  DWORD a = GetFileAttributesA(p.c_str());
  // DeleteFileA does not remove folders, so they need their own call, and RemoveDirectoryA removes
  // a folder only when it is empty.
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) RemoveDirectoryA(p.c_str());
  else DeleteFileA(p.c_str());
}

// Only the last part of the path is created; a missing parent folder or an existing name leaves
// the disk as it was.
void FolderItemCreateAsFolder(Object* o) { CreateDirectoryA(os_path(path_of(o)).c_str(), nullptr); }

void FolderItemLaunch(Object* o) {
  // The shell opens the item with the program registered for it; the result is ignored, so a
  // failed launch goes unreported.
  ShellExecuteA(nullptr, "open", os_path(path_of(o)).c_str(), nullptr, nullptr, SW_SHOW);
}

void FolderItemCopyFileTo(Object* o, Object* destination) {
  // The source path is read before the destination is tested: a nil source raises, while a nil
  // destination just does nothing.
  std::string from = path_of(o);
  if (!destination) return;
  std::string to = item_path(destination);
  WIN32_FIND_DATAA d;
  // A destination that is an existing folder receives the file under its own name: note.txt copied
  // to D:\b becomes D:\b\note.txt. Anything else is taken as the full path of the copy.
  if (look_up(to, &d) && (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) to = child_path(to, split_path(from).name);
  // FALSE lets the copy replace an existing file, unlike the rename in fileNameSetter.
  CopyFileA(os_path(from).c_str(), os_path(to).c_str(), FALSE);
}

void FolderItemSaveAsPicture(Object* o, Object*) { path_of(o); }

// ---- global entries ----

Object* RuntimeGetFolderItem(StringRecord* path) {
  return new_folder_item(combine_paths(application_folder(), text(path), true));
}
Object* RuntimeGetTrueFolderItem(StringRecord* path) { return RuntimeGetFolderItem(path); }

// The open and save dialogs: a filter from the named file types, a 256-byte
// name starting empty, the frontmost window as owner; nil when cancelled.
Object* RuntimeGetOpenFolderItem(StringRecord* types) { return choose_in_dialog(text(types), false); }
Object* RuntimeGetSaveFolderItem(StringRecord* types) { return choose_in_dialog(text(types), true); }
// Takes the text as the path itself, without combining it with the application's folder as
// RuntimeGetFolderItem does.
Object* FolderItemFromPath(StringRecord* path) { return new_folder_item(text(path)); }

int32_t getVolumeCount() {
  DWORD drives = GetLogicalDrives();
  int32_t n = 0;
  // Bit 0 stands for drive A and bit 25 for Z; with only C and D present the mask is 1100 in
  // binary and the count 2.
  for (int i = 0; i < 26; ++i) n += (drives >> i) & 1;
  return n;
}

Object* getVolume(int32_t index) {
  DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!((drives >> i) & 1)) continue;
    // The index is 0-based and counts only the drives present. With A, C and D, index 1 passes A,
    // drops to 0 and stops at C. A negative index never meets 0 and gives nil.
    if (index-- == 0) return new_folder_item(std::string{static_cast<char>('A' + i), ':'});
  }
  return nullptr;
}

}  // namespace zq::entry
