// Text and binary streams on real files: line ends across the buffer,
// byte orders, short reads, lengths, closing, and the disk file's
// ownership of an attached object.
#include <gtest/gtest.h>
#include <dirent.h>

#include "entry_decls.h"
#include "files/disk_file.h"
#include "files/streams.h"
#include "runtime_fixture.h"
#include "temp_folder.h"

using namespace zq;
using namespace files_test;
namespace e = zq::entry;

namespace {

// Every test gets its own temporary folder, and the runtime is set up again before each one.
class Streams : public ::testing::Test {
 protected:
  void SetUp() override { setup_runtime(); }
  ObjectHandle item(const std::string& name) { return own(e::FolderItemFromPath(Arg(t.win(name)))); }
  // The folder item is a temporary that is gone when this returns, so the stream has to work
  // without it.
  ObjectHandle reader(const std::string& name, const std::string& bytes) {
    t.put(name, bytes);
    return own(e::FolderItemOpenTextFile(item(name).get()));
  }
  ObjectHandle binary(const std::string& name, bool little = false) {
    ObjectHandle s = own(e::FolderItemCreateBinaryFile(item(name).get(), Arg("")));
    // Byte 28 of the stream object selects the byte order: with 1 the low byte goes first, so 258
    // is written as 02 01, and with 0 as 01 02.
    s->bytes()[28] = little ? 1 : 0;
    return s;
  }
  TempFolder t;
};

// The count takes in the dot entries and the descriptor that reads the folder itself. Only the
// difference between two counts means anything. It relies on the Linux /proc file system.
int open_descriptors() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  while (d && readdir(d)) ++n;
  if (d) closedir(d);
  return n;
}

TEST_F(Streams, LinesEndAtCrLfOrBoth) {
  ObjectHandle s = reader("lines.txt", "a\r\nb\rc\n\n");
  // The line end after c closes that line and the next one makes an empty line, but nothing
  // follows the last, so there are four lines and not five. The limit of ten stops the loop if the
  // end is never reported.
  std::vector<std::string> lines;
  while (!e::TextInputStreamEOF(s.get(), 0) && lines.size() < 10) lines.push_back(str(e::TextInputStreamReadLine(s.get())));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", ""}));
  e::TextInputStreamClose(s.get());
  // A closed text stream does not report its end, so a loop that tests only for the end would not
  // stop; the null line is the sign to look for. A closed binary stream does report its end.
  EXPECT_FALSE(e::TextInputStreamEOF(s.get(), 0));
  EXPECT_EQ(e::TextInputStreamReadLine(s.get()), nullptr);

  // CR as the buffer's last byte, LF as the next refill's first.
  std::string big = std::string(1023, 'x') + "\r\nnext";
  s = reader("boundary.txt", big);
  EXPECT_EQ(str(e::TextInputStreamReadLine(s.get())), std::string(1023, 'x'));
  // If the LF were not joined to the CR from the previous buffer, an empty line would appear here
  // before "next".
  EXPECT_EQ(str(e::TextInputStreamReadLine(s.get())), "next");
  EXPECT_TRUE(e::TextInputStreamEOF(s.get(), 0));

  // A line longer than the buffer, then ReadAll keeps the line ends.
  std::string longline(3000, 'y');
  s = reader("long.txt", longline + "\nrest 1\r\nrest 2");
  EXPECT_EQ(str(e::TextInputStreamReadLine(s.get())), longline);
  EXPECT_EQ(str(e::TextInputStreamReadAll(s.get())), "rest 1\r\nrest 2");
  EXPECT_TRUE(e::TextInputStreamEOF(s.get(), 0));
}

