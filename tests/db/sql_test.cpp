// The SQL dialect: tokens, LIKE, value conversions, and results that depend on
// the evaluation rules (precedence, column operands, joins, sorting).
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "db/row_sort.h"

#include "db_test_util.h"

namespace zq::db {
namespace {

using test::exec;
using test::rows;
using V = std::vector<std::string>;

TEST(SqlTokens, Table) {
  // In the expected tokens a bracketed name loses its brackets, while a string keeps its quotes so
  // that it stays distinct from a name. A doubled quote inside a string becomes one, and an
  // unclosed string is given its closing quote.
  struct Case { const char* text; V tokens; };
  for (const Case& c : std::vector<Case>{
           {"a<=b<>c", {"a", "<=", "b", "<>", "c"}},
           {"[my col]=1", {"my col", "=", "1"}},
           {"'it''s' x", {"'it's'", "x"}},
           {"-5.5,t.a", {"-5.5", ",", "t", ".", "a"}},
           {"'open", {"'open'"}},
           {"\xC4pfel(", {"\xC4pfel", "("}},
       }) {
    Tokenizer t(c.text);
    V got;
    // An empty token marks the end of the text.
    for (std::string s = t.next(); !s.empty(); s = t.next()) got.push_back(s);
    EXPECT_EQ(got, c.tokens) << c.text;
  }
}

TEST(SqlLike, MatchesAndRunsInLinearTime) {
  // LIKE is case-sensitive here, as the Apple and aXb cases show, unlike the = comparison tested
  // in WhereRulesAndColumnOperands.
  struct Case { const char* text; const char* pattern; bool match; };
  for (const Case& c : std::vector<Case>{{"abc", "a_c", true}, {"ac", "a_c", false}, {"Apple", "a%", false},
                                         {"", "%", true}, {"abc", "%b%", true}, {"abc", "%c", true},
                                         {"abcb", "%b", true}, {"ab", "a%%b%", true}, {"aXb", "a%c", false}})
    EXPECT_EQ(like(c.text, c.pattern), c.match) << c.text << " " << c.pattern;
  auto start = std::chrono::steady_clock::now();
  // The text has no b, so the match must fail. A matcher that retried each % against each later
  // position would need an astronomical number of steps.
  EXPECT_FALSE(like(std::string(4000, 'a'), "%a%a%a%a%a%a%a%a%a%a%a%a%b"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// GoogleTest builds a new fixture object for each test, so each one starts with an empty database
// file of its own.
class SqlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e = VeltEngine::create(platform_files(), test::temp_path("sql.db"));
    // A fatal failure in SetUp keeps the test body from running, so the bodies may use e without a
    // check.
    ASSERT_TRUE(e);
  }
  std::unique_ptr<VeltEngine> e;
};

TEST_F(SqlTest, ConversionsOnInsert) {
  ASSERT_TRUE(exec(*e, "create table t (n integer, s smallint, d date, h time, b boolean, f double)"));
  ASSERT_TRUE(exec(*e, "insert into t (n, s, d, h, b, f) values ('12ab3', 70000, '1999-12-31', '10:30', 'TRUE', '1.5e3')"));
  ASSERT_TRUE(exec(*e, "insert into t (n, s, b) values (-7, 1.5, 1)"));
  SqlError err;
  EXPECT_FALSE(sql_execute(*e, "insert into t (n, d) values (1, '1999/12/31')", err));
  EXPECT_EQ(err.code, 2004);
  EXPECT_EQ(err.message, "Invalid date format");
  // Integer conversion keeps the digits and skips the rest: '12ab3' gives 123 and 1.5 gives 15.
  // The smallint wraps at 16 bits, 70000 - 65536 = 4464. The number 1 is not true for a boolean.
  // The insert with the bad date left no row.
  EXPECT_EQ(rows(*e, "select n, s, d, h, b, f from t"), (V{"123|4464|1999-12-31|10:30:0|true|1500", "-7|15|||false|"}));
}

TEST_F(SqlTest, WhereRulesAndColumnOperands) {
  ASSERT_TRUE(exec(*e, "create table t (a integer, b integer, c varchar)"));
  for (auto v : {"1, 1, 'x'", "1, 2, 'Y'", "2, 2, 'z'", "3, 0, 'y'"})
    ASSERT_TRUE(exec(*e, std::string("insert into t (a, b, c) values (") + v + ")"));
  // The columns not named stay NULL; this row checks how comparisons treat NULL.
  ASSERT_TRUE(exec(*e, "insert into t (a) values (9)"));
  // "or" joins the first predicate with the whole remainder.
  EXPECT_EQ(rows(*e, "select a from t where a = 3 or b = 2 and c = 'z'"), (V{"2", "3"}));
  // This reads as a = 1 and (b = 1 or c = 'y'). With the usual precedence the row with a = 3 and c
  // = 'y' would appear as well.
  EXPECT_EQ(rows(*e, "select a from t where a = 1 and b = 1 or c = 'y'"), (V{"1", "1"}));
  EXPECT_EQ(rows(*e, "select a from t where c = 'y'"), (V{"1", "3"}));  // case ignored
  EXPECT_EQ(rows(*e, "select a from t where b <> 5"), (V{"1", "1", "2", "3"}));  // NULL never matches
  EXPECT_EQ(rows(*e, "select a from t where c is null"), (V{"9"}));
  // A column operand of the same table is compared column with column.
  EXPECT_EQ(rows(*e, "select a from t where a = b"), (V{"1", "2"}));
  ASSERT_TRUE(exec(*e, "delete from t where a = b"));
  // The row with a = 9 survives the delete because its b is NULL and so equals nothing; a NULL
  // prints as empty text.
  EXPECT_EQ(rows(*e, "select a, b from t"), (V{"1|2", "3|0", "9|"}));
}

// Probes of an inner table of many pages, in rising, falling and scattered
// key order, with keys missing between them: each outer row meets exactly
// its partners.
TEST_F(SqlTest, KeyJoinProbesFindEveryPartnerAcrossPages) {
  ASSERT_TRUE(exec(*e, "create table inner_t (k integer, pad varchar, primary key (k))"));
  ASSERT_TRUE(exec(*e, "create table outer_t (n integer, k integer, primary key (n))"));
  // The inner keys are the multiples of 3 from 0 to 2997.
  for (int k = 0; k < 3000; k += 3)
    ASSERT_TRUE(exec(*e, "insert into inner_t (k, pad) values (" + std::to_string(k) + ", '" + std::string(40, 'p') + "')"));
  std::vector<int> probes;
  for (int k = 0; k < 600; ++k) probes.push_back(k * 5);               // rising
  for (int k = 600; k > 0; --k) probes.push_back(k * 5 - 1);           // falling
  // The modulus 3005 lets probes fall past the last inner key, so a search that runs off the end
  // of the table is covered too.
  for (int k = 0; k < 600; ++k) probes.push_back((k * 7919) % 3005);  // scattered
  std::vector<std::string> want;
  for (size_t n = 0; n < probes.size(); ++n) {
    ASSERT_TRUE(exec(*e, "insert into outer_t (n, k) values (" + std::to_string(n) + ", " + std::to_string(probes[n]) + ")"));
    // A partner exists only for a multiple of 3 below 3000: 15 has one, while 5 and 3003 do not.
    // The expected rows follow n, the key of the outer table.
    if (probes[n] % 3 == 0 && probes[n] < 3000) want.push_back(std::to_string(n) + "|" + std::to_string(probes[n]));
  }
  EXPECT_EQ(rows(*e, "select n, inner_t.k from outer_t, inner_t where outer_t.k = inner_t.k"), want);
  // The same join with its operands swapped must find the same rows in the same order.
  EXPECT_EQ(rows(*e, "select n, inner_t.k from outer_t, inner_t where inner_t.k = outer_t.k"), want);
}

TEST_F(SqlTest, JoinsKeepEveryPredicate) {
  ASSERT_TRUE(exec(*e, "create table t1 (x integer, primary key (x))"));
  ASSERT_TRUE(exec(*e, "create table t2 (y integer, n varchar)"));
  for (int v : {1, 2, 3}) ASSERT_TRUE(exec(*e, "insert into t1 (x) values (" + std::to_string(v) + ")"));
  for (auto v : {"2, 'a'", "3, 'b'", "3, 'c'"}) ASSERT_TRUE(exec(*e, std::string("insert into t2 (y, n) values (") + v + ")"));
  EXPECT_EQ(rows(*e, "select x, y, n from t1, t2 where t1.x = t2.y"), (V{"2|2|a", "3|3|b", "3|3|c"}));
  // The inner table's column stands on the left, so seen from t1 the test becomes x > y; only x =
  // 3 with y = 2 passes.
  EXPECT_EQ(rows(*e, "select x, n from t1, t2 where t2.y < t1.x"), (V{"3|a"}));  // mirrored operator
  // Neither side of an "or" may filter its table alone: x = 1 pairs with each row of t2, and x = 2
  // and x = 3 pair only with 'c'.
  EXPECT_EQ(rows(*e, "select x, n from t1 a, t2 b where a.x = 1 or b.n = 'c'"), (V{"1|a", "1|b", "1|c", "2|c", "3|c"}));
  // Inner tables probed by key for each outer row, two levels deep.
  ASSERT_TRUE(exec(*e, "create table t3 (z integer, w varchar, primary key (z))"));
  for (auto v : {"3, 'q'", "2, 'p'"}) ASSERT_TRUE(exec(*e, std::string("insert into t3 (z, w) values (") + v + ")"));
  EXPECT_EQ(rows(*e, "select n, x, w from t2, t1, t3 where t1.x = t2.y and t3.z = t1.x"), (V{"a|2|p", "b|3|q", "c|3|q"}));
  // Row 'a' does find its partner by key, z = 2, but the remaining predicate on w must still be
  // applied and drops it.
  EXPECT_EQ(rows(*e, "select n, w from t2, t3 where t3.z = t2.y and t3.w <> 'p'"), (V{"b|q", "c|q"}));
  // An outer row with a NULL join value between rows without: the probes
  // before and after it are not confused by it.
  ASSERT_TRUE(exec(*e, "create table t4 (y integer, n varchar)"));
  for (auto v : {"(y, n) values (2, 'a')", "(n) values ('d')", "(y, n) values (3, 'b')"})
    ASSERT_TRUE(exec(*e, std::string("insert into t4 ") + v));
  EXPECT_EQ(rows(*e, "select n, w from t4, t3 where t3.z = t4.y"), (V{"a|p", "b|q"}));
  EXPECT_EQ(rows(*e, "select n, w from t4, t3 where t4.y = t3.z"), (V{"a|p", "b|q"}));
  EXPECT_EQ(rows(*e, "select n, w from t4, t3 where t4.y < t3.z"), (V{"a|q"}));
  // The key equality under "or" must not narrow the inner table to one row. Row 'd' has a NULL y
  // and matches only through w = 'p', and row 'b' meets both inner rows, in the order of their
  // keys.
  EXPECT_EQ(rows(*e, "select n, w from t4, t3 where t3.z = t4.y or t3.w = 'p'"), (V{"a|p", "d|p", "b|p", "b|q"}));
}

TEST_F(SqlTest, SortingAndGrouping) {
  ASSERT_TRUE(exec(*e, "create table t (g varchar, f double, d date)"));
  for (auto v : {"'B', 2.5, '2001-1-5'", "'a', -1, '1999-12-31'", "'A', 10, '2000-2-1'", "'a', 3, '2000-1-1'"})
    ASSERT_TRUE(exec(*e, std::string("insert into t (g, f, d) values (") + v + ")"));
  // Sorted as text, 10 would come before 2.5; the order shows that values are compared as numbers.
  EXPECT_EQ(rows(*e, "select f from t order by f"), (V{"-1", "2.5", "3", "10"}));
  EXPECT_EQ(rows(*e, "select d from t order by d desc"), (V{"2001-1-5", "2000-2-1", "2000-1-1", "1999-12-31"}));
  // Letters are compared without case first, which puts B last, and case then breaks the tie: A
  // comes before both a rows although one of those was inserted earlier.
  EXPECT_EQ(rows(*e, "select g from t order by g"), (V{"A", "a", "a", "B"}));
  // Grouping does tell A from a. Group a holds -1 and 3, which gives count 2, sum 2, minimum -1,
  // maximum 3 and average 1.
  EXPECT_EQ(rows(*e, "select g, count(*), sum(f), min(f), max(f), avg(f) from t group by g"),
            (V{"A|1|10|10|10|10", "a|2|2|-1|3|1", "B|1|2.5|2.5|2.5|2.5"}));
  // With no matching row the count gives no row at all, not a row holding 0.
  EXPECT_EQ(rows(*e, "select count(*) from t where f > 100"), V{});
}

// Sorting with a run bound far below the input: spilled runs merge into the
// comparator's order, equal rows in the order they came.
TEST(SqlSort, RunsBeyondTheBoundMergeStably) {
  // The limit is shared by the whole process, so it is saved here and put back for the tests that
  // follow.
  size_t saved = sort_run_limit();
  set_sort_run_limit(2000);
  // Only column 0 is compared, so the sorter knows nothing of the arrival number in column 1, and
  // that column can reveal whether equal rows kept their order.
  RowSorter sorter(RowLess{{{0, false}}, false});
  std::mt19937 rng(3);
  for (int k = 0; k < 1000; ++k) {
    Row r(2);
    r[0].type = r[1].type = kInteger;
    r[0].i = static_cast<int32_t>(rng() % 50);
    r[1].i = k;
    // Each seventh row carries its number as text, so rows of mixed types and lengths must survive
    // being spilled and read back.
    if (k % 7 == 0) { r[1].type = kChar; r[1].bytes = "text " + std::to_string(k); }
    sorter.add(std::move(r));
  }
  sorter.finish();
  set_sort_run_limit(saved);
  // Without this check the test could pass with the whole input sorted in memory and no merge
  // done.
  EXPECT_GT(sorter.spilled_runs(), 10u);
  int count = 0, key = -1, seq = -1;
  while (sorter.next()) {
    const Row& r = sorter.row();
    // The text has a five-character prefix: "text 14" gives 14.
    int s = r[1].type == kChar ? std::stoi(r[1].bytes.substr(5)) : r[1].i;
    // Either the key rises or, within one key, the arrival number rises; the second condition is
    // what stability means. Starting both at -1 lets the first row pass.
    ASSERT_TRUE(r[0].i > key || (r[0].i == key && s > seq)) << count;
    EXPECT_EQ(r[1].type == kChar, s % 7 == 0);
    key = r[0].i;
    seq = s;
    ++count;
  }
  EXPECT_EQ(count, 1000);
}

TEST_F(SqlTest, OrderAndGroupGiveTheSameRowsWhenSpilled) {
  ASSERT_TRUE(exec(*e, "create table t (g varchar, n integer, f double)"));
  for (int k = 0; k < 400; ++k) {
    // One row in five has no g. The others mix upper and lower case, such as B1 for k = 1 and b2
    // for k = 2, so ties broken by case are sorted as well.
    std::string g = k % 5 == 0 ? "" : std::string(1, "aBbA"[k % 4]) + std::to_string(k % 3);
    std::string f = k % 6 == 0 ? "" : std::to_string((k * 37) % 11) + ".25";
    std::string cols = "n", vals = std::to_string(k % 17);
    // An empty text means the column is left out of the insert, which stores NULL; at k = 30 both
    // g and f are missing.
    if (!g.empty()) { cols += ", g"; vals += ", '" + g + "'"; }
    if (!f.empty()) { cols += ", f"; vals += ", " + f; }
    ASSERT_TRUE(exec(*e, "insert into t (" + cols + ") values (" + vals + ")"));
  }
  const char* queries[] = {"select g, n from t order by g desc, n", "select n, f from t order by f, 1 desc",
                           "select g, count(*), sum(n), min(f) from t group by g"};
  for (const char* q : queries) {
    // This run uses the normal limit and serves as the reference for the run with the small one.
    auto in_memory = rows(*e, q);
    size_t saved = sort_run_limit();
    set_sort_run_limit(1000);
    auto spilled = rows(*e, q);
    set_sort_run_limit(saved);
    EXPECT_EQ(spilled, in_memory) << q;
    // A failed query also yields one row, its error text, so two equal failures would pass the
    // comparison above; requiring more than three rows rules that out.
    EXPECT_GT(in_memory.size(), 3u) << q;
  }
}

TEST_F(SqlTest, UpdateChangingKeysMeetsEachRowOnce) {
  ASSERT_TRUE(exec(*e, "create table t (k integer, v varchar, primary key (k))"));
  for (int k = 1; k <= 300; ++k)
    ASSERT_TRUE(exec(*e, "insert into t (k, v) values (" + std::to_string(k) + ", '" + std::string(60, 'v') + "')"));
  // Rows 1 to 4 move from the start of the key order to far beyond its end while the update is
  // still walking the table. They share the key 1000 afterwards, and the count of 4 shows that a
  // repeated primary key is accepted.
  ASSERT_TRUE(exec(*e, "update t set k = 1000 where k < 5"));
  EXPECT_EQ(rows(*e, "select count(*) from t where k = 1000"), V{"4"});
  // A cursor stays on its row while other statements insert into the table.
  SqlError err;
  // After the update the keys below 100 are 5 to 99, which is 95 rows.
  auto c = sql_select(*e, "select k from t where k < 100", err);
  ASSERT_TRUE(c);
  int seen = 0;
  while (c->next()) {
    ++seen;
    // The new keys start at 2001, outside the cursor's condition, so they cannot add to the count;
    // the 200-character values make the table grow under the open cursor.
    ASSERT_TRUE(exec(*e, "insert into t (k, v) values (" + std::to_string(2000 + seen) + ", '" + std::string(200, 'n') + "')"));
  }
  EXPECT_EQ(seen, 95);
}

TEST_F(SqlTest, SchemaCursors) {
  ASSERT_TRUE(exec(*e, "create table t (b integer not null, a varchar, primary key (b))"));
  auto fs = e->field_schema("t");
  ASSERT_TRUE(fs);
  V got;
  while (fs->next()) {
    std::string line;
    for (int k = 0; k < 4; ++k) { Value v; fs->column_value(k, v); line += value_text(v) + (k < 3 ? "|" : ""); }
    got.push_back(line);
  }
  // Fields come in order of name, not of declaration. Field b, declared both not null and primary
  // key, has both flags true, while a has neither.
  EXPECT_EQ(got, (V{"a|5|false|false", "b|3|true|true"}));
  auto ts = e->table_schema();
  ASSERT_TRUE(ts && ts->next());
  Value v;
  ts->column_value(0, v);
  EXPECT_EQ(v.bytes, "t");
}

}  // namespace
}  // namespace zq::db
