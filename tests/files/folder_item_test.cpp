// Folder items on real files: the path algebra, attributes, renames,
// copies and deletes that lose no data, listings, dates and launching.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "entry_decls.h"
#include "files/date_object.h"
#include "files/file_types.h"
#include "files/folder_item.h"
#include "files/path_parts.h"
#include "platform/shell32.h"
#include "runtime_fixture.h"
#include "temp_folder.h"

using namespace zq;
using namespace files_test;
namespace e = zq::entry;

namespace {

// In each split row, root, folder and name joined together give the path again, so no character is
// lost. Separators stay with the part before them: "C:\\dir\\sub\\file.txt" gives "C:\\",
// "dir\\sub\\" and "file.txt".
TEST(PathParts, SplitParentAndCombine) {
  struct Split {
    const char* path;
    const char* root;
    const char* folder;
    const char* name;
  } splits[] = {
      {"C:\\dir\\sub\\file.txt", "C:\\", "dir\\sub\\", "file.txt"},
      {"C:\\", "C:\\", "", ""},
      {"C:", "C:", "", ""},
      {"\\\\srv\\share\\x", "\\\\srv\\", "share\\", "x"},
      {"rel\\name", "", "rel\\", "name"},
  };
  for (const Split& s : splits) {
    files::PathParts p = files::split_path(s.path);
    EXPECT_EQ(p.root, s.root) << s.path;
    EXPECT_EQ(p.folder, s.folder) << s.path;
    EXPECT_EQ(p.name, s.name) << s.path;
  }
  struct Parent {
    const char* path;
    // Parents carry no trailing backslash, so "C:\\dir" and "C:\\" both lead to "C:", which has
    // none. That is what lets a walk upwards end.
    const char* parent;  // null: none
  } parents[] = {
      {"C:\\dir\\file", "C:\\dir"}, {"C:\\dir", "C:"}, {"C:\\", "C:"}, {"C:", nullptr},
      {"name", nullptr},           {"\\\\srv\\share", "\\\\srv"}, {"\\\\srv", nullptr},
  };
  for (const Parent& p : parents) {
    EXPECT_EQ(files::has_parent(p.path), p.parent != nullptr) << p.path;
    // parent_path is asked only where a parent exists; has_parent is the question to put first.
    if (p.parent) EXPECT_EQ(files::parent_path(p.path), p.parent) << p.path;
  }
  struct Combine {
    const char* base;
    const char* second;
    // True when base is itself a folder, so second goes below it. False when base is a file whose
    // name is replaced: "C:\\d\\a.txt" with "b.txt" gives "C:\\d\\b.txt". A second path with a
    // drive wins outright, and one that starts with a backslash keeps only the drive of base.
    bool folder;
    const char* result;
  } combines[] = {
      {"C:\\app", "data.txt", true, "C:\\app\\data.txt"},
      {"C:\\app", "C:\\x.txt", true, "C:\\x.txt"},
      {"C:\\app", "\\x.txt", true, "C:\\x.txt"},
      {"C:\\app", "sub\\x.txt", true, "C:\\app\\sub\\x.txt"},
      {"C:\\d\\a.txt", "b.txt", false, "C:\\d\\b.txt"},
      {"C:\\d\\a.txt", "e\\b.txt", false, "C:\\d\\e\\b.txt"},
  };
  for (const Combine& c : combines) EXPECT_EQ(files::combine_paths(c.base, c.second, c.folder), c.result) << c.second;
}

// Calls the runtime entries directly, as a program would. googletest builds a new fixture object
// for each test, so each one works in its own temporary folder; win() gives a path as the program
// sees it, px() the same place on the host.
class FolderItems : public ::testing::Test {
 protected:
  void SetUp() override { setup_runtime(); }
  ObjectHandle item(const std::string& name) { return own(e::FolderItemFromPath(Arg(t.win(name)))); }
  std::string path(const ObjectHandle& i) { return str(e::fileAbsolutePathGetter(i.get(), 0)); }
  TempFolder t;
};

TEST_F(FolderItems, MissingFileAndPlainFile) {
  ObjectHandle missing = item("missing.txt");
  EXPECT_FALSE(e::fileExistsGetter(missing.get(), 0));
  EXPECT_EQ(e::fileSizeGetter(missing.get(), 0), 0);
  EXPECT_TRUE(e::fileVisibleGetter(missing.get(), 0));
  EXPECT_FALSE(e::fileDirectoryGetter(missing.get(), 0));
  EXPECT_EQ(e::folderGetCreation(missing.get(), 0), nullptr);
  EXPECT_EQ(e::FolderItemOpenTextFile(missing.get()), nullptr);

  t.put("five.bin", "12345");
  // The file was written in lower case: lookup ignores case, yet the item goes on reporting the
  // name it was given.
  ObjectHandle five = item("FIVE.BIN");
  EXPECT_TRUE(e::fileExistsGetter(five.get(), 0));
  EXPECT_EQ(e::fileSizeGetter(five.get(), 0), 5);
  EXPECT_EQ(str(e::fileNameGetter(five.get(), 0)), "FIVE.BIN");
  ObjectHandle folder = own(e::FolderItemFromPath(Arg(t.win())));
  EXPECT_TRUE(e::fileDirectoryGetter(folder.get(), 0));
}

TEST_F(FolderItems, LockedFilesKeepTheirData) {
  t.put("keep.txt", "precious");
  ObjectHandle f = item("keep.txt");
  e::fileLockedSetter(f.get(), 0, 1);
  EXPECT_TRUE(e::fileLockedGetter(f.get(), 0));
  EXPECT_EQ(e::FolderItemCreateTextFile(f.get()), nullptr);
  EXPECT_EQ(e::FolderItemAppendTextFile(f.get()), nullptr);
  EXPECT_EQ(e::FolderItemCreateBinaryFile(f.get(), Arg("")), nullptr);
  // With 1 as second argument the open is refused on a locked file, while 0 further down still
  // gives a reader.
  EXPECT_EQ(e::FolderItemOpenBinaryFile(f.get(), 1), nullptr);
  e::FolderItemDelete(f.get());
  // One check for all the attempts above: had any of them truncated, replaced or deleted the file,
  // the text would be gone.
  EXPECT_EQ(t.get("keep.txt"), "precious");
  ObjectHandle reader = own(e::FolderItemOpenBinaryFile(f.get(), 0));
  EXPECT_NE(reader.get(), nullptr);
  e::fileLockedSetter(f.get(), 0, 0);
  EXPECT_FALSE(e::fileLockedGetter(f.get(), 0));
  e::fileVisibleSetter(f.get(), 0, 0);
  // Hidden needs user attributes on the file system; where it took, it reads back.
  if (!e::fileVisibleGetter(f.get(), 0)) {
    e::fileVisibleSetter(f.get(), 0, 1);
    EXPECT_TRUE(e::fileVisibleGetter(f.get(), 0));
  }
}

// A refused rename must leave the item on its old path. If it moved on regardless, the delete that
// follows would hit b.txt, a file the caller never owned through this item.
TEST_F(FolderItems, RenameFollowsOnlyWhenItSucceeds) {
  t.put("a.txt", "alpha");
  t.put("b.txt", "bravo");
  ObjectHandle a = item("a.txt");
  e::fileNameSetter(a.get(), 0, Arg("b.txt"));  // the target exists: refused
  EXPECT_EQ(path(a), t.win("a.txt"));
  EXPECT_EQ(t.get("b.txt"), "bravo");
  e::FolderItemDelete(a.get());  // deletes a.txt, never b.txt
  EXPECT_FALSE(t.has("a.txt"));
  EXPECT_EQ(t.get("b.txt"), "bravo");

  ObjectHandle b = item("b.txt");
  // \xE9 is é in the program's single-byte text; on disk the name is UTF-8, where the same letter
  // is the two bytes C3 A9.
  e::fileNameSetter(b.get(), 0, Arg("c d \xE9.txt"));
  EXPECT_EQ(path(b), t.win("c d \xE9.txt"));
  EXPECT_EQ(t.get("c d \xC3\xA9.txt"), "bravo");
  e::fileNameSetter(b.get(), 0, Arg("no such folder\\x.txt"));  // missing parent
  EXPECT_EQ(path(b), t.win("c d \xE9.txt"));
  EXPECT_EQ(t.get("c d \xC3\xA9.txt"), "bravo");
}

// A folder as target receives the file under its own name, while a file as target is overwritten.
// Copying a file onto itself has to be recognised first, because opening the target for writing
// would empty the source.
TEST_F(FolderItems, CopyIntoFoldersAndNeverOntoItself) {
  t.put("src.txt", "source");
  mkdir(t.px("dest").c_str(), 0777);
  ObjectHandle src = item("src.txt");
  ObjectHandle dest = item("dest");
  e::FolderItemCopyFileTo(src.get(), dest.get());
  EXPECT_EQ(t.get("dest/src.txt"), "source");
  e::FolderItemCopyFileTo(src.get(), src.get());
  // Names the same file in other letters, so comparing the two paths byte by byte would not notice
  // the self-copy.
  ObjectHandle upper = item("SRC.TXT");
  e::FolderItemCopyFileTo(src.get(), upper.get());
  EXPECT_EQ(t.get("src.txt"), "source");
  ObjectHandle other = item("other.txt");
  t.put("other.txt", "old");
  e::FolderItemCopyFileTo(src.get(), other.get());  // an existing target is replaced
  EXPECT_EQ(t.get("other.txt"), "source");
  // A nil target only has to return without crashing.
  e::FolderItemCopyFileTo(src.get(), nullptr);
}

TEST_F(FolderItems, ListingParentsAndChildren) {
  mkdir(t.px("d").c_str(), 0777);
  t.put("d/b.txt", "");
  t.put("d/a.txt", "");
  ObjectHandle d = item("d");
  EXPECT_EQ(e::fileCountGetter(d.get(), 0), 2);
  // Items count from 1, so with two entries both 0 and 3 are out of range and give nil.
  EXPECT_EQ(e::FolderItemItem(d.get(), 0), nullptr);
  EXPECT_EQ(e::FolderItemItem(d.get(), 3), nullptr);
  ObjectHandle first = own(e::FolderItemItem(d.get(), 1));
  // b.txt was created first, so getting a.txt here shows that the listing is sorted and not in
  // order of creation.
  EXPECT_EQ(path(first), t.win("d\\a.txt"));
  ObjectHandle child = own(e::FolderChild(d.get(), Arg("new.txt")));
  EXPECT_EQ(path(child), t.win("d\\new.txt"));
  EXPECT_FALSE(e::fileExistsGetter(child.get(), 0));
  // Walking up always ends, at the drive.
  ObjectHandle p = child;
  // The cap turns a walk that never ends into a failed check instead of a hanging test.
  int steps = 0;
  std::string last;
  while (p && steps < 100) {
    // Saved before moving up, because p is empty once the loop ends.
    last = path(p);
    p = own(e::folderParentGetter(p.get(), 0));
    ++steps;
  }
  EXPECT_LT(steps, 100);
  EXPECT_EQ(last, "C:");
  ObjectHandle drive = own(e::getVolume(0));
  EXPECT_EQ(path(drive), "C:");
  EXPECT_TRUE(e::fileDirectoryGetter(drive.get(), 0));
  EXPECT_GT(e::fileCountGetter(drive.get(), 0), 0);
  // Volumes count from 0, unlike folder entries, so the count itself is the first index out of
  // range.
  EXPECT_EQ(e::getVolume(e::getVolumeCount()), nullptr);
}

TEST_F(FolderItems, FoldersLongNamesAndMissingParents) {
  ObjectHandle nested = item("x\\y");
  e::FolderItemCreateAsFolder(nested.get());  // parent missing: nothing
  EXPECT_FALSE(t.has("x"));
  EXPECT_EQ(e::FolderItemCreateTextFile(nested.get()), nullptr);
  ObjectHandle x = item("x");
  e::FolderItemCreateAsFolder(x.get());
  e::FolderItemCreateAsFolder(nested.get());
  EXPECT_TRUE(e::fileDirectoryGetter(nested.get(), 0));
  e::FolderItemDelete(x.get());  // not empty: stays
  EXPECT_TRUE(t.has("x/y"));
  e::FolderItemDelete(nested.get());
  EXPECT_FALSE(t.has("x/y"));

  // 255 bytes is the longest file name Linux allows (NAME_MAX); the extra letter added below goes
  // one past it.
  std::string longest(255, 'n');
  ObjectHandle l = item(longest);
  ObjectHandle out = own(e::FolderItemCreateTextFile(l.get()));
  ASSERT_NE(out.get(), nullptr);
  e::TextOutputStreamWrite(out.get(), Arg("long"));
  // Closed before the file is read back, so that the check sees the finished contents.
  e::TextOutputStreamClose(out.get());
  EXPECT_EQ(t.get(longest), "long");
  ObjectHandle too_long = item(longest + "n");
  EXPECT_EQ(e::FolderItemCreateTextFile(too_long.get()), nullptr);
  // A name too long for the file system counts as a missing file, not as an error.
  EXPECT_FALSE(e::fileExistsGetter(too_long.get(), 0));
}

TEST_F(FolderItems, ApplicationFolderAndGlobalItems) {
  std::string app = files::application_folder();
  // Longer than "C:", so the application folder is more than a bare drive and the joined paths
  // below mean something.
  ASSERT_GT(app.size(), 2u);
  EXPECT_EQ(path(own(e::RuntimeGetFolderItem(Arg("data.txt")))), app + "\\data.txt");
  EXPECT_EQ(path(own(e::RuntimeGetFolderItem(Arg("C:\\x.txt")))), "C:\\x.txt");
  EXPECT_EQ(path(own(e::RuntimeGetFolderItem(Arg("\\x.txt")))), "C:\\x.txt");
  // An item made with New takes the application's folder.
  ObjectHandle fresh = own(create_instance(builtin_class(BuiltinClass::FolderItem)));
  EXPECT_EQ(path(fresh), app);
  ObjectHandle temp = own(e::getTemporaryItemsFolder());
  ASSERT_TRUE(temp);
  EXPECT_TRUE(e::fileDirectoryGetter(temp.get(), 0));
  EXPECT_EQ(e::getTrashFolder(), nullptr);
  EXPECT_EQ(e::getShutdownItemsFolder(), nullptr);
}

TEST_F(FolderItems, TypesFromTheProjectFileTypes) {
  files::set_file_types({{"Text", "TEXT", "ttxt", ".txt;.text"}, {"Any", "????", "", ""}});
  t.put("NOTES.TXT", "");
  // The extension matches regardless of case. The entry without extensions takes whatever the
  // others don't, as image.png shows.
  EXPECT_EQ(str(e::fileTypeGetter(item("NOTES.TXT").get(), 0)), "Text");
  EXPECT_EQ(str(e::fileTypeGetter(item("image.png").get(), 0)), "Any");
  std::string ext;
  // The explicit length is needed because a plain literal would stop at the first null. It adds up
  // as 5 for "Text", 13 for its patterns, 4 for "Any", 4 for "*.*", each with its null, and 2
  // closing nulls: 28.
  EXPECT_EQ(files::dialog_filter("Text;Any", &ext), std::string("Text\0*.txt;*.text\0Any\0*.*\0\0\0", 28));
  // The default extension comes from the first pattern of the first type, without its dot.
  EXPECT_EQ(ext, "txt");
  // The list is global, so it is emptied again for later tests; with no types, the same file has
  // an empty type.
  files::set_file_types({});
  EXPECT_EQ(str(e::fileTypeGetter(item("NOTES.TXT").get(), 0)), "");
}

TEST_F(FolderItems, LaunchStartsTheOpenerWithThePathAsOneArgument) {
  std::vector<std::string> seen;
  platform::headless::set_launcher([&](const std::vector<std::string>& argv) {
    seen = argv;
    return true;
  });
  // A leading dash, a semicolon and spaces would be misread by a shell or as an option. Passed as
  // one absolute path in an argument list, the name stays intact.
  t.put("-x; rm -rf ~.txt", "");
  e::FolderItemLaunch(item("-x; rm -rf ~.txt").get());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "xdg-open");
  EXPECT_EQ(seen[1], t.px("-x; rm -rf ~.txt"));
  seen.clear();
  e::FolderItemLaunch(item("missing").get());
  EXPECT_TRUE(seen.empty());
  // The launcher holds a reference to the local seen, so it has to be removed before this test
  // returns.
  platform::headless::set_launcher(nullptr);
}

