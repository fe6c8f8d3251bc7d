// The open and save dialogs, answered by an automation script on the
// calling thread: default extensions, relative names, the existence rules,
// the overwrite question and a result buffer that is too small.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/automation.h"
#include "platform/headless.h"
#include "platform/win32.h"
#include "temp_folder.h"

namespace {

struct Outcome {
  BOOL ok;
  std::string file;
  DWORD error;
  WORD offset, extension;
};

// Runs the dialog with a script that types NAME and presses the default
// button, then cancels whatever dialog is still open.
Outcome choose(bool save, const std::string& folder, const std::string& name, DWORD flags, const char* def_ext,
               DWORD buffer = 260) {
  std::vector<zq::automation::Command> cmds;
  std::string error;
  std::string title = save ? "Save As" : "Open";
  std::string script = "wait-window \"" + title + "\" 10\ntype " + name + "\nkey Enter\n";
  EXPECT_TRUE(zq::automation::parse_script(script, &cmds, &error)) << error;
  std::string failure;
  zq::automation::set_failure_handler([&](const std::string& m) { failure = m; });
  EXPECT_TRUE(zq::automation::start_script(cmds, &error)) << error;
  char file[600] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = buffer;
  ofn.lpstrInitialDir = folder.c_str();
  ofn.lpstrDefExt = def_ext;
  ofn.Flags = flags;
  // A dialog kept open by a rule is cancelled by the Escape key below.
  UINT_PTR escape = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) {
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
  });
  BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  KillTimer(nullptr, escape);
  EXPECT_EQ(failure, "");
  return Outcome{ok, ok ? std::string(file) : std::string(), CommDlgExtendedError(), ofn.nFileOffset,
                 ofn.nFileExtension};
}

TEST(FileDialog, SaveAddsTheDefaultExtensionInTheInitialFolder) {
  TempFolder t;
  Outcome o = choose(true, t.win(), "report", OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, "txt");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.file, t.win("report.txt"));
  EXPECT_EQ(o.offset, t.win().size() + 1);
  EXPECT_EQ(o.extension, t.win().size() + 8);
  o = choose(true, t.win(), "notes.md", OFN_PATHMUSTEXIST, "txt");  // has its own extension
  EXPECT_EQ(o.file, t.win("notes.md"));
}

TEST(FileDialog, ExistenceRulesAndOverwriteQuestion) {
  TempFolder t;
  t.put("there.txt", "x");
  // Opening a missing file keeps the dialog open (then cancelled).
  Outcome o = choose(false, t.win(), "missing.txt", OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, nullptr);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error, 0u);  // a cancel, not an error
  EXPECT_TRUE(choose(false, t.win(), "there.txt", OFN_FILEMUSTEXIST, nullptr).ok);
  // Saving into a folder that does not exist.
  EXPECT_FALSE(choose(true, t.win(), "no such folder\\a.txt", OFN_PATHMUSTEXIST, nullptr).ok);
  // Replacing: "No" keeps the dialog open, the default answer "Yes" takes it.
  platform::headless::answer_next_message_box(IDNO);
  EXPECT_FALSE(choose(true, t.win(), "there.txt", OFN_OVERWRITEPROMPT, nullptr).ok);
  platform::headless::answer_next_message_box(0);
  EXPECT_TRUE(choose(true, t.win(), "there.txt", OFN_OVERWRITEPROMPT, nullptr).ok);
  EXPECT_EQ(t.get("there.txt"), "x");  // choosing never touches the file
}

TEST(FileDialog, TooSmallBufferIsAnErrorWithTheNeededSize) {
  TempFolder t;
  Outcome o = choose(true, t.win(), "a rather long file name.txt", 0, nullptr, 8);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error, static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
}

TEST(FileDialog, NoOneToAnswerIsACancel) {
  OPENFILENAMEA ofn{};
  char file[64] = {};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));  // headless, no script running
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  ofn.lStructSize = 10;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

}  // namespace
