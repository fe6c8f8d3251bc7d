// Bounded random fuzzing: damaged database files must open with an error or
// read without leaving their pages; random statements must parse or fail.
#include <gtest/gtest.h>

#include <random>

#include "db_test_util.h"

namespace zq::db {
namespace {

// Reads each column of each row and drops the values; the reading itself is the test. Table names
// are gathered first, and each cursor is checked for null because a damaged file may refuse to
// give one.
void read_everything(Engine& e) {
  auto ts = e.table_schema();
  std::vector<std::string> tables;
  while (ts && ts->next()) { Value v; ts->column_value(0, v); tables.push_back(v.bytes); }
  for (auto& t : tables) {
    auto c = e.open_cursor(t, {"*"}, nullptr);
    while (c && c->next())
      for (int k = 0; k < c->column_count(); ++k) { Value v; c->column_value(k, v); }
    auto fs = e.field_schema(t);
    while (fs && fs->next()) { Value v; fs->column_value(0, v); }
  }
}

TEST(DatabaseFuzz, DamagedFilesNeverReadOutsideAPage) {
  std::string path = test::temp_path("fuzz.db");
  {
    // The block ends the engine's life before the file's bytes are read below.
    auto e = VeltEngine::create(platform_files(), path);
    test::exec(*e, "create table t (k integer, s varchar, d date, l long varchar, primary key (k))");
    // Row sizes run from empty strings at k = 0 up to a 4760-character l at k = 119, so the pages
    // hold records of very different lengths.
    for (int k = 0; k < 120; ++k)
      test::exec(*e, "insert into t (k, s, d, l) values (" + std::to_string(k) + ", '" + std::string(k, 's') +
                         "', '2000-1-1', '" + std::string(k * 40, 'l') + "')");
  }
  std::string good = test::read_file(path);
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing round
  // can be repeated.
  std::mt19937 rng(11);
  for (int round = 0; round < 150; ++round) {
    std::string b = good;
    int edits = 1 + rng() % 16;
    for (int k = 0; k < edits; ++k) {
      size_t at = rng() % b.size();
      // About one edit in three is aimed at bytes 64 to 103 of a random 8192-byte page. Page 2
      // with offset 5 gives 64 + 16384 + 5 = 16453.
      if (rng() % 3 == 0) at = 64 + (rng() % (b.size() / 8192)) * 8192 + rng() % 40;  // page and record headers
      b[at] = static_cast<char>(rng() % 4 == 0 ? 0xFF : rng());
    }
    // Every tenth round, from round 0 on, also cuts the file to a random shorter length, possibly
    // 0 and usually not a whole number of pages.
    if (round % 10 == 0) b.resize(rng() % b.size());
    test::write_file(path, b);
    auto e = VeltEngine::open(platform_files(), path);
    // A refused open is a valid outcome; when the file does open, reading and inserting must get
    // through without a crash, whatever they return.
    if (e) {
      read_everything(*e);
      // The insert sends the write path over the damaged pages, and its result is ignored because
      // either outcome is allowed.
      test::exec(*e, "insert into t (k, s) values (5000, 'x')");
      e->rollback();
    }
  }
}

TEST(DatabaseFuzz, RandomStatementsParseOrFail) {
  auto e = VeltEngine::create(platform_files(), test::temp_path("fuzzsql.db"));
  test::exec(*e, "create table t (a integer, b varchar, primary key (a))");
  test::exec(*e, "create table u (a integer, c double)");
  test::exec(*e, "insert into t (a, b) values (1, 'x')");
  static const char* words[] = {"select", "insert", "update", "delete", "create", "alter", "table", "from", "where",
                                "into", "values", "set", "and", "or", "not", "like", "is", "null", "order", "group",
                                "by", "desc", "primary", "key", "count", "sum", "min", "(", ")", ",", ".", "*", "=",
                                "<", "<>", ">=", "t", "u", "a", "b", "c", "'x'", "'%'", "12", "-3.5", "[q r]",
                                "integer", "varchar", "add", "commit", "rollback", "long", "\xE9t\xE9", "'"};
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    int n = 1 + rng() % 14;
    // One word in four gets no space after it, so neighbours can fuse: "<" and "=" become "<=",
    // while "select" and "t" become an unknown name.
    for (int k = 0; k < n; ++k) s += std::string(words[rng() % (sizeof words / sizeof *words)]) + (rng() % 4 ? " " : "");
    SqlError err;
    if (rng() % 2) {
      auto c = sql_select(*e, s, err);
      // The cap bounds the work of a round, since random joins multiply rows and random inserts
      // make the tables grow.
      for (int rows = 0; c && rows < 50 && c->next(); ++rows)
        for (int k = 0; k < c->column_count(); ++k) { Value v; c->column_value(k, v); }
    } else {
      sql_execute(*e, s, err);
    }
  }
}

}  // namespace
}  // namespace zq::db
