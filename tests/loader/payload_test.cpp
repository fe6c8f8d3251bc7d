// Reading the payload and the resource section from real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "loader/payload.h"
#include "loader/program.h"
#include "loader/resource_items.h"
#include "platform/win32.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, so 0x1234 becomes 34 12 00 00. The payload lengths and the PICKLE
// record use this order; data3.dat needs put_be32 instead.
void put32(Bytes& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i))); }
void put_be32(Bytes& v, uint32_t x) { for (int i = 3; i >= 0; --i) v.push_back(static_cast<uint8_t>(x >> (8 * i))); }

// A scratch folder that goes away with the test.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable array
    // and not a string literal.
    char t[] = "/tmp/zqpayloadXXXXXX";
    path = mkdtemp(t);
  }
  ~TempDir() { std::string cmd = "rm -rf " + path; (void)!std::system(cmd.c_str()); }
  // The temporary stream is destroyed at the end of its statement, so the bytes are on file before
  // the path is returned. Writing a name again replaces the old contents, which the tests below
  // rely on.
  std::string file(const std::string& name, const Bytes& b) const {
    std::string p = path + "/" + name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return p;
  }
};

// Each block follows its own 32-bit length, and an empty block still adds four zero bytes. Blocks
// of 2, 0, 5 and 2 bytes therefore give 16 + 9 = 25 bytes.
Bytes payload(const Bytes& c1, const Bytes& c2, const Bytes& d1, const Bytes& d2) {
  Bytes p;
  for (const Bytes* b : {&c1, &c2, &d1, &d2}) {
    put32(p, static_cast<uint32_t>(b->size()));
    p.insert(p.end(), b->begin(), b->end());
  }
  return p;
}

}  // namespace

TEST(Payload, BoundPayloadBehindAnImageIsReadInFileOrder) {
  TempDir d;
  Bytes file(100, 0xCC);  // stands for the executable image
  Bytes pl = payload({0x90, 0xC3}, {}, {1, 2, 3, 4, 5}, {0x00, 0x40});
  file.insert(file.end(), pl.begin(), pl.end());
  file.push_back(0xEE);  // bytes behind data2 are ignored
  // The offset counts from the start of the file, so 100 is the first length byte behind the
  // filler.
  auto r = zq::read_bound_payload(d.file("app", file), 100);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->code1.size(), 2u);
  EXPECT_EQ(r->code1.data()[1], 0xC3);
  EXPECT_TRUE(r->code2.empty());
  EXPECT_EQ(r->data1.size(), 5u);
  EXPECT_EQ(r->data1.data()[4], 5);
  EXPECT_EQ(r->data2, (Bytes{0x00, 0x40}));
}

TEST(Payload, DamagedBoundPayloadsAreRefusedWithAReason) {
  struct Case {
    const char* what;
    Bytes file;
    uint32_t offset;
    const char* reason;
  };
  Bytes full = payload({0xC3}, {}, {0, 0, 0, 0}, {});
  // Data1 starts at byte 13: 4 + 1 for code1, 4 for the empty code2 and 4 for its own length.
  // Keeping 14 bytes cuts it after the first.
  Bytes truncated(full.begin(), full.begin() + 14);  // one byte of data1 left
  Bytes long_len = full;
  // Byte 0 is the low byte of the length and the other three are zero, which makes the claim
  // exactly 255.
  long_len[0] = 0xFF;  // code1 claims 255 bytes
  Bytes short_data1 = payload({0xC3}, {}, {1, 2}, {});
  Bytes no_lengths = {1, 0, 0};
  const std::vector<Case> cases = {
      {"length past the end", long_len, 0, "code1 is 255 bytes long but only"},
      {"file ends inside data1", truncated, 0, "data1 is 4 bytes long but only 1 bytes follow"},
      {"data1 without its first word", short_data1, 0, "data1 is shorter than its first word"},
      {"no room for a length", no_lengths, 0, "the file ends before the length of code1"},
      {"offset past the end", full, 5000, "the payload offset 5000 lies past the end"},
  };
  TempDir d;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = zq::read_bound_payload(d.file("bad", c.file), c.offset);
    ASSERT_FALSE(r);
    // Only part of the message is compared, so its wording around the reason may change.
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
  }
  auto missing = zq::read_bound_payload(d.path + "/nothing", 0);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("could not be opened"), std::string::npos);
}

