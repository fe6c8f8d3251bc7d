// The code linker and the data relocation stream over real byte blocks.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include "loader/entry_table.h"
#include "loader/linker.h"
#include "platform/headless.h"

using zq::LinkTarget;

namespace {

// The linker works with 32-bit addresses, so expected values are cut to the same width before they
// are compared.
uint32_t addr(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
// Copies the bytes because a patched field may lie at an odd offset, where reading through a
// uint32_t pointer is not allowed.
uint32_t rd32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
void wr32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// code2 builders
void put32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i))); }
// Appends an import record: kind 1, the offset of the first site with the low byte first, a length
// byte and the name without a terminator. The length has one byte, so a name can have at most 255
// characters.
std::vector<uint8_t>& import(std::vector<uint8_t>& v, uint32_t head, const std::string& name) {
  v.push_back(1);
  put32(v, head);
  v.push_back(static_cast<uint8_t>(name.size()));
  v.insert(v.end(), name.begin(), name.end());
  return v;
}
// Appends a relocation record: kind 2 and the offset of the field in the code block.
std::vector<uint8_t>& reloc(std::vector<uint8_t>& v, uint32_t off) {
  v.push_back(2);
  put32(v, off);
  return v;
}

struct Blocks {
  // Filled with 0x90 and not 0, so a field used as the end of a chain has to be set to 0 by the
  // test first.
  std::vector<uint8_t> code = std::vector<uint8_t>(0x3000, 0x90);
  std::vector<uint8_t> data = std::vector<uint8_t>(64, 0);
  // The target points into the two vectors, so they must not be resized while it is in use.
  LinkTarget target() { return {code.data(), static_cast<uint32_t>(code.size()), data.data(), static_cast<uint32_t>(data.size())}; }
  // A call field holds the distance from the end of its four bytes to the routine. For field
  // 0x223F the distance counts from 0x2243. Unsigned wrap-around makes this work for routines
  // below the block too.
  uint32_t dest_of(uint32_t field) { return addr(code.data()) + field + 4 + rd32(code.data() + field); }
};

class Linker : public ::testing::Test {
 protected:
  // Plugin imports wait in a list that outlives a link, so an earlier test could otherwise leave
  // entries in it.
  void SetUp() override { zq::reset_link_state_for_tests(); platform::headless::clear_message_boxes(); }
};

}  // namespace

TEST_F(Linker, ImportRecordExampleBindsOneSite) {
  Blocks b;
  // Kind 1, then 3F 22 00 00 for the site at 0x223F, then 0x0B for the eleven letters of the name.
  std::vector<uint8_t> c2 = {0x01, 0x3F, 0x22, 0x00, 0x00, 0x0B};
  for (char ch : std::string("RuntimeInit")) c2.push_back(static_cast<uint8_t>(ch));
  // 0xE8 is the x86 call instruction, and its four-byte distance starts one byte later. The record
  // points at that field and not at the instruction.
  b.code[0x223E] = 0xE8;
  wr32(&b.code[0x223F], 0);
  ASSERT_TRUE(zq::link_code(b.target(), c2.data(), static_cast<uint32_t>(c2.size())));
  EXPECT_EQ(b.dest_of(0x223F), addr(zq::find_entry_linear("RuntimeInit")));
  EXPECT_EQ(b.code[0x2243], 0x90) << "nothing after the field is touched";
}

TEST_F(Linker, ChainOfThreeSitesAllReachTheRoutineWhateverTheCase) {
  Blocks b;
  // Until it is patched, a site holds the offset of the next one: 0x10 leads to 0x200, then to
  // 0x31, where 0 ends the chain. The linker has to read that offset before it overwrites the
  // field.
  wr32(&b.code[0x10], 0x200);
  wr32(&b.code[0x200], 0x31);  // unaligned site
  wr32(&b.code[0x31], 0);
  std::vector<uint8_t> c2;
  import(c2, 0x10, "rUNTIMEmSGbOX");
  import(c2, 0, "RuntimeTicks");  // head 0: nothing patched, still fine
  ASSERT_TRUE(zq::link_code(b.target(), c2.data(), static_cast<uint32_t>(c2.size())));
  for (uint32_t f : {0x10u, 0x200u, 0x31u}) EXPECT_EQ(b.dest_of(f), addr(zq::find_entry_linear("RuntimeMsgBox"))) << f;
}

