// The file calls of the platform layer on real files: the path map, copies,
// moves and deletes that never lose data, searches, attributes and times.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/path_map.h"
#include "platform/win32.h"
#include "temp_folder.h"

namespace {

// A refused path fails the running test but does not stop it. The string is returned as it stands,
// so the caller's comparison still runs and names the expected value too.
std::string to_posix(const char* w) {
  std::string p;
  DWORD e = 0;
  EXPECT_TRUE(platform::windows_to_posix(w, &p, &e)) << w;
  return p;
}

// C: and d: both map to the one POSIX root, and a path with a drive but no leading separator stays
// relative. Runs of either separator become one slash, trailing dots and spaces of a name are
// dropped, and a trailing separator is kept. The paths are meant not to exist, because existing
// names would take the letter case found on disk.
TEST(PathMap, DrivesSeparatorsAndRelativePaths) {
  struct Case {
    const char* windows;
    const char* posix;
  } cases[] = {
      {"C:\\", "/"},
      {"C:\\no such dir\\f.txt", "/no such dir/f.txt"},
      {"d:/no-such//x\\\\y", "/no-such/x/y"},
      {"\\no-such\\x", "/no-such/x"},
      {"no-such\\x", "no-such/x"},
      {"C:no-such", "no-such"},
      {"\\\\?\\C:\\no-such\\a", "/no-such/a"},
      {"C:\\no-such\\name. . ", "/no-such/name"},
      {"C:\\no-such\\dir\\", "/no-such/dir/"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_posix(c.windows), c.posix) << c.windows;
  std::string p;
  DWORD e = 0;
  // Refused paths report their reason through the last argument. A server share has no place under
  // the root and gives a different error from an empty path.
  EXPECT_FALSE(platform::windows_to_posix("\\\\server\\share\\x", &p, &e));
  EXPECT_EQ(e, static_cast<DWORD>(ERROR_BAD_NETPATH));
  EXPECT_FALSE(platform::windows_to_posix("", &p, &e));
  EXPECT_EQ(e, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(platform::posix_to_windows("/"), "C:\\");
  // The way back also resolves dot parts: the single dot vanishes and b is cancelled by the two
  // dots after it, which leaves a and c.
  EXPECT_EQ(platform::posix_to_windows("/a/./b/../c"), "C:\\a\\c");
}

TEST(PathMap, LetterCaseIsResolvedAgainstExistingNames) {
  TempFolder t;
  mkdir(t.px("Data Folder").c_str(), 0777);
  t.put("Data Folder/ReadMe.TXT", "x");
  // Both the folder part and the file part are written in the wrong case, so the lookup has to
  // correct each component on its own.
  std::string w = t.win("DATA FOLDER\\readme.txt");
  EXPECT_EQ(to_posix(w.c_str()), t.px("Data Folder/ReadMe.TXT"));
  // An exact match wins over a folded one; a missing name stays as written.
  t.put("readme.txt", "y");
  // This name and the previous one differ only in case, so the test needs a temporary folder on a
  // case-sensitive file system.
  t.put("README.TXT", "z");
  EXPECT_EQ(to_posix(t.win("readme.txt").c_str()), t.px("readme.txt"));
  EXPECT_EQ(to_posix(t.win("Missing\\Sub").c_str()), t.px("Missing/Sub"));
}

TEST(PathMap, NonAsciiNamesRoundTripThroughTheCodePage) {
  TempFolder t;
  // The Windows side uses one byte per accented letter: E9 here must become the two bytes C3 A9 in
  // the name on disk.
  std::string ansi = t.win("caf\xE9 \xE0 la cr\xE8me.txt");  // 1252
  HANDLE h = CreateFileA(ansi.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_TRUE(t.has("caf\xC3\xA9 \xC3\xA0 la cr\xC3\xA8me.txt"));  // UTF-8 on disk
  WIN32_FIND_DATAA d;
  // C9 is the capital form of E9 in code page 1252, so the pattern matches only if case folding
  // goes beyond ASCII. The name must then come back in code page bytes, not in UTF-8.
  HANDLE f = FindFirstFileA(t.win("CAF\xC9*").c_str(), &d);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(d.cFileName, "caf\xE9 \xE0 la cr\xE8me.txt");
  FindClose(f);
  // A name on disk that is not UTF-8 comes through byte for byte and is found again.
  t.put("raw\xE9.bin", "r");
  // E9 followed by a dot is not a valid UTF-8 sequence. Asking with C9 shows that case folding
  // works on such raw names as well.
  EXPECT_NE(GetFileAttributesA(t.win("RAW\xC9.BIN").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FileCalls, CreateReadWriteSeekAndLength) {
  TempFolder t;
  std::string p = t.win("a.bin");
  HANDLE h = CreateFileA(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buf[16] = {};
  // Only five bytes remain after offset 6, so a request for 16 succeeds with a short count. The
  // string is built from n because the count, not the buffer size, tells what was read.
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "world");
  // The read left the pointer at 11, and 11 - 20 is below zero. The call must fail, and the seek
  // after it uses an absolute position, so it does not depend on where the pointer was left.
  EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(h, 5, nullptr, FILE_BEGIN), 5u);
  // The end is set at the current pointer, which is 5, so the file is cut from eleven bytes to
  // "hello".
  EXPECT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));
  // A closed handle must be recognised as invalid, not accepted a second time.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(t.get("a.bin"), "hello");

  EXPECT_EQ(CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  // The two failures are told apart: a missing folder on the way gives "path not found", while a
  // missing last name in an existing folder gives "file not found".
  EXPECT_EQ(CreateFileA(t.win("none\\x").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(CreateFileA(t.win("none").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileCalls, ReadOnlyFilesAreNeitherWrittenNorDeleted) {
  TempFolder t;
  t.put("ro.txt", "keep");
  std::string p = t.win("ro.txt");
  ASSERT_TRUE(SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(GetFileAttributesA(p.c_str()) & FILE_ATTRIBUTE_READONLY);
  // CREATE_ALWAYS and _lcreat would empty an existing file, so the refusal has to come before any
  // truncation. The content check further down proves that it did.
  EXPECT_EQ(CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(_lcreat(p.c_str(), 0), HFILE_ERROR);
  EXPECT_EQ(_lopen(p.c_str(), OF_READWRITE), HFILE_ERROR);
  EXPECT_FALSE(DeleteFileA(p.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  t.put("src.txt", "new");
  // FALSE permits overwriting and the move flag permits replacing, yet the read-only attribute of
  // the target outranks both. The failed move must also leave its source in place.
  EXPECT_FALSE(CopyFileA(t.win("src.txt").c_str(), p.c_str(), FALSE));
  EXPECT_FALSE(MoveFileExA(t.win("src.txt").c_str(), p.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(t.get("ro.txt"), "keep");
  EXPECT_EQ(t.get("src.txt"), "new");
  // Clearing the attribute is enough to make the same file deletable again.
  ASSERT_TRUE(SetFileAttributesA(p.c_str(), 0));
  EXPECT_TRUE(DeleteFileA(p.c_str()));
  EXPECT_FALSE(t.has("ro.txt"));
}

TEST(FileCalls, CopyNeverTruncatesAndHonoursExistingTargets) {
  TempFolder t;
  t.put("a.txt", "alpha");
  t.put("b.txt", "bravo");
  std::string a = t.win("a.txt"), b = t.win("b.txt");
  // Onto itself, also under another letter case.
  EXPECT_FALSE(CopyFileA(a.c_str(), a.c_str(), FALSE));
  // The second name is a different string for the same file. Comparing the path texts would miss
  // it, and opening the target for writing could empty the source.
  EXPECT_FALSE(CopyFileA(a.c_str(), t.win("A.TXT").c_str(), FALSE));
  EXPECT_EQ(t.get("a.txt"), "alpha");
  // TRUE as the last argument means fail if the target exists, so b.txt must keep its own text
  // until the next copy, which passes FALSE.
  EXPECT_FALSE(CopyFileA(a.c_str(), b.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(t.get("b.txt"), "bravo");
  EXPECT_TRUE(CopyFileA(a.c_str(), b.c_str(), FALSE));
  EXPECT_EQ(t.get("b.txt"), "alpha");
  // The target already holds "alpha" from the copy above. A missing source has to be noticed
  // before the target is touched.
  EXPECT_FALSE(CopyFileA(t.win("missing").c_str(), b.c_str(), FALSE));
  EXPECT_EQ(t.get("b.txt"), "alpha");
  EXPECT_FALSE(CopyFileA(a.c_str(), t.win("no dir\\b.txt").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // No temporary file is left behind.
  WIN32_FIND_DATAA d;
  HANDLE f = FindFirstFileA(t.win("*.*").c_str(), &d);
  int n = 0;
  // The first entry is already in d when the loop starts, so it is counted before the next one is
  // asked for. Without the two dot entries, only a.txt and b.txt may remain.
  do {
    if (std::strcmp(d.cFileName, ".") && std::strcmp(d.cFileName, "..")) ++n;
  } while (FindNextFileA(f, &d));
  FindClose(f);
  EXPECT_EQ(n, 2);
}

TEST(FileCalls, MoveNeverReplacesSilently) {
  TempFolder t;
  t.put("a.txt", "alpha");
  t.put("b.txt", "bravo");
  // A blocked move reports ERROR_ALREADY_EXISTS, whereas a blocked copy reports ERROR_FILE_EXISTS.
  // Callers may tell the two apart, so keep both codes.
  EXPECT_FALSE(MoveFileA(t.win("a.txt").c_str(), t.win("b.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(t.get("a.txt"), "alpha");
  EXPECT_EQ(t.get("b.txt"), "bravo");
  // B.TXT names b.txt: still an existing target.
  EXPECT_FALSE(MoveFileA(t.win("a.txt").c_str(), t.win("B.TXT").c_str()));
  // Changing only the letter case renames the file itself.
  EXPECT_TRUE(MoveFileA(t.win("a.txt").c_str(), t.win("A.txt").c_str()));
  EXPECT_EQ(t.get("A.txt"), "alpha");
  EXPECT_FALSE(t.has("a.txt"));
  mkdir(t.px("sub").c_str(), 0777);
  // SUB has to resolve to the existing folder sub, and the file lands there under its new name.
  EXPECT_TRUE(MoveFileA(t.win("A.txt").c_str(), t.win("SUB\\c.txt").c_str()));
  EXPECT_EQ(t.get("sub/c.txt"), "alpha");
  // Replacing works only because the flag asks for it; the plain move onto b.txt was refused
  // above.
  EXPECT_TRUE(MoveFileExA(t.win("sub\\c.txt").c_str(), t.win("b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(t.get("b.txt"), "alpha");
}

TEST(FileCalls, FoldersAndSearches) {
  TempFolder t;
  EXPECT_TRUE(CreateDirectoryA(t.win("New Folder").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(t.win("new folder").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last folder of a path is created. Here x does not exist, so nothing is made.
  EXPECT_FALSE(CreateDirectoryA(t.win("x\\y").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  t.put("New Folder/b.txt", "12345");
  t.put("New Folder/a.dat", "");
  t.put("New Folder/.hidden", "");
  WIN32_FIND_DATAA d;
  HANDLE f = FindFirstFileA(t.win("new folder\\*.TXT").c_str(), &d);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(d.cFileName, "b.txt");
  EXPECT_EQ(d.nFileSizeLow, 5u);
  // Running out of matches is a normal end, and its error code is what separates it from a real
  // failure.
  EXPECT_FALSE(FindNextFileA(f, &d));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(f));
  f = FindFirstFileA(t.win("New Folder\\*").c_str(), &d);
  std::string names;
  do names += std::string(d.cFileName) + "|";
  while (FindNextFileA(f, &d));
  FindClose(f);
  // The dot entries come first and the rest are in name order, not in the order of creation: b.txt
  // was made before a.dat. A plain star also finds the hidden file.
  EXPECT_EQ(names, ".|..|.hidden|a.dat|b.txt|");
  // The hidden attribute follows from the leading dot of the name; nothing here set it.
  EXPECT_TRUE(GetFileAttributesA(t.win("New Folder\\.hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(GetFileAttributesA(t.win("New Folder").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(FindFirstFileA(t.win("nothing\\*").c_str(), &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(RemoveDirectoryA(t.win("New Folder").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
}

TEST(FileCalls, TimesAndCalendar) {
  // The fields run year, month, day of week, day, hour, minute, second, millisecond, so this is 1
  // January 2023, 12:30:15.250.
  SYSTEMTIME st{2023, 1, 0, 1, 12, 30, 15, 250};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wDayOfWeek, 0);  // a Sunday
  EXPECT_EQ(back.wYear, 2023);
  EXPECT_EQ(back.wMilliseconds, 250);
  // 2023 is not a leap year, so 29 February must be refused and not rolled over to 1 March.
  SYSTEMTIME bad{2023, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
  // The top bit of the 64-bit value is set, which is beyond the range that can be turned into a
  // calendar date.
  FILETIME huge{0, 0x80000000u};
  EXPECT_FALSE(FileTimeToSystemTime(&huge, &back));
  SYSTEMTIME epoch{1601, 1, 0, 1, 0, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
  // File times count from the start of 1601, so that moment is zero in both halves, and joining
  // them with OR tests both at once.
  EXPECT_EQ(ft.dwLowDateTime | ft.dwHighDateTime, 0u);

  TempFolder t;
  t.put("f.txt", "x");
  HANDLE h = CreateFileA(t.win("f.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SYSTEMTIME when{2001, 9, 0, 8, 7, 6, 5, 0};
  FILETIME w, c;
  SystemTimeToFileTime(&when, &w);
  SYSTEMTIME made{1999, 12, 0, 31, 23, 59, 58, 0};
  SystemTimeToFileTime(&made, &c);
  // The order is creation, last access, last write. The null pointer leaves the access time alone.
  EXPECT_TRUE(SetFileTime(h, &c, nullptr, &w));
  CloseHandle(h);
  WIN32_FIND_DATAA d;
  HANDLE f = FindFirstFileA(t.win("F.TXT").c_str(), &d);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  FindClose(f);
  EXPECT_EQ(CompareFileTime(&d.ftLastWriteTime, &w), 0);
  EXPECT_EQ(CompareFileTime(&d.ftCreationTime, &c), 0);

  char buf[64];
  SYSTEMTIME s{2024, 3, 0, 5, 14, 7, 9, 0};
  // The day of week passed in is 0, a Sunday, but the long form below says Tuesday. The weekday is
  // therefore worked out from the date and the field is ignored.
  EXPECT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &s, nullptr, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "3/5/2024");
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &s, nullptr, buf, sizeof buf);
  EXPECT_STREQ(buf, "Tuesday, March 5, 2024");
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &s, nullptr, buf, sizeof buf);
  // 14:07:09 turns into a twelve-hour time whose hour has no leading zero, while minutes and
  // seconds keep theirs.
  EXPECT_STREQ(buf, "2:07:09 PM");
  GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &s, nullptr, buf, sizeof buf);
  EXPECT_STREQ(buf, "2:07 PM");
}

TEST(FileCalls, SystemFoldersAreWindowsPaths) {
  char buf[1024];
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  ASSERT_GT(n, 3u);
  EXPECT_EQ(std::string(buf, 3), "C:\\");
  EXPECT_EQ(std::strchr(buf, '/'), nullptr);
  n = GetTempPathA(sizeof buf, buf);
  ASSERT_GT(n, 0u);
  // The returned length leaves out the closing zero, so this is the last character. The trailing
  // separator lets a file name be appended directly.
  EXPECT_EQ(buf[n - 1], '\\');
  char name[MAX_PATH];
  // A unique number of 0 asks the call to choose one itself and to create the file, which is why
  // the test has to delete it.
  UINT u = GetTempFileNameA(buf, "zqt", 0, name);
  ASSERT_NE(u, 0u);
  EXPECT_NE(std::strstr(name, "\\zqt"), nullptr);
  EXPECT_NE(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES);  // reserved by creating it
  EXPECT_TRUE(DeleteFileA(name));
  EXPECT_GT(GetCurrentDirectoryA(sizeof buf, buf), 0u);
  EXPECT_EQ(buf[1], ':');
  // Each bit stands for a drive letter, starting with A at bit 0. The value 4 is bit 2, so C is
  // the only drive listed.
  EXPECT_EQ(GetLogicalDrives(), 4u);
}

TEST(FileCalls, OldHandleCallsGoThroughThePathMapAndZeroWriteSetsTheEnd) {
  TempFolder t;
  t.put("Old.TXT", "0123456789");
  HFILE f = _lopen(t.win("old.txt").c_str(), OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_llseek(f, 4, FILE_BEGIN), 4);
  // Writing zero bytes cuts the file at the current position: ten bytes become four, as the seek
  // to the end confirms.
  EXPECT_EQ(_lwrite(f, "", 0), 0u);
  EXPECT_EQ(_llseek(f, 0, FILE_END), 4);
  // Seeking past the end is allowed and does not lengthen the file by itself.
  EXPECT_EQ(_llseek(f, 8, FILE_BEGIN), 8);
  EXPECT_EQ(_lwrite(f, "", 0), 0u);  // lengthens with zero bytes
  _lclose(f);
  // The explicit length of 8 is needed because a string built from the bare literal would stop at
  // its first zero byte.
  EXPECT_EQ(t.get("Old.TXT"), std::string("0123\0\0\0\0", 8));
}

}  // namespace