TEST(Payload, UnboundFilesAndEmptyBlocks) {
  TempDir d;
  d.file("code1.dat", {0xC3});
  d.file("code2.dat", {});
  d.file("data1.dat", {0, 0, 0, 0});
  // The empty code2.dat is already in place here, so the error names the absent data2.dat: an
  // empty file is a valid block, a missing one is not.
  auto missing = zq::read_unbound_payload(d.path);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "The application could not be loaded because the file data2.dat could not be read.");
  d.file("data2.dat", {});
  auto r = zq::read_unbound_payload(d.path);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->code1.size(), 1u);
  EXPECT_EQ(r->data1.size(), 4u);
}

TEST(Payload, PickleRecordDecidesBoundOrUnbound) {
  struct Case {
    const char* what;
    Bytes data;
    bool bound;
    uint32_t payload, resources;
  };
  // The first word decides. With PICK or 0 there, the record is unbound and the 0x10 in the second
  // word is not passed on: both offsets read 0.
  Bytes pick_with_offset = {'P', 'I', 'C', 'K', 0x10, 0, 0, 0};
  Bytes zero = {0, 0, 0, 0, 0x10, 0, 0, 0};
  Bytes bound;
  put32(bound, 0x1234);
  put32(bound, 0xFFFFFFFF);
  std::vector<Case> cases = {
      {"PICK", pick_with_offset, false, 0, 0},
      {"offset 0", zero, false, 0, 0},
      {"bound", bound, true, 0x1234, 0xFFFFFFFF},
  };
  static int module_tags[8];
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the address of the tag matters. Each case gets its own module handle, so no case sees
    // another's resource, and tag 7 stays without one.
    auto module = reinterpret_cast<HMODULE>(&module_tags[&c - cases.data()]);
    platform::register_resource(module, "PICKLE", MAKEINTRESOURCEA(101), c.data.data(), 8);
    auto p = zq::read_pickle_record(module);
    EXPECT_EQ(p.bound, c.bound);
    EXPECT_EQ(p.payload_offset, c.payload);
    EXPECT_EQ(p.resource_offset, c.resources);
  }
  EXPECT_FALSE(zq::read_pickle_record(reinterpret_cast<HMODULE>(&module_tags[7])).bound) << "no resource: unbound";
}

TEST(ResourceLocator, ItemsOfData3) {
  TempDir d;
  char old[1024];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // The locator finds data3.dat through the working directory, so the test moves into the scratch
  // folder and returns before that folder is removed.
  ASSERT_EQ(chdir(d.path.c_str()), 0);
  zq::loaded_program_for_loader().resource_offset = 0;
  zq::reset_resource_locator_for_tests();
  EXPECT_FALSE(zq::locate_resource_item(1)) << "no data3.dat";
  Bytes sec;
  // The header is the count 2 and the offsets 0 and 68, 12 bytes in all. No item bytes follow, so
  // finding a position needs the header alone.
  put_be32(sec, 2);
  put_be32(sec, 0);
  put_be32(sec, 68);
  d.file("data3.dat", sec);
  EXPECT_FALSE(zq::locate_resource_item(1)) << "a failed open is remembered";
  zq::reset_resource_locator_for_tests();
  auto one = zq::locate_resource_item(1);
  auto two = zq::locate_resource_item(2);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->position, 12u);  // S + 4 + 4N + d
  EXPECT_EQ(two->position, 12u + 68u);
  // Items count from 1, so with N = 2 both 0 and 3 fall just outside.
  for (int32_t n : {0, -1, 3}) EXPECT_FALSE(zq::locate_resource_item(n)) << n;
  Bytes empty;
  put_be32(empty, 0);
  d.file("data3.dat", empty);
  zq::reset_resource_locator_for_tests();
  EXPECT_FALSE(zq::locate_resource_item(1)) << "N = 0";
  // Drops what the locator remembers of this folder, so that later tests start afresh.
  zq::reset_resource_locator_for_tests();
  ASSERT_EQ(chdir(old), 0);
}