TEST_F(Linker, RelocationRecordsAddTheDataBaseAndUnknownKindsAreSkipped) {
  Blocks b;
  wr32(&b.code[0x40], 0x14);
  // A record of an unknown kind is a single byte. After these three the relocation record must
  // still be read from its proper start.
  std::vector<uint8_t> c2 = {7, 0, 9};
  reloc(c2, 0x40);
  ASSERT_TRUE(zq::link_code(b.target(), c2.data(), static_cast<uint32_t>(c2.size())));
  // A relocated field holds a full address, the data base plus the 0x14 that was there, and not a
  // distance as in an import.
  EXPECT_EQ(rd32(&b.code[0x40]), addr(b.data.data()) + 0x14);
}

TEST_F(Linker, MalformedRecordsFailWithoutTouchingMemoryOutsideCode1) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code2;
    const char* message_part;
  };
  // The chain at 0x100 points at itself. A field at 0x2FFD would need bytes up to 0x3000, one past
  // the block. The fields at 0x200 and 0x202 share two bytes.
  std::vector<uint8_t> loop, leave, overlap, cut, relocout, relocover;
  import(loop, 0x100, "RuntimeTicks");
  import(leave, 0x2FFD, "RuntimeTicks");
  import(overlap, 0x200, "RuntimeTicks");
  import(overlap, 0x202, "RuntimeMsgBox");
  // The length byte says 20 but only two letters follow.
  cut = {1, 0x10, 0, 0, 0, 20, 'R', 'u'};
  // 0xFFFFFFFE plus 4 wraps round to 2 in 32 bits, so a check that adds first would take this
  // offset for a good one.
  reloc(relocout, 0xFFFFFFFE);
  reloc(relocover, 0x100);
  import(relocover, 0x100, "RuntimeTicks");
  std::vector<Case> cases = {
      {"loop", loop, "loops at 0x100"},
      {"leaves", leave, "leaves the code block at 0x2FFD"},
      {"overlap", overlap, "overlaps another link record"},
      {"cut", cut, "cut short"},
      {"reloc outside", relocout, "outside the code block"},
      {"reloc overlap", relocover, "overlaps another link record"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    zq::reset_link_state_for_tests();
    Blocks b;
    wr32(&b.code[0x100], 0x100);  // a chain that points at itself
    wr32(&b.code[0x200], 0);
    wr32(&b.code[0x202], 0);
    auto s = zq::link_code(b.target(), c.code2.data(), static_cast<uint32_t>(c.code2.size()));
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find(c.message_part), std::string::npos) << s.error();
    // A search backwards that starts at position 0 can match only there, so this checks how the
    // message begins.
    EXPECT_EQ(s.error().rfind("The application could not be loaded because ", 0), 0u);
  }
}

// A name without a leading "!" is looked up in the entry table. If it is not there, the link fails
// at once and the message repeats the name as it was written.
TEST_F(Linker, UnknownPlainNameFailsTheLink) {
  Blocks b;
  wr32(&b.code[0x10], 0);
  std::vector<uint8_t> c2;
  import(c2, 0x10, "NoSuchRoutine");
  auto s = zq::link_code(b.target(), c2.data(), static_cast<uint32_t>(c2.size()));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "The application could not be loaded because the routine NoSuchRoutine could not be found in the runtime.");
}

