// GetOpenFileNameA and GetSaveFileNameA (see platform/commdlg.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "extended_error.h"
#include "platform/commdlg.h"
#include "platform/modal_dialog.h"
#include "platform/win32.h"

namespace {

// Runs the open and save dialogs through one path, with a flag to tell them apart. run checks the
// structure, creates the controls and gives Chooser::accept to run_modal as the button handler.
// accept moves into a folder, refuses the name, or stores the full path in chosen; after OK,
// write_result copies that path to the caller's buffers. The folder in Chooser changes as the user
// opens folders, and later relative names are joined to it.
constexpr int kFolderLabel = 0x0441;  // stc2
constexpr int kNameLabel = 0x0442;    // stc3
constexpr int kNameField = 0x0480;    // edt1

// A drive prefix alone is enough, so "C:a.txt" counts as absolute and joined leaves it as typed.
bool is_absolute(const std::string& p) {
  return (p.size() >= 2 && p[1] == ':') || (!p.empty() && (p[0] == '\\' || p[0] == '/'));
}

// folder is written only when the path exists, so a caller must give it a starting value.
bool exists(const std::string& p, bool* folder = nullptr) {
  DWORD a = GetFileAttributesA(p.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  if (folder) *folder = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return true;
}

std::string joined(const std::string& dir, const std::string& name) {
  if (is_absolute(name) || dir.empty()) return name;
  char last = dir.back();
  return (last == '\\' || last == '/') ? dir + name : dir + "\\" + name;
}

// Index where the file name begins: 8 for "C:\docs\a.txt", 2 for "C:a.txt" and 0 for "a.txt".
size_t name_start(const std::string& path) {
  size_t k = path.find_last_of("\\/");
  return k == std::string::npos ? (path.size() >= 2 && path[1] == ':' ? 2 : 0) : k + 1;
}

std::string text_of(HWND h) {
  char buf[1024];
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t k = 0;
  while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
  return s.substr(k);
}

struct Chooser {
  OPENFILENAMEA* ofn;
  bool save;
  std::string title;
  std::string folder;
  std::string chosen;

  // The button handler: true when the name is acceptable (chosen is set).
  bool accept(HWND dialog) {
    std::string name = trimmed(text_of(GetDlgItem(dialog, kNameField)));
    if (name.empty()) return false;
    std::string path = joined(folder, name);
    bool is_folder = false;
    if (exists(path, &is_folder) && is_folder) {  // a folder name opens the folder
      folder = path;
      SetWindowTextA(GetDlgItem(dialog, kFolderLabel), folder.c_str());
      SetWindowTextA(GetDlgItem(dialog, kNameField), "");
      return false;
    }
    // Only the name part is searched for a dot, so with a default extension of "txt",
    // "C:\v1.2\report" still becomes "C:\v1.2\report.txt".
    std::string file = path.substr(name_start(path));
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt && file.find('.') == std::string::npos)
      path += std::string(".") + ofn->lpstrDefExt;
    // The parent keeps its trailing separator; it is empty for a bare name, and then there is no
    // folder to check.
    std::string parent = path.substr(0, name_start(path));
    if ((ofn->Flags & OFN_PATHMUSTEXIST) && !parent.empty() && !exists(parent)) {
      MessageBoxA(dialog, (path + "\nPath does not exist.\nCheck the path and try again.").c_str(), title.c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    // Tested after the default extension is added, so both prompts below depend on the path that
    // would be returned.
    bool there = exists(path);
    if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !there) {
      MessageBoxA(dialog, (file + "\nFile not found.\nCheck the file name and try again.").c_str(), title.c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && there &&
        MessageBoxA(dialog, (file + " already exists.\nDo you want to replace it?").c_str(), title.c_str(),
                    MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return false;
    chosen = path;
    return true;
  }
};

std::string start_folder(const OPENFILENAMEA* ofn) {
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) return ofn->lpstrInitialDir;
  char buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  // GetCurrentDirectoryA returns 0 on failure and the needed size when the buffer is too small.
  // Either gives an empty folder, and joined then uses the name alone.
  return n && n < sizeof buf ? std::string(buf) : std::string();
}

BOOL write_result(OPENFILENAMEA* ofn, const std::string& path) {
  if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
      // By Windows convention the needed size, terminator included, goes into the first two bytes
      // of the buffer: a path of 300 characters stores 301. This is why at least two bytes of room
      // are required, and larger sizes are capped to fit a WORD.
      WORD need = static_cast<WORD>(path.size() + 1 > 0xFFFF ? 0xFFFF : path.size() + 1);
      std::memcpy(ofn->lpstrFile, &need, sizeof need);
    }
    zq::platform::set_dialog_error(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  size_t start = name_start(path);
  ofn->nFileOffset = static_cast<WORD>(start);
  size_t dot = path.find_last_of('.');
  // Points just past the last dot of the name: for "C:\docs\a.txt" the offset is 8 and the
  // extension 10. A dot in a folder name lies before start and gives 0.
  ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= start ? dot + 1 : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle) {
    std::string title = path.substr(start);
    // Cuts a long title to leave room for the terminator; the check for a nonzero nMaxFileTitle
    // keeps the subtraction from wrapping.
    size_t n = title.size() < ofn->nMaxFileTitle - 1 ? title.size() : ofn->nMaxFileTitle - 1;
    std::memcpy(ofn->lpstrFileTitle, title.c_str(), n);
    ofn->lpstrFileTitle[n] = 0;
  }
  return TRUE;
}

BOOL run(OPENFILENAMEA* ofn, bool save) {
  zq::platform::set_dialog_error(0);
  // The size is checked before other fields are read. A structure 12 bytes longer is also
  // accepted, and nothing past the declared fields is used.
  if (!ofn || (ofn->lStructSize != sizeof(OPENFILENAMEA) && ofn->lStructSize != sizeof(OPENFILENAMEA) + 12)) {
    zq::platform::set_dialog_error(CDERR_STRUCTSIZE);
    return FALSE;
  }
  Chooser c{ofn, save, ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open"),
            start_folder(ofn), {}};
  if (!zq::platform::someone_can_answer()) {
    std::fprintf(stderr, "[Dialog] %s: cancelled, no one to answer\n", c.title.c_str());
    std::fflush(stderr);
    return FALSE;
  }
  using namespace zq::platform;
  HWND d = create_dialog_window(ofn->hwndOwner, c.title, 400, 110);
  if (!d) {
    zq::platform::set_dialog_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  add_dialog_control(d, "STATIC", "Folder:", SS_LEFT, -1, 10, 12, 60, 16);
  add_dialog_control(d, "STATIC", c.folder.c_str(), SS_LEFT | SS_NOPREFIX, kFolderLabel, 75, 12, 315, 16);
  add_dialog_control(d, "STATIC", "File &name:", SS_LEFT, kNameLabel, 10, 42, 60, 16);
  // strnlen stops at nMaxFile, so a caller's buffer without a terminator is not read past its end.
  std::string initial = ofn->lpstrFile && ofn->nMaxFile ? std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)) : "";
  HWND field = add_dialog_control(d, "EDIT", initial.c_str(), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kNameField, 75,
                                  40, 315, 20);
  add_dialog_control(d, "BUTTON", save ? "&Save" : "&Open", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 230, 76, 75, 24);
  add_dialog_control(d, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 315, 76, 75, 24);
  SendMessageA(field, EM_SETSEL, 0, -1);
  // c is captured by reference so that a folder change lasts from one press to the next and chosen
  // is still there for write_result.
  int answer = run_modal(d, ofn->hwndOwner, field, IDOK, [&c](HWND dialog, int id) {
    return id == IDOK ? c.accept(dialog) : false;
  });
  if (answer != IDOK) return FALSE;
  // Can still return FALSE after OK, with FNERR_BUFFERTOOSMALL set, when the path does not fit.
  return write_result(ofn, c.chosen);
}

}  // namespace

extern "C" {
BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) { return run(ofn, false); }
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) { return run(ofn, true); }
}