TEST_F(Streams, WritingTextAndAppending) {
  ObjectHandle f = item("out.txt");
  ObjectHandle w = own(e::FolderItemCreateTextFile(f.get()));
  e::TextOutputStreamWriteLine(w.get(), Arg("x"));
  // Offset 28 of a text output stream holds the line end it writes. The change applies from the
  // next line on, so x keeps CR LF, y gets the semicolon, and z, written without a line end, gets
  // neither.
  e::stringSetter(w.get(), 28, Arg(";"));
  e::TextOutputStreamWriteLine(w.get(), Arg("y"));
  e::TextOutputStreamWrite(w.get(), Arg("z"));
  e::TextOutputStreamClose(w.get());
  // Writing to a closed stream is ignored, as the file content below shows.
  e::TextOutputStreamWrite(w.get(), Arg("after close"));
  EXPECT_EQ(t.get("out.txt"), "x\r\ny;z");
  w = own(e::FolderItemAppendTextFile(f.get()));
  e::TextOutputStreamWrite(w.get(), Arg("!"));
  w.reset();  // the destructor closes
  EXPECT_EQ(t.get("out.txt"), "x\r\ny;z!");
  // Appending to a missing file creates it. The new stream starts with the default line end again,
  // because the semicolon belonged to the earlier stream object.
  w = own(e::FolderItemAppendTextFile(item("new.txt").get()));
  ASSERT_TRUE(w);
  e::TextOutputStreamWriteLine(w.get(), Arg(""));
  w.reset();
  EXPECT_EQ(t.get("new.txt"), "\r\n");
}

TEST_F(Streams, BinaryNumbersInBothByteOrders) {
  // The rows also fix what happens to values that do not fit: a byte keeps the low eight bits, so
  // 0x1FF is written as FF, and a counted string of 300 characters is cut to 255, the most its
  // single count byte can hold.
  struct Case {
    void (*write)(ObjectHandle&);
    bool little;
    std::string bytes;
  } cases[] = {
      {[](ObjectHandle& s) { e::BinaryStreamWriteShort(s.get(), 258); }, false, "\x01\x02"},
      {[](ObjectHandle& s) { e::BinaryStreamWriteShort(s.get(), 258); }, true, "\x02\x01"},
      {[](ObjectHandle& s) { e::BinaryStreamWriteLong(s.get(), -1); }, false, "\xFF\xFF\xFF\xFF"},
      {[](ObjectHandle& s) { e::BinaryStreamWriteLong(s.get(), 0x01020304); }, true, "\x04\x03\x02\x01"},
      {[](ObjectHandle& s) { e::BinaryStreamWriteDouble(s.get(), 1.0); }, false, std::string("\x3F\xF0\0\0\0\0\0\0", 8)},
      {[](ObjectHandle& s) { e::BinaryStreamWriteFloat(s.get(), 0.1); }, false, "\x3D\xCC\xCC\xCD"},
      {[](ObjectHandle& s) { e::BinaryStreamWriteByte(s.get(), 0x1FF); }, false, "\xFF"},
      {[](ObjectHandle& s) { e::BinaryStreamWritePString(s.get(), Arg("")); }, false, std::string(1, '\0')},
      {[](ObjectHandle& s) { e::BinaryStreamWritePString(s.get(), Arg(std::string(300, 'p'))); }, false,
       "\xFF" + std::string(255, 'p')},
  };
  int i = 0;
  for (Case& c : cases) {
    std::string name = "n" + std::to_string(i++);
    ObjectHandle s = binary(name, c.little);
    c.write(s);
    e::BinaryStreamClose(s.get());
    EXPECT_EQ(t.get(name), c.bytes) << name;
  }
  // The literal is split after the 03 so that the letters abc are not read as further hex digits.
  // The short is at offset 0, the double at 2 and the counted strings at 10 and 14; the length of
  // 18 takes in the literal's closing zero byte.
  t.put("read.bin", std::string("\xFF\xFE\x3F\xF0\0\0\0\0\0\0\x03" "abc\x05xy", 18));
  ObjectHandle r = own(e::FolderItemOpenBinaryFile(item("read.bin").get(), 0));
  EXPECT_EQ(e::BinaryStreamReadShort(r.get()), -2);
  EXPECT_EQ(e::BinaryStreamReadDouble(r.get()), 1.0);
  EXPECT_EQ(str(e::BinaryStreamReadPString(r.get())), "abc");
  EXPECT_EQ(str(e::BinaryStreamReadPString(r.get())), "");  // 5 announced, 2 there
  EXPECT_EQ(e::BinaryStreamGetPosition(r.get(), 0), 18);
  EXPECT_TRUE(e::BinaryStreamEOF(r.get(), 0));
  e::BinaryStreamSetPosition(r.get(), 0, 16);
  // A number cut short by the end of the file reads as 0 and still uses up the remaining bytes.
  // Zero alone therefore does not show whether a value was there.
  EXPECT_EQ(e::BinaryStreamReadLong(r.get()), 0);  // only 2 bytes left
  EXPECT_EQ(e::BinaryStreamGetPosition(r.get(), 0), 18);
  EXPECT_EQ(e::BinaryStreamReadByte(r.get()), 0);
  e::BinaryStreamSetPosition(r.get(), 0, 0);
  EXPECT_EQ(e::BinaryStreamReadByte(r.get()), 0xFF);
  // A huge count reads the rest without asking for the count up front.
  EXPECT_EQ(str(e::BinaryStreamRead(r.get(), 0x7FFFFFFF)).size(), 17u);
  // At the end of the file a read gives null, not an empty string, and a negative count does the
  // same.
  EXPECT_EQ(e::BinaryStreamRead(r.get(), 0x7FFFFFFF), nullptr);
  EXPECT_EQ(e::BinaryStreamRead(r.get(), -5), nullptr);
  e::BinaryStreamClose(r.get());
  EXPECT_TRUE(e::BinaryStreamEOF(r.get(), 0));
  EXPECT_EQ(e::BinaryStreamGetLength(r.get(), 0), 0);
}