TEST_F(Linker, LibraryImports) {
  Blocks b;
  wr32(&b.code[0x10], 0);
  wr32(&b.code[0x20], 0);
  std::vector<uint8_t> c2;
  import(c2, 0x10, "!Xlibm.so.6!cos");
  import(c2, 0x20, "!Xlibm.so.6!sqrt");
  ASSERT_TRUE(zq::link_code(b.target(), c2.data(), static_cast<uint32_t>(c2.size())));
  // RTLD_NOLOAD returns a handle only if the library is already loaded, so the addresses below
  // come from the copy that is in the process after the link.
  void* m = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(b.dest_of(0x10), addr(dlsym(m, "cos")));
  EXPECT_EQ(b.dest_of(0x20), addr(dlsym(m, "sqrt")));
  EXPECT_TRUE(platform::headless::message_boxes().empty()) << "library imports show no box";
}

TEST_F(Linker, LibraryImportFailuresGiveTheExactMessages) {
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"!Xnosuchlib.so!f", "The application could not be loaded because a necessary shared library nosuchlib.so could not be found."},
      {"!Xlibm.so.6!no_such_fn", "The application could not be loaded because the routine no_such_fn could not be found in the shared library libm.so.6."},
      {"!Xcos", "The application could not be loaded because a necessary shared library  could not be found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Blocks b;
    // Keeps a known value, so that a relocation applied after the failure would show as a changed
    // field.
    wr32(&b.code[0x50], 0x1234);
    std::vector<uint8_t> c2;
    import(c2, 0, c.name);
    reloc(c2, 0x50);  // behind the failing record: must not be applied
    auto s = zq::link_code(b.target(), c2.data(), static_cast<uint32_t>(c2.size()));
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), c.message);
    EXPECT_EQ(rd32(&b.code[0x50]), 0x1234u);
  }
}

namespace {
int g_resolved_calls = 0;
std::vector<std::string> g_resolve_log;
int32_t plugin_member_impl(int32_t x) { return x * 3; }
// Stands in for the plugin side: it logs what it was asked for and knows a single member, so that
// one import gets an address and the other gets null.
void* test_resolver(char kind, std::string_view cls, std::string_view member) {
  ++g_resolved_calls;
  g_resolve_log.push_back(std::string(1, kind) + "|" + std::string(cls) + "|" + std::string(member));
  return member == "Triple" ? reinterpret_cast<void*>(&plugin_member_impl) : nullptr;
}
}  // namespace

TEST_F(Linker, PluginImportsWaitForBindingAndComeOutInReverseOrder) {
  Blocks b;
  wr32(&b.code[0x10], 0);
  wr32(&b.code[0x20], 0);
  std::vector<uint8_t> c2;
  import(c2, 0x10, "!MWidget!Triple");
  import(c2, 0x20, "!GGone");
  // The link succeeds although one of the two imports can never be resolved, because plugin
  // imports are only noted at this point.
  ASSERT_TRUE(zq::link_code(b.target(), c2.data(), static_cast<uint32_t>(c2.size())));
  EXPECT_EQ(zq::pending_plugin_import_count(), 2u);
  EXPECT_EQ(rd32(&b.code[0x10]), 0u) << "unpatched until RuntimeInit";
  // The resolver has to be set before binding, which asks it once for each waiting import and
  // empties the list.
  zq::set_plugin_import_resolver(&test_resolver);
  zq::bind_pending_plugin_imports();
  EXPECT_EQ(zq::pending_plugin_import_count(), 0u);
  ASSERT_EQ(g_resolve_log.size(), 2u);
  // The second import comes first. It has no class part, so the middle field of the log line is
  // empty.
  EXPECT_EQ(g_resolve_log[0], "G||Gone");
  EXPECT_EQ(g_resolve_log[1], "M|Widget|Triple");
  EXPECT_EQ(b.dest_of(0x10), addr(reinterpret_cast<void*>(&plugin_member_impl)));
  EXPECT_NE(b.dest_of(0x20), 0u) << "an unresolved import is bound to a trap, never left at 0";
}

