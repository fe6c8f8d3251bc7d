// The database file: byte layout of a new file and of a small table, page
// splits and new roots against a model, transactions, purging, long values.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "db/table_cursor.h"
#include "db_test_util.h"

namespace zq::db {
namespace {

using test::rows;
using test::exec;

// Checks real database files from three sides: raw bytes against hex written by hand, query
// results against a model or fixed rows, and counters such as page count, next id and bytes used
// on a page. Tests that look at bytes let the engine go out of scope before they read the file,
// then use be32, be16 and hex on its big-endian fields. Statements gather in a transaction until
// commit or rollback, so where those calls stand decides which rows a later query must still find.
uint32_t be32(const std::string& b, size_t at) { return get32(reinterpret_cast<const uint8_t*>(b.data()) + at); }
uint16_t be16(const std::string& b, size_t at) { return get16(reinterpret_cast<const uint8_t*>(b.data()) + at); }

// The loop variable is unsigned so that a byte such as 0xbe prints as "be"; a negative char would
// be widened to ffffffbe. Four bytes of buffer hold the two digits and the terminator.
std::string hex(const std::string& s) {
  std::string o;
  char b[4];
  for (unsigned char c : s) { std::snprintf(b, sizeof b, "%02x", c); o += b; }
  return o;
}

// The image of a new file, laid down from the format by hand.
TEST(DatabaseFileLayout, NewFileIsByteExact) {
  std::string path = test::temp_path("new.db");
  { auto e = VeltEngine::create(platform_files(), path); ASSERT_TRUE(e); }
  std::string f = test::read_file(path);
  // A 64-byte file header is followed by whole pages of 8192 bytes, so page n starts at 64 + n *
  // 8192.
  ASSERT_EQ(f.size(), 64u + 4 * 8192);
  EXPECT_EQ(hex(f.substr(0, 24)), "feeddbdb" "00000001" "00000001" "00000000" "00000004" "00000000");
  EXPECT_EQ(f.substr(24, 40), std::string(40, '\0'));
  auto page = [&](int n) { return f.substr(64 + n * 8192, 8192); };
  std::string p0 = page(0);
  // A page header takes 18 bytes and ends in a 16-bit count of the record bytes after it. Here
  // 0x0052 is 82, the sum of the three catalog records: 26 + 28 + 28.
  EXPECT_EQ(hex(p0.substr(0, 18)), "beef0002" "00000000" "00000001" "ffffffff" "0052");
  // Catalog records in key order: sys$blob, sys$fields, sys$tables.
  std::string want =
      "001a" "41000001" "00000003" "00000003" "00000008" + hex("sys$blob") +
      "001c" "41000001" "00000002" "00000002" "0000000a" + hex("sys$fields") +
      "001c" "41000001" "00000001" "00000001" "0000000a" + hex("sys$tables");
  // Each record begins with a length that counts itself: 0x1a is 2 + 4 * 4 + 8 for "sys$blob". The
  // space behind the last record must be zero.
  EXPECT_EQ(hex(p0.substr(18, 82)), want);
  EXPECT_EQ(p0.substr(18 + 82), std::string(8192 - 18 - 82, '\0'));
  for (int n = 1; n <= 3; ++n) {
    char h[64];
    // Pages 1 to 3 are empty, with a used count of 0. The last 32-bit field is n - 1, so page 1
    // carries 0 and page 3 carries 2.
    std::snprintf(h, sizeof h, "beef0003%08x00000001%08x0000", n, n - 1);
    EXPECT_EQ(hex(page(n).substr(0, 18)), h) << n;
    EXPECT_EQ(page(n).substr(18), std::string(8174, '\0'));
  }
}

TEST(DatabaseFileLayout, SmallTableRowsAndIds) {
  std::string path = test::temp_path("small.db");
  {
    auto e = VeltEngine::create(platform_files(), path);
    ASSERT_TRUE(e);
    ASSERT_TRUE(exec(*e, "create table t (id integer, name varchar, primary key (id))"));
    // The pairs are given as name, id here and as id, name in the next statement, and the larger
    // key goes in first. That lets the bytes below show both the field order and the key order.
    ASSERT_TRUE(exec(*e, "insert into t (name, id) values ('b', 2)"));
    ASSERT_TRUE(exec(*e, "insert into t (id, name) values (1, 'a')"));
    ASSERT_TRUE(e->commit());
  }
  std::string f = test::read_file(path);
  // Offset 16 of the file header holds the next id to be given out; it was 4 in a new file.
  EXPECT_EQ(be32(f, 16), 11u);  // table 4, catalog 5, schema rows 6-8, user rows 9 and 10
  ASSERT_EQ(f.size(), 64u + 5 * 8192);
  // The catalog lists "4" (id 5, root page 4) before the sys$ tables.
  std::string p0 = f.substr(64, 8192);
  // "4" is the byte 0x34 and sorts before the 's' of "sys$", so this record comes first on page 0.
  // Its length 0x13 is 19: 2 + 4 * 4 + 1.
  EXPECT_EQ(hex(p0.substr(18, 19)), "0013" "41000001" "00000005" "00000004" "00000001" "34");
  // Page 4: two row records ordered by id, fields in the order of the pairs.
  std::string p4 = f.substr(64 + 4 * 8192, 8192);
  // Each row record is 23 bytes: 10 for length, leading word and id, 6 for the integer field and 7
  // for the one-letter text with its length.
  EXPECT_EQ(be16(p4, 16), 2 * 23);
  // The first record has id 0x0a although it was inserted second: position on the page follows the
  // key, not the id.
  EXPECT_EQ(hex(p4.substr(18, 46)),
            "0017" "41000001" "0000000a" "0003" "00000001" "0105" "00000001" "61"
            "0017" "41000001" "00000009" "0105" "00000001" "62" "0003" "00000002");
  auto e = VeltEngine::open(platform_files(), path);
  ASSERT_TRUE(e);
  EXPECT_EQ(rows(*e, "select * from t"), (std::vector<std::string>{"1|a", "2|b"}));
}

TEST(DatabaseFileLayout, KeyEncodingOrders) {
  auto key = [](const Value& v) { std::string k; append_key_value(k, v); return k; };
  Value a, b;
  a.type = b.type = kInteger;
  a.i = -1; b.i = 0;
  // Flipping the sign bit makes signed numbers sort as plain bytes: -1 is ffffffff and becomes
  // 7fffffff, just below the 80000000 of zero. A 01 byte stands before both.
  EXPECT_EQ(hex(key(a)), "017fffffff");
  EXPECT_EQ(hex(key(b)), "0180000000");
  // append_key_int must give the same bytes as append_key_value for the same number, or keys built
  // in the two ways would not meet in one tree.
  for (auto [type, v] : std::vector<std::pair<uint8_t, int32_t>>{{kInteger, -1}, {kInteger, 123456789}, {kSmallint, -300}, {kSmallint, 7}}) {
    Value x;
    x.type = type;
    x.i = v;
    std::string direct;
    append_key_int(direct, type, v);
    EXPECT_EQ(hex(direct), hex(key(x))) << v;
  }
  // Neighbours must be strictly ordered, so -0.0 gets a smaller key than 0.0 although the two
  // compare equal as doubles.
  std::vector<double> ds{-1.0, -0.0, 0.0, 1.0};
  for (size_t k = 0; k + 1 < ds.size(); ++k) {
    a.type = b.type = kDouble;
    a.d = ds[k]; b.d = ds[k + 1];
    EXPECT_LT(compare_keys(key(a), key(b)), 0) << k;
  }
  a.type = b.type = kChar;
  // This is not byte order: "a" sorts before "B" although 0x61 is above 0x42, and 0x80 sorts
  // before "a". Case only breaks ties, with "A" ahead of "a", and a prefix comes before the longer
  // text.
  for (auto [x, y] : std::vector<std::pair<const char*, const char*>>{{"A", "a"}, {"a", "B"}, {"ab", "abc"}, {"\x80", "a"}}) {
    a.bytes = x; b.bytes = y;
    EXPECT_LT(compare_keys(key(a), key(b)), 0) << x << " " << y;
  }
  EXPECT_LT(compare_keys(key(Value()), key(a)), 0);  // NULL first
}

// Random inserts, replaces, deletes, commits, rollbacks and reopens against a
// model; long keys force splits of every kind and new roots.
TEST(DatabaseFileTree, RandomOperationsMatchModel) {
  std::string path = test::temp_path("model.db");
  std::mt19937 rng(7);
  // A multimap, since one-letter keys can only be a, b or c and soon repeat; the table accepts
  // equal keys although k is its primary key.
  std::multimap<std::string, std::string> committed, live;  // key -> name
  auto e = VeltEngine::create(platform_files(), path);
  ASSERT_TRUE(e);
  ASSERT_TRUE(exec(*e, "create table t (k varchar, v integer, pad varchar, primary key (k))"));
  ASSERT_TRUE(e->commit());
  committed = live;
  // The lambda holds e by reference, so it queries the new engine after a reopen. A failed size
  // assertion leaves only the lambda, not the test.
  auto check = [&](const char* when) {
    std::vector<std::string> want;
    for (auto& [k, v] : live) want.push_back(k + "|" + v);
    auto got = rows(*e, "select k, v from t");
    ASSERT_EQ(got.size(), want.size()) << when;
    // Equal keys may come in any order; keys themselves must be sorted.
    std::multiset<std::string> a(got.begin(), got.end()), b(want.begin(), want.end());
    EXPECT_TRUE(a == b) << when;
    for (size_t k = 1; k < got.size(); ++k)
      EXPECT_LE(got[k - 1].substr(0, got[k - 1].find('|')), got[k].substr(0, got[k].find('|'))) << when;
  };
  int counter = 0;
  for (int round = 0; round < 30; ++round) {
    for (int op = 0; op < 40; ++op) {
      int r = rng() % 10;
      // Of ten draws seven insert, two delete and one updates. An empty model also inserts, which
      // keeps the modulo by live.size() in the other branches from dividing by zero.
      if (r < 7 || live.empty()) {
        // One key in ten has 1000 to 2499 letters, the others 1 to 40, so pages hold anything from
        // a few rows to many.
        size_t len = rng() % 10 == 0 ? 1000 + rng() % 1500 : 1 + rng() % 40;
        std::string k(len, 'a');
        for (auto& c : k) c = static_cast<char>('a' + rng() % 26);
        // With three possible first letters, new rows crowd into the same stretches of the tree.
        k[0] = static_cast<char>('a' + rng() % 3);
        // The counter never goes back, not even on rollback, so each v is unique and "where v = "
        // hits exactly one row even among equal keys.
        std::string v = std::to_string(counter++);
        // The padding shrinks as the key grows, so key and padding together stay under 8100 bytes
        // and the row fits a page. With 2499 letters the bound is 8100 - 4998 = 3102, still above
        // zero.
        std::string pad(rng() % 4 == 0 ? rng() % (8100 - 2 * len) : 0, 'p');
        ASSERT_TRUE(exec(*e, "insert into t (k, v, pad) values ('" + k + "', " + v + ", '" + pad + "')"));
        live.emplace(k, v);
      } else if (r < 9) {
        auto it = live.begin();
        std::advance(it, rng() % live.size());
        std::string v = it->second;
        ASSERT_TRUE(exec(*e, "delete from t where v = " + v));
        live.erase(it);
      } else {
        auto it = live.begin();
        std::advance(it, rng() % live.size());
        std::string v = it->second, nv = std::to_string(counter++);
        ASSERT_TRUE(exec(*e, "update t set v = " + nv + " where v = " + v));
        it->second = nv;
      }
    }
    check("before the end of the transaction");
    // 0 rolls back and 1 to 3 commit; 3 also reopens the file. A reopen therefore always follows a
    // commit, and the model needs no change for it.
    int end = rng() % 4;
    if (end == 0) {
      ASSERT_TRUE(e->rollback());
      live = committed;
    } else {
      ASSERT_TRUE(e->commit());
      committed = live;
    }
    if (end == 3) {
      // The old engine is destroyed before the same path is opened again, so two engines never
      // hold the file at once.
      e.reset();
      e = VeltEngine::open(platform_files(), path);
      ASSERT_TRUE(e);
    }
    check("after the end of the transaction");
  }
}

TEST(DatabaseFileTree, FullPageMakesNewRootNamedInCatalog) {
  std::string path = test::temp_path("root.db");
  auto e = VeltEngine::create(platform_files(), path);
  ASSERT_TRUE(e);
  ASSERT_TRUE(exec(*e, "create table t (v varchar)"));
  std::string big(1000, 'x');
  // A row record takes 16 + 1000 bytes. Eight make 8128 and fit the 8174 bytes behind the page
  // header; the ninth does not and forces the split.
  for (int k = 0; k < 9; ++k) ASSERT_TRUE(exec(*e, "insert into t (v) values ('" + big + "')"));
  // The catalog lists a user table under its number, not its SQL name. The lookup comes after the
  // inserts because the split has changed the root it gives.
  StoredTable* st = find_stored_table(e->file(), "4");
  ASSERT_TRUE(st);
  Page* root = e->file().page(st->root);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->kind(), kInterior);
  EXPECT_EQ(get32(root->data + 4), root->number);
  // The first pointer record: length 12, count 0, the old root, empty key.
  EXPECT_EQ(get16(root->area()), 12);
  EXPECT_EQ(get16(root->area() + 6), 0);
  // Page 4, the root before the split, stays in use as the leftmost child, so the new root is a
  // different page.
  EXPECT_EQ(get32(root->area() + 8), 4u);
  EXPECT_EQ(rows(*e, "select count(*) from t"), std::vector<std::string>{"9"});
}

// A row whose key stays takes its old version's place when the page has room,
// so rewriting every row neither grows the table nor shows a row twice; a
// longer version that does not fit falls back to insertion.
TEST(DatabaseFileTree, UpdatesInPlaceKeepTheTableSize) {
  std::string path = test::temp_path("inplace.db");
  auto e = VeltEngine::create(platform_files(), path);
  ASSERT_TRUE(e);
  ASSERT_TRUE(exec(*e, "create table t (k integer, v double, s varchar, primary key (k))"));
  for (int k = 0; k < 300; ++k)
    ASSERT_TRUE(exec(*e, "insert into t (k, v, s) values (" + std::to_string(k) + ", 1.5, 'abcdefghijklmnopqrstuvwxyz')"));
  ASSERT_TRUE(e->commit());
  uint32_t pages = e->file().page_count();
  // A double keeps its size, and 'short' in the next statement is smaller than the 26 letters it
  // replaces, so both rewrites fit where the old rows stood.
  ASSERT_TRUE(exec(*e, "update t set v = 2"));
  ASSERT_TRUE(exec(*e, "update t set s = 'short' where k < 150"));
  EXPECT_EQ(e->file().page_count(), pages);
  // 200 letters outgrow the old versions and force some rows to be inserted anew; the count and
  // sum below would show a row lost or met twice.
  ASSERT_TRUE(exec(*e, "update t set s = '" + std::string(200, 'L') + "'"));
  ASSERT_TRUE(e->commit());
  e.reset();
  e = VeltEngine::open(platform_files(), path);
  ASSERT_TRUE(e);
  // The sum is 300 rows times 2.
  EXPECT_EQ(rows(*e, "select count(*), sum(v), min(k), max(k) from t"), std::vector<std::string>{"300|600|0|299"});
  EXPECT_EQ(rows(*e, "select count(*) from t where s = '" + std::string(200, 'L') + "'"), std::vector<std::string>{"300"});
  // The old value was overwritten in place, so rollback has to bring it back from elsewhere than
  // the row itself.
  ASSERT_TRUE(exec(*e, "update t set v = 3 where k = 7"));
  ASSERT_TRUE(e->rollback());
  EXPECT_EQ(rows(*e, "select v from t where k = 7"), std::vector<std::string>{"2"});
}

// A cursor standing on a row while other statements write: a rewrite of that
// row in place shows the new value, and inserts that split pages around it
// neither move it off its row nor make it skip or repeat one; after a rollback
// it goes on too.
TEST(DatabaseFileTree, OpenCursorKeepsItsRowWhileOthersWrite) {
  std::string path = test::temp_path("stand.db");
  auto e = VeltEngine::create(platform_files(), path);
  ASSERT_TRUE(e);
  ASSERT_TRUE(exec(*e, "create table t (k integer, v integer, s varchar, primary key (k))"));
  for (int k = 0; k < 600; k += 3)
    ASSERT_TRUE(exec(*e, "insert into t (k, v, s) values (" + std::to_string(k) + ", 1, '" + std::string(80, 's') + "')"));
  ASSERT_TRUE(e->commit());
  auto cur = e->open_cursor("t", {"*"}, nullptr);
  ASSERT_TRUE(cur);
  // Reads the column from the cursor's current row at each call, so it shows what a write did to
  // that row without a call to next().
  auto number = [&](const char* name) {
    Value v;
    for (int col = 0; col < cur->column_count(); ++col)
      if (cur->column_name(col) == name) cur->column_value(col, v);
    return v.i;
  };
  std::vector<int> seen;
  for (int step = 0; cur->next(); ++step) {
    seen.push_back(number("k"));
    int k = seen.back();
    // Step 20 stands on k = 60, as the keys so far are 0, 3, 6 and so on.
    if (step == 20) {
      ASSERT_TRUE(exec(*e, "update t set v = 7 where k = " + std::to_string(k)));
      EXPECT_EQ(number("v"), 7);
    }
    if (step == 21) {
      // New rows before and after the cursor, enough to split its page.
      for (int n = 1; n < 600; n += 3)
        ASSERT_TRUE(exec(*e, "insert into t (k, v, s) values (" + std::to_string(n) + ", 2, '" + std::string(80, 'n') + "')"));
      EXPECT_EQ(number("k"), k);
      EXPECT_EQ(number("v"), 1);
    }
    // Nothing was committed since the cursor opened, so this rollback also takes back the 200 rows
    // added at step 21 and the update at step 20. The cursor may be standing on a row that
    // vanishes.
    if (step == 120) {
      ASSERT_TRUE(exec(*e, "insert into t (k, v, s) values (" + std::to_string(k + 2) + ", 3, 'x')"));
      ASSERT_TRUE(e->rollback());
    }
  }
  // Every row that was there throughout is met once, in key order; rows added
  // ahead of the cursor may be met too.
  for (size_t n = 1; n < seen.size(); ++n) ASSERT_LT(seen[n - 1], seen[n]);
  // The keys were just shown to rise strictly, so a count other than zero means exactly one.
  for (int k = 0; k < 600; k += 3) EXPECT_TRUE(std::count(seen.begin(), seen.end(), k)) << k;
}

// Repeated seeks search pages through their key index; rows deleted after the
// index was made must not be found, and their neighbours must.
TEST(DatabaseFileTree, SeeksSkipRowsDeletedSinceThePageWasIndexed) {
  std::string path = test::temp_path("seek.db");
  auto e = VeltEngine::create(platform_files(), path);
  ASSERT_TRUE(e);
  ASSERT_TRUE(exec(*e, "create table t (k integer, v varchar, primary key (k))"));
  for (int k = 0; k < 400; k += 2)
    ASSERT_TRUE(exec(*e, "insert into t (k, v) values (" + std::to_string(k) + ", '" + std::string(60, 'v') + "')"));
  ASSERT_TRUE(e->commit());
  auto lookup = [&](int k) { return rows(*e, "select k from t where k = " + std::to_string(k)); };
  using V = std::vector<std::string>;
  // The second round repeats the same seeks on pages already searched. Odd keys and 399 probe gaps
  // and the place behind the last row.
  for (int round = 0; round < 2; ++round)
    for (int k : {0, 1, 2, 200, 201, 398, 399}) EXPECT_EQ(lookup(k), k % 2 ? V{} : V{std::to_string(k)}) << k;
  // Takes the first row, the last row and a run of three in the middle, so a seek has to cope with
  // a missing neighbour on either side.
  for (int k : {0, 100, 102, 104, 398}) ASSERT_TRUE(exec(*e, "delete from t where k = " + std::to_string(k)));
  for (int k : {0, 2, 98, 100, 102, 104, 106, 396, 398})
    EXPECT_EQ(lookup(k), k == 0 || (k >= 100 && k <= 104) || k == 398 ? V{} : V{std::to_string(k)}) << k;
  ASSERT_TRUE(e->rollback());
  for (int k : {0, 100, 398}) EXPECT_EQ(lookup(k), V{std::to_string(k)}) << k;
}

TEST(DatabaseFileTransactions, RollbackKeepsDeletedAndDropsAdded) {
  std::string path = test::temp_path("rb.db");
  auto e = VeltEngine::create(platform_files(), path);
  ASSERT_TRUE(e);
  ASSERT_TRUE(exec(*e, "create table t (a integer)"));
  ASSERT_TRUE(exec(*e, "insert into t (a) values (1)"));
  ASSERT_TRUE(e->commit());
  uint32_t id = e->file().peek_next_id();
  ASSERT_TRUE(exec(*e, "insert into t (a) values (2)"));
  ASSERT_TRUE(exec(*e, "insert into t (a) values (3)"));
  // Changes and then deletes a row this transaction itself added; rollback must not revive any
  // version of it.
  ASSERT_TRUE(exec(*e, "update t set a = 4 where a = 3"));
  ASSERT_TRUE(exec(*e, "delete from t where a = 4"));
  ASSERT_TRUE(exec(*e, "delete from t where a = 1"));
  ASSERT_TRUE(e->rollback());
  EXPECT_EQ(rows(*e, "select a from t"), std::vector<std::string>{"1"});
  EXPECT_GT(e->file().peek_next_id(), id);  // ids drawn stay drawn
  // A rolled-back table leaves no trace in the schema.
  ASSERT_TRUE(exec(*e, "create table u (a integer)"));
  ASSERT_TRUE(e->rollback());
  // The second u has a different column, so it can succeed only if the name and the old definition
  // are both gone.
  EXPECT_TRUE(exec(*e, "create table u (b integer)"));
  EXPECT_EQ(rows(*e, "select * from u"), std::vector<std::string>{});
}

TEST(DatabaseFileTransactions, ReopenRaisesTransactionAndRefusesFlaggedFile) {
  std::string path = test::temp_path("flag.db");
  { auto e = VeltEngine::create(platform_files(), path); ASSERT_TRUE(e); }
  {
    auto f = DatabaseFile::open(platform_files(), path);
    ASSERT_TRUE(f);
    // Creating the file left transaction 1; opening it moves on to 2.
    EXPECT_EQ(f->txn(), 2u);
  }
  std::string b = test::read_file(path);
  // Byte 15 is the low byte of the big-endian word at offset 12, which is zero in a new file. Any
  // opening with it set must be refused as in_progress.
  b[15] = 1;
  test::write_file(path, b);
  OpenError why;
  EXPECT_FALSE(DatabaseFile::open(platform_files(), path, &why));
  EXPECT_EQ(why, OpenError::in_progress);
}

TEST(DatabaseFileTransactions, DeletedRowsLeaveThePageWhenNextRead) {
  std::string path = test::temp_path("purge.db");
  {
    auto e = VeltEngine::create(platform_files(), path);
    ASSERT_TRUE(exec(*e, "create table t (a integer)"));
    ASSERT_TRUE(exec(*e, "insert into t (a) values (1)"));
    ASSERT_TRUE(exec(*e, "insert into t (a) values (2)"));
    // No commit is called: the engine's destructor must leave the table and its rows in the file,
    // as the checks below read them from there.
    ASSERT_TRUE(exec(*e, "delete from t where a = 1"));
  }
  std::string f = test::read_file(path);
  // The used count of page 4: two records of 16 bytes, each 10 bytes of head and a 6-byte integer
  // field.
  EXPECT_EQ(be16(f, 64 + 4 * 8192 + 16), 32);  // both records still on disk, one marked 'D'
  auto e = VeltEngine::open(platform_files(), path);
  StoredTable* st = find_stored_table(e->file(), "4");
  ASSERT_TRUE(st);
  // Fetching the page drops the deleted record, which leaves 16 bytes.
  EXPECT_EQ(e->file().page(st->root)->used(), 16);
  EXPECT_FALSE(e->file().in_transaction());  // reading never begins a transaction
}

TEST(DatabaseFileLongValues, PiecesAndIndexRecords) {
  std::string path = test::temp_path("blob.db");
  auto e = VeltEngine::create(platform_files(), path);
  ASSERT_TRUE(e);
  struct Case { size_t size; int chunks; int indexes; };
  // A piece holds 4000 bytes and an index record names up to 500 pieces. One piece needs no index;
  // 4001 bytes take two pieces and an index, and 2000001 take 501 pieces and two indexes.
  for (Case c : {Case{4000, 1, 0}, Case{4001, 2, 1}, Case{2000000, 500, 1}, Case{2000001, 501, 2}}) {
    std::string v(c.size, '\0');
    // The k / 4000 term makes pieces differ more: without it, pieces eight apart would be
    // identical, and a mix-up between them would pass unseen.
    for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<char>(k * 7 + k / 4000);
    uint32_t before = e->file().peek_next_id(), id;
    ASSERT_TRUE(e->write_long(v, id));
    // Each piece and each index record draws one id, so the ids used count the records written.
    EXPECT_EQ(e->file().peek_next_id() - before, static_cast<uint32_t>(c.chunks + c.indexes)) << c.size;
    std::string back;
    ASSERT_TRUE(e->read_long(id, back));
    EXPECT_TRUE(back == v) << c.size;
  }
  ASSERT_TRUE(exec(*e, "create table t (k integer, doc long varchar)"));
  ASSERT_TRUE(exec(*e, "insert into t (k, doc) values (1, '" + std::string(9000, 'q') + "')"));
  ASSERT_TRUE(exec(*e, "update t set doc = 'short' where k = 1"));
  EXPECT_EQ(rows(*e, "select doc from t"), std::vector<std::string>{"short"});
}

// Deleted rows take their long values with them; a rollback brings both back.
TEST(DatabaseFileLongValues, DeletedRowsTakeTheirLongValues) {
  std::string path = test::temp_path("longdel.db");
  auto e = VeltEngine::create(platform_files(), path);
  ASSERT_TRUE(e);
  // Counts the sys$blob records a fresh cursor can see, looking the table up anew at each call.
  auto blobs = [&] {
    TableCursor c(e->file(), find_stored_table(e->file(), "sys$blob"), {});
    int n = 0;
    while (c.fetch()) ++n;
    return n;
  };
  ASSERT_TRUE(exec(*e, "create table t (k integer, doc long varchar, bin long varbinary, primary key (k))"));
  ASSERT_TRUE(e->commit());
  int empty = blobs();
  for (int k = 1; k <= 3; ++k)
    ASSERT_TRUE(exec(*e, "insert into t (k, doc, bin) values (" + std::to_string(k) + ", '" +
                             std::string(k == 2 ? 9000 : 10, static_cast<char>('a' + k)) + "', 'b')"));
  ASSERT_TRUE(e->commit());
  int full = blobs();
  // Rows 1 and 3 store one record for each of their two long values; row 2 adds one for bin to its
  // four.
  ASSERT_EQ(full - empty, 2 + 5 + 2);  // row 2's text is three pieces and their index
  ASSERT_TRUE(exec(*e, "delete from t where k = 2"));
  EXPECT_EQ(blobs(), full - 5);
  EXPECT_EQ(rows(*e, "select k, doc from t"), (std::vector<std::string>{"1|" + std::string(10, 'b'), "3|" + std::string(10, 'd')}));
  ASSERT_TRUE(exec(*e, "delete from t"));
  EXPECT_EQ(blobs(), empty);
  ASSERT_TRUE(e->rollback());
  EXPECT_EQ(blobs(), full);
  EXPECT_EQ(rows(*e, "select doc from t where k = 2"), std::vector<std::string>{std::string(9000, 'c')});
}

TEST(DatabaseFileLimits, OverlongRowsAndKeysAreRefused) {
  std::string path = test::temp_path("limits.db");
  auto e = VeltEngine::create(platform_files(), path);
  ASSERT_TRUE(exec(*e, "create table t (k varchar, primary key (k))"));
  SqlError err;
  EXPECT_FALSE(sql_execute(*e, "insert into t (k) values ('" + std::string(8200, 'x') + "')", err));
  EXPECT_EQ(err.code, 2006);
  // The row record would be 16 + 8155 = 8171 bytes and fit a page's 8174, yet it is refused, so
  // the row's size is not the only limit.
  EXPECT_FALSE(sql_execute(*e, "insert into t (k) values ('" + std::string(8155, 'x') + "')", err));
  EXPECT_TRUE(exec(*e, "insert into t (k) values ('" + std::string(8000, 'x') + "')"));
  // Two such rows cannot share a page, so the second one splits it and the tree has to carry an
  // 8000-byte key.
  EXPECT_TRUE(exec(*e, "insert into t (k) values ('" + std::string(8000, 'y') + "')"));
  EXPECT_EQ(rows(*e, "select count(*) from t"), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace zq::db
