// The SQL dialect: the statement tokenizer, the parsers of every statement
// form, and their execution on an engine, with joins, sorting and grouping
// done here above the engine.
//
// Invariants:
// - Every syntax or name error stops the statement before the engine is asked
//   to change anything, and is reported as a code and a message.
// - A join's result is exactly the rows of the cross product that satisfy the
//   whole WHERE tree; the cut-down trees handed to each table's engine cursor
//   only narrow what the engine returns.
// - Sorting compares values of one kind consistently (numbers numerically,
//   texts by collation weight, dates and times by their parts, NULL first).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "db/engine.h"

namespace zq::db {

struct SqlError {
  int code = 0;
  std::string message;
};

// Runs a statement without a result (COMMIT, ROLLBACK, CREATE, ALTER, INSERT,
// UPDATE, DELETE); an unknown first word does nothing.
bool sql_execute(Engine& engine, std::string_view text, SqlError& error);
// Runs a query; null on error.
std::unique_ptr<Cursor> sql_select(Engine& engine, std::string_view text, SqlError& error);

// The statement tokenizer, exposed for tests.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}
  std::string next();
  void push_back(std::string token) { pushed_.push_back(std::move(token)); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  std::vector<std::string> pushed_;
};

bool valid_identifier(std::string_view s);

}  // namespace zq::db
