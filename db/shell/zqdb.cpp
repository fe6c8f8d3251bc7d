// zqdb FILE [SQL]: runs SQL on a database file (created when missing).
//
// The statement given as the argument is committed when it succeeds; without
// one, statements separated by ";" are read from standard input and run in a
// transaction that COMMIT and ROLLBACK end and that the end of the input
// commits. Result rows print one a line, columns separated by a tab, NULL as
// an empty field. An error prints "error CODE: MESSAGE" on standard error,
// rolls back the open transaction and ends with status 1.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "db/sql.h"
#include "db/value_text.h"
#include "db/velt_engine.h"
#include "values/name_compare.h"

namespace {

using namespace zq::db;

std::vector<std::string> split_statements(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool quote = false, bracket = false;
  for (char c : text) {
    if (c == '\'' && !bracket) quote = !quote;
    else if (c == '[' && !quote) bracket = true;
    else if (c == ']' && !quote) bracket = false;
    if (c == ';' && !quote && !bracket) { out.push_back(cur); cur.clear(); continue; }
    cur += c;
  }
  out.push_back(cur);
  return out;
}

bool blank(const std::string& s) {
  for (unsigned char c : s)
    if (c > ' ') return false;
  return true;
}

int report(int code, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "error %d: %s\n", code, message.c_str());
  return 1;
}

bool run(Engine& e, const std::string& statement, SqlError& err) {
  Tokenizer t(statement);
  if (zq::name_equal(t.next(), "select")) {
    auto c = sql_select(e, statement, err);
    if (!c) return false;
    while (c->next()) {
      std::string line;
      for (int k = 0; k < c->column_count(); ++k) {
        Value v;
        c->column_value(k, v);
        if (k) line += '\t';
        line += value_text(v);
      }
      line += '\n';
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return true;
  }
  return sql_execute(e, statement, err);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: zqdb FILE [SQL]\n");
    return 2;
  }
  if (isatty(1)) std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string path = argv[1];
  VeltEngine::Failure why = VeltEngine::Failure::none;
  std::unique_ptr<VeltEngine> e;
  if (platform_files().exists(path)) {
    e = VeltEngine::open(platform_files(), path, &why);
    if (!e) return report(100, why == VeltEngine::Failure::locked ? "Unable to open database file (in use by another process)"
                                                               : "Unable to open database file");
  } else {
    e = VeltEngine::create(platform_files(), path, &why);
    if (!e) return report(100, "Unable to create database");
  }
  std::vector<std::string> statements;
  if (argc == 3) {
    statements.push_back(argv[2]);
  } else {
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    statements = split_statements(input);
  }
  for (auto& s : statements) {
    if (blank(s)) continue;
    SqlError err;
    if (!run(*e, s, err)) {
      e->rollback();
      return report(err.code, err.message);
    }
  }
  std::fflush(stdout);
  if (!e->commit() || !e->close()) return report(100, "Unable to write the database file");
  return 0;
}
