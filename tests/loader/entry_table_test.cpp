// The runtime entry table and its name index.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "loader/entry_table.h"
#include "values/named_table.h"

// The named rows come first and the rest of the table is empty padding. A row without a name
// inside the first part, or one with a name behind it, fails here.
TEST(EntryTable, ShapeOfTheTable) {
  int named = 0;
  for (int i = 0; i < zq::kEntryTableRows; ++i) {
    const zq::EntryRow& r = zq::kEntryTable[i];
    if (i < zq::kEntryNamedRows) {
      ASSERT_NE(r.name, nullptr) << i;
      EXPECT_NE(r.routine, nullptr) << r.name;
      ++named;
    } else {
      EXPECT_EQ(r.name, nullptr);
      EXPECT_EQ(r.routine, nullptr);
    }
    EXPECT_EQ(r.reserved1, 0u);
    EXPECT_EQ(r.reserved2, 0u);
  }
  EXPECT_EQ(named, 866);
  // The two names listed twice share one routine.
  for (const char* dup : {"getSerialPortCount", "PluginRegisterClass"}) {
    // The set keeps equal addresses once, so two rows with one distinct routine show that the
    // duplicates agree.
    std::set<void*> routines;
    int rows = 0;
    for (const auto& r : zq::kEntryTable)
      if (r.name && std::string(r.name) == dup) { routines.insert(r.routine); ++rows; }
    EXPECT_EQ(rows, 2) << dup;
    EXPECT_EQ(routines.size(), 1u) << dup;
  }
}

// Both lookups ignore letter case and must give the same routine. For the names listed twice this
// works only because their rows share a routine, whichever row a lookup finds.
TEST(EntryTable, EveryNameIsFoundInAnyLetterCase) {
  for (const auto& r : zq::kEntryTable) {
    if (!r.name) continue;
    std::string upper = r.name, lower = r.name;
    // The cast to unsigned char is needed because toupper and tolower are undefined for negative
    // values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(zq::find_entry_indexed(upper.c_str()), r.routine) << r.name;
    EXPECT_EQ(zq::find_entry_indexed(lower.c_str()), r.routine) << r.name;
    EXPECT_EQ(zq::find_entry_linear(lower.c_str()), r.routine) << r.name;
  }
  EXPECT_EQ(zq::find_entry_indexed("NoSuchRoutine"), nullptr);
  EXPECT_EQ(zq::find_entry_linear("NoSuchRoutine"), nullptr);
  // An empty name is simply not found, although the table has rows without a name.
  EXPECT_EQ(zq::find_entry_indexed(""), nullptr);
}

TEST(EntryTable, CoverageAddsUp) {
  auto c = zq::entry_coverage();
  // Each named row has to be counted exactly once, either as implemented or as a stub.
  EXPECT_EQ(c.implemented_rows + c.stub_rows, 866);
  EXPECT_GE(c.implemented_rows, 1);
  std::printf("entry table: %d of 866 rows implemented, %d stubs\n", c.implemented_rows, c.stub_rows);
}

TEST(NamedTable, HashAndReplacement) {
  EXPECT_EQ(zq::named_table_hash("RuntimeInit"), 0x042AF6D0u);
  EXPECT_EQ(zq::named_table_hash("runtimeinit"), 0x042AF6D0u);
  // As a signed char 0xE9 is -23, which widens to 0xFFFFFFE9. Treating the byte as unsigned would
  // give 0xE9 and a different hash.
  EXPECT_EQ(zq::named_table_hash("\xE9"), 0xFFFFFFE9u);  // signed bytes: a negative hash
  zq::NamedTable<int> t;
  EXPECT_TRUE(t.insert("alpha", 1));
  EXPECT_TRUE(t.insert("beta", 2));
  // The return value tells whether the name was new. An existing entry gets the new value but
  // keeps its place and its first spelling, as the order below shows.
  EXPECT_FALSE(t.insert("ALPHA", 3));  // replaced in place
  ASSERT_NE(t.find("Alpha"), nullptr);
  EXPECT_EQ(*t.find("Alpha"), 3);
  std::vector<std::string> order;
  t.for_each([&](std::string_view n, int) { order.emplace_back(n); });
  EXPECT_EQ(order, (std::vector<std::string>{"alpha", "beta"}));
}