// The stream is made of 16-bit words that move a position through the data block. In the first
// example 0x4000 adds the code base at 0, 0x4200 adds the data base at 4, 0x800B skips 0x00B + 1 =
// 12 bytes from 8 to 20, and the last word patches there. The counts are stored less one, so
// 0x4201 covers two fields.
TEST(DataRelocation, StreamCommands) {
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    bool odd_byte;
    std::vector<std::pair<uint32_t, char>> expect;  // offset, 'c' code base / 'd' data base added
  };
  const std::vector<Case> cases = {
      {"example", {0x4000, 0x4200, 0x800B, 0x4000}, false, {{0, 'c'}, {4, 'd'}, {20, 'c'}}},
      {"second code form", {0x4600}, false, {{0, 'c'}}},
      {"unknown words do not move", {0x1234, 0xF000, 0x4200}, false, {{0, 'd'}}},
      {"unaligned run", {0x8002, 0x4201}, false, {{3, 'd'}, {7, 'd'}}},
      {"odd last byte ignored", {0x4000}, true, {{0, 'c'}}},
      {"only skips", {0x8000, 0x8003}, false, {}},
      {"empty", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> code(16), data(64, 0);
    for (size_t i = 0; i < data.size(); ++i) data[i] = 0;
    std::vector<uint8_t> d2;
    // The words are stored with the low byte first.
    for (uint16_t w : c.words) { d2.push_back(w & 0xFF); d2.push_back(w >> 8); }
    if (c.odd_byte) d2.push_back(0x42);
    LinkTarget t{code.data(), 16, data.data(), 64};
    ASSERT_TRUE(zq::relocate_data(t, d2.data(), static_cast<uint32_t>(d2.size())));
    std::vector<uint8_t> want(64, 0);
    // The base is added to what the field holds, so the expected block is built by adding in the
    // same way.
    for (auto [off, k] : c.expect) wr32(&want[off], rd32(&want[off]) + (k == 'c' ? addr(code.data()) : addr(data.data())));
    EXPECT_EQ(data, want);
  }
}

TEST(DataRelocation, LongRunsAndSkipsAndBlockEnds) {
  std::vector<uint8_t> code(16), data(4096 + 2048, 0);
  LinkTarget t{code.data(), 16, data.data(), static_cast<uint32_t>(data.size())};
  // 0x8FFF skips 0xFFF + 1 = 4096 bytes, the most that one such word can. 0x41FF then patches
  // 0x1FF + 1 = 512 fields, the last one at 4096 + 2044, which ends exactly at the end of the
  // block.
  std::vector<uint8_t> d2 = {0xFF, 0x8F, 0xFF, 0x41};  // skip 4096, 512 code words
  ASSERT_TRUE(zq::relocate_data(t, d2.data(), 4));
  EXPECT_EQ(rd32(&data[4092]), 0u);
  EXPECT_EQ(rd32(&data[4096]), addr(code.data()));
  EXPECT_EQ(rd32(&data[4096 + 2044]), addr(code.data()));

  std::vector<uint8_t> small(8, 0);
  LinkTarget s{code.data(), 16, small.data(), 8};
  // Three fields need 12 bytes. The first two would fit, but the whole run is checked before
  // anything is written, so the block stays zero.
  std::vector<uint8_t> run_past = {0x02, 0x40};   // three words into an 8-byte block
  // One byte past the end is already an error, even though a skip writes nothing.
  std::vector<uint8_t> skip_past = {0x08, 0x80};  // nine bytes
  auto r1 = zq::relocate_data(s, run_past.data(), 2);
  auto r2 = zq::relocate_data(s, skip_past.data(), 2);
  EXPECT_FALSE(r1);
  EXPECT_FALSE(r2);
  EXPECT_NE(r1.error().find("leaves the data block"), std::string::npos);
  EXPECT_EQ(small, std::vector<uint8_t>(8, 0)) << "nothing written when a run would leave the block";
}