TEST_F(FolderItems, DatesOfFiles) {
  t.put("f.txt", "x");
  ObjectHandle f = item("f.txt");
  ObjectHandle when = own(create_instance(builtin_class(BuiltinClass::Date)));
  e::dateTotalSecondsSetter(when.get(), 0, 3000000000.0);  // 1999-01-24 05:20:00
  e::folderSetModified(f.get(), 0, when.get());
  e::folderSetCreation(f.get(), 0, when.get());
  ObjectHandle m = own(e::folderGetModified(f.get(), 0));
  ASSERT_TRUE(m);
  // Exact comparison is fine: whole seconds of this size are represented exactly in a double and
  // survive the trip through the file's time stamp.
  EXPECT_EQ(e::dateTotalSecondsGetter(m.get(), 0), 3000000000.0);
  EXPECT_EQ(e::dateFieldGetter(m.get(), 0), 1999);
  ObjectHandle c = own(e::folderGetCreation(f.get(), 0));
  EXPECT_EQ(e::dateTotalSecondsGetter(c.get(), 0), 3000000000.0);
  // A nil date must be accepted without a crash.
  e::folderSetModified(f.get(), 0, nullptr);
}

TEST(Dates, FieldsAndTotalSeconds) {
  setup_runtime();
  struct Case {
    int y, mo, d, h, mi, s;
    // Sunday is day 1, and week 1 is the one containing 1 January. So 2 January 2022, a Sunday,
    // already opens week 2, and 31 December 2024 falls in week 53.
    int dow, doy, woy;
  } cases[] = {
      {2023, 1, 1, 0, 0, 0, 1, 1, 1},        // a Sunday
      {2022, 1, 2, 0, 0, 0, 1, 2, 2},        // 1 January 2022 was a Saturday
      {2024, 12, 31, 12, 0, 0, 3, 366, 53},  // leap year
  };
  for (const Case& c : cases) {
    // The third member is the day of the week, which SystemTimeToFileTime ignores, so 0 will do.
    SYSTEMTIME st{static_cast<WORD>(c.y), static_cast<WORD>(c.mo), 0, static_cast<WORD>(c.d), static_cast<WORD>(c.h),
                  static_cast<WORD>(c.mi), static_cast<WORD>(c.s), 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    // A FILETIME counts 100-nanosecond steps in two 32-bit halves; the high one is widened before
    // the shift, or its bits would be lost.
    ObjectHandle d = own(files::new_date((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime));
    EXPECT_EQ(e::dateFieldGetter(d.get(), 6), c.dow) << c.y;
    EXPECT_EQ(e::dateFieldGetter(d.get(), 7), c.doy) << c.y;
    EXPECT_EQ(e::dateFieldGetter(d.get(), 8), c.woy) << c.y;
  }
  ObjectHandle d = own(create_instance(builtin_class(BuiltinClass::Date)));
  double first = e::dateTotalSecondsGetter(d.get(), 0);
  EXPECT_EQ(e::dateTotalSecondsGetter(d.get(), 0), first);  // fixed at the first read
  e::dateTotalSecondsSetter(d.get(), 0, 0.0);
  EXPECT_EQ(e::dateFieldGetter(d.get(), 0), 1904);
  // Seconds count from the start of 1904. Up to 1970 that is 66 years with 17 leap days, or 24107
  // days of 86400 seconds: 2082844800.
  e::dateTotalSecondsSetter(d.get(), 0, 2082844800.0);
  EXPECT_EQ(e::dateFieldGetter(d.get(), 0), 1970);
  e::dateTotalSecondsSetter(d.get(), 0, 1.5);
  // The seconds field drops the fraction, but the total keeps it, as the check for 1.5 below
  // shows.
  EXPECT_EQ(e::dateFieldGetter(d.get(), 5), 1);
  EXPECT_EQ(e::dateFieldGetter(d.get(), 0), 1904);
  // Values outside the calendar change nothing.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e13, 1e18}) {
    e::dateTotalSecondsSetter(d.get(), 0, bad);
    EXPECT_EQ(e::dateTotalSecondsGetter(d.get(), 0), 1.5);
  }
  // The date is still 1.5 seconds into 1904, so this gives 1 January 2000. Month 14 is then two
  // past December, which makes it 1 February 2001 with the time of day unchanged.
  e::dateFieldSetter(d.get(), 0, 2000);
  e::dateFieldSetter(d.get(), 1, 14);  // rolls into February 2001
  EXPECT_EQ(e::dateFieldGetter(d.get(), 0), 2001);
  EXPECT_EQ(e::dateFieldGetter(d.get(), 1), 2);
  e::dateFieldSetter(d.get(), 0, 99999);  // out of the calendar: unchanged
  EXPECT_EQ(e::dateFieldGetter(d.get(), 0), 2001);
  EXPECT_EQ(str(e::dateStringGetter(d.get(), 0)), "2/1/2001");
  // Hour 0 is written as 12 AM, and the half second is not shown.
  EXPECT_EQ(str(e::dateStringGetter(d.get(), 4)), "12:00:01 AM");
}

}  // namespace