TEST_F(Streams, LengthGrowsShrinksAndIgnoresNegatives) {
  ObjectHandle s = binary("len.bin");
  e::BinaryStreamSetLength(s.get(), 0, 10);
  EXPECT_EQ(t.get("len.bin"), std::string(10, '\0'));
  // Growing the file did not move the position, so these six bytes go to the start and overwrite
  // zeros.
  e::BinaryStreamWrite(s.get(), Arg("abcdef"));
  e::BinaryStreamSetLength(s.get(), 0, 3);
  // Shrinking below the position leaves it at 6, past the new end of 3. The negative position
  // further down is ignored and leaves it there too.
  EXPECT_EQ(e::BinaryStreamGetPosition(s.get(), 0), 6);
  EXPECT_EQ(e::BinaryStreamGetLength(s.get(), 0), 3);
  e::BinaryStreamSetLength(s.get(), 0, -1);
  EXPECT_EQ(t.get("len.bin"), "abc");
  e::BinaryStreamSetPosition(s.get(), 0, -4);
  EXPECT_EQ(e::BinaryStreamGetPosition(s.get(), 0), 6);
}

TEST_F(Streams, DroppingAStreamClosesItsFile) {
  t.put("x.bin", "data");
  int before = open_descriptors();
  {
    ObjectHandle s = own(e::FolderItemOpenBinaryFile(item("x.bin").get(), 1));
    // The open stream accounts for exactly one more descriptor. Leaving the block drops the handle
    // without a call to Close, and that alone has to give the descriptor back.
    EXPECT_EQ(open_descriptors(), before + 1);
  }
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(Streams, ClosingReleasesAttachedObjectHandleAndMarkedFile) {
  t.put("tmp.bin", "temporary");
  int before = open_descriptors();
  std::unique_ptr<files::DiskFile> f = files::DiskFile::open(t.win("tmp.bin"), true);
  ASSERT_TRUE(f);
  Object* attached = create_instance(builtin_class(BuiltinClass::Date));
  // Without this extra reference, closing the file would free the object and the count could not
  // be read afterwards. The count goes from two to one.
  lock_object(attached);  // one reference for the test to watch it
  f->attach(ObjectHandle::take(attached));
  f->delete_when_closed(t.win("tmp.bin"));
  // The file object itself lives on until the end of the test, so the checks below show the work
  // of close and not of the destructor.
  f->close();
  EXPECT_EQ(attached->refcount, 1);  // the file's reference is gone
  unlock_object(attached);
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_FALSE(t.has("tmp.bin"));
}

}  // namespace
