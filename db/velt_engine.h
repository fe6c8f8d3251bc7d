// The built-in engine: user tables, their schema in "sys$tables" and
// "sys$fields", rows, long values in "sys$blob", and cursors that filter rows
// by WHERE trees.
//
// Invariants:
// - The loaded schema list always matches the file's schema tables: it is
//   reloaded after a rollback and whenever a table or column is added.
// - A table has at most 256 columns and a row record never exceeds a page's
//   record area; definitions and rows beyond them are refused with an error.
// - Reading a long value visits each sys$blob record at most once, so a damaged
//   index cannot make it loop.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "db/database_file.h"
#include "db/engine.h"
#include "db/table_cursor.h"

namespace zq::db {

struct SchemaColumn {
  uint16_t number = 0;
  std::string name;
  bool allow_null = true;
  uint8_t type = 0;
};

struct TableSchema {
  std::string name;
  uint32_t id = 0;
  std::vector<SchemaColumn> columns;
  std::vector<uint8_t> key_columns;
  StoredTable* stored = nullptr;  // found on first use
  const SchemaColumn* column(std::string_view name) const;
};

class VeltEngine final : public Engine {
 public:
  enum class Failure { none, cannot_create, cannot_open, locked };
  static std::unique_ptr<VeltEngine> create(FileLayer& files, const std::string& path, Failure* why = nullptr);
  static std::unique_ptr<VeltEngine> open(FileLayer& files, const std::string& path, Failure* why = nullptr);
  ~VeltEngine() override;

  std::unique_ptr<Cursor> table_schema() override;
  std::unique_ptr<Cursor> field_schema(const std::string& table) override;
  int column_names(const std::string& table, std::vector<std::string>& names, std::vector<uint8_t>& types) override;
  void create_table(const std::string& name, const std::vector<ColumnDef>& columns,
                    const std::vector<uint8_t>& key) override;
  void insert_row(const std::string& table, const std::vector<std::pair<std::string, std::string>>& values) override;
  std::unique_ptr<Cursor> open_cursor(const std::string& table, const std::vector<std::string>& select,
                                      const WhereNode* where) override;
  void add_column(const std::string& table, const ColumnDef& column) override;
  bool commit() override;
  bool rollback() override;
  int error_code() const override { return error_code_; }
  std::string error_message() const override { return error_message_; }
  void clear_error() override { error_code_ = 0; error_message_.clear(); }
  bool close();

  DatabaseFile& file() { return *file_; }
  const TableSchema* find(std::string_view name) const;
  StoredTable* stored(const TableSchema& t);
  StoredTable* system_table(const char* name);
  bool write_long(std::string_view bytes, uint32_t& id);
  bool read_long(uint32_t id, std::string& out);
  void delete_long(uint32_t id);
  // A value text converted to the column's type; false (with the error set)
  // when it cannot be.
  bool convert(const SchemaColumn& c, std::string_view text, Value& out);

 private:
  explicit VeltEngine(std::unique_ptr<DatabaseFile> f) : file_(std::move(f)) {}
  bool load_schemas();
  bool load_schema(uint32_t id, const std::string& name);
  bool insert_into(const char* stored_name, std::vector<uint8_t> keys, const std::string& fields);
  bool write_blob_record(uint32_t kind, std::string_view data, uint32_t& id);
  bool read_long_piece(uint32_t id, std::string& out, std::vector<uint32_t>& seen, int depth);
  void fail(int code, std::string message) { error_code_ = code; error_message_ = std::move(message); }

  std::unique_ptr<DatabaseFile> file_;
  std::vector<std::unique_ptr<TableSchema>> tables_;
  StoredTable* system_[3] = {nullptr, nullptr, nullptr};
  int error_code_ = 0;
  std::string error_message_;
};

}  // namespace zq::db
