// The engine interface: what the SQL layer and the database classes ask of a
// database engine (the engine and cursor definitions), as C++ classes.
//
// Invariants:
// - Engines never see SQL text: they receive table names, column definitions,
//   value texts and WHERE trees.
// - A cursor starts before its first row; next() moves to a row and reports
//   whether one is current. Column values are native (see Value).
// - Engine errors are kept as a code and a message until the next operation
//   that clears them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/record.h"

namespace zq::db {

struct ColumnDef {
  std::string name;
  uint8_t type = 0;
  bool allow_null = true;
};

enum : uint8_t {
  kOpEq = 0, kOpLt = 1, kOpGt = 2, kOpLe = 3, kOpGe = 4, kOpNe = 5,
  kOpLike = 6, kOpNotLike = 7, kOpIsNull = 8, kOpIsNotNull = 9,
  kOpAnd = 64, kOpOr = 65,
};

struct WhereNode {
  std::unique_ptr<WhereNode> left, right;
  uint8_t op = 0;
  std::string qualifier, column, operand, operand_qualifier;
  bool operand_is_column = false;
  // A constant operand read as numbers, once, by whoever evaluates the tree.
  int32_t operand_i = 0;
  double operand_d = 0;
  // Resolution by the SQL layer: which FROM table and column each side names.
  int table = -1, col = -1, operand_table = -1, operand_col = -1;

  std::unique_ptr<WhereNode> clone() const;
  bool connective() const { return op == kOpAnd || op == kOpOr; }
};

class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual int column_count() = 0;
  virtual std::string column_name(int col) = 0;
  virtual bool column_value(int col, Value& out) = 0;  // out.type kNull for NULL
  virtual bool next() = 0;
  // Before the first row again, with a new WHERE tree; false when the cursor
  // cannot, and the caller opens a new one.
  virtual bool restart(const WhereNode* where) { return false; }
  // Before the first row again, with the tree last given to open or restart,
  // which the caller has kept and changed since only in its nodes' constant
  // operands; false when the cursor cannot, and the caller restarts it.
  virtual bool rebind() { return false; }
  virtual bool delete_row() { return false; }
  // Deletes every row still ahead, as next() and delete_row() in turn would;
  // false when the cursor cannot, and the caller does it row by row.
  virtual bool delete_all() { return false; }
  virtual bool update_key(int col, std::string& table_column, std::string& condition) { return false; }
  virtual bool update_row(const std::vector<std::pair<int, std::string>>& edits) { return false; }
};

class Engine {
 public:
  virtual ~Engine() = default;
  virtual std::unique_ptr<Cursor> table_schema() = 0;
  virtual std::unique_ptr<Cursor> field_schema(const std::string& table) = 0;
  // The names and types of a table's columns in the order of its field
  // schema: 0, or 202 when there is no such table, or 203 when its schema
  // cannot be read.
  virtual int column_names(const std::string& table, std::vector<std::string>& names, std::vector<uint8_t>& types) {
    names.clear();
    types.clear();
    auto fs = field_schema(table);
    if (!fs) return 202;
    while (fs->next()) {
      Value v, t;
      if (!fs->column_value(0, v) || v.type != kChar) return 203;
      fs->column_value(1, t);
      names.push_back(v.bytes);
      types.push_back(static_cast<uint8_t>(t.i));
    }
    return 0;
  }
  virtual void create_table(const std::string& name, const std::vector<ColumnDef>& columns,
                            const std::vector<uint8_t>& key) = 0;
  virtual void insert_row(const std::string& table, const std::vector<std::pair<std::string, std::string>>& values) = 0;
  virtual std::unique_ptr<Cursor> open_cursor(const std::string& table, const std::vector<std::string>& select,
                                              const WhereNode* where) = 0;
  virtual void add_column(const std::string& table, const ColumnDef& column) = 0;
  virtual bool commit() = 0;
  virtual bool rollback() = 0;
  virtual int error_code() const = 0;
  virtual std::string error_message() const = 0;
  virtual void clear_error() = 0;
};

}  // namespace zq::db
