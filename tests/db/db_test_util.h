// Helpers of the database tests: temporary files and whole-file reads.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "db/sql.h"
#include "db/value_text.h"
#include "db/velt_engine.h"

namespace zq::db::test {

inline std::string temp_path(const char* name) {
  static int n = 0;
  // The process id keeps parallel test programs apart and the counter keeps calls within one
  // program apart, even for the same name.
  std::string p = std::string("/tmp/zqdbtest_") + std::to_string(getpid()) + "_" + std::to_string(n++) + "_" + name;
  std::remove(p.c_str());
  // A journal left by an earlier process with the same id would otherwise be found when the new
  // database is opened.
  std::remove((p + "-journal").c_str());
  return p;
}

inline std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // The extra parentheses stop the line from being parsed as a function declaration.
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& bytes) {
  // The stream is flushed and closed on return, so a caller may open the file at once.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool exec(Engine& e, const std::string& sql) {
  SqlError err;
  return sql_execute(e, sql, err);
}

// Rows of a query, each as its column texts joined by "|".
inline std::vector<std::string> rows(Engine& e, const std::string& sql) {
  SqlError err;
  std::vector<std::string> out;
  auto c = sql_select(e, sql, err);
  // A failed query becomes a single row of text, so a comparison with the expected rows prints the
  // error.
  if (!c) { out.push_back("error " + std::to_string(err.code) + ": " + err.message); return out; }
  while (c->next()) {
    std::string line;
    for (int k = 0; k < c->column_count(); ++k) {
      Value v;
      c->column_value(k, v);
      if (k) line += "|";
      line += value_text(v);
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace zq::db::test
