/*
 * Implements the engine on top of table cursors: a catalog of tables and columns kept in system
 * tables, rows in one stored table per user table, and long values in a blob table. Opening reads
 * the catalog into TableSchema objects, which the other operations consult to turn names into
 * column numbers. A query is resolved into a Plan whose key prefix narrows the walk and whose tree
 * VeltCursor tests on each row fetched. A row holds only the id of a long value, so changing or
 * deleting a row also has to delete the blob records behind that id.
 */
#include "db/velt_engine.h"

#include <algorithm>
#include <deque>
#include <functional>

#include "db/value_text.h"
#include "values/name_compare.h"
#include "values/number_text.h"

namespace zq::db {
namespace {

constexpr const char* kTables = "sys$tables";
constexpr const char* kFields = "sys$fields";
constexpr const char* kBlob = "sys$blob";
// A long value is cut into pieces of this many bytes. An index entry takes 8 bytes, so a full
// index record of 500 entries holds 4000 bytes too.
constexpr uint32_t kChunk = 4000;
constexpr uint32_t kIndexEntries = 500;

Value int_value(uint8_t type, int32_t i) { Value v; v.type = type; v.i = i; return v; }
Value text_value(std::string s) { Value v; v.type = kChar; v.bytes = std::move(s); return v; }

// The key prefix shared by the catalog rows of one table, whose leading key column is the table
// id. It must be encoded as a kInteger, the type under which that id is stored.
std::string id_prefix(uint32_t id) {
  std::string k;
  append_key_value(k, int_value(kInteger, static_cast<int32_t>(id)));
  return k;
}

// The conjuncts that every row of the result satisfies: the left sides along
// the right spine of "and" nodes.
void conjuncts(const WhereNode* n, std::vector<const WhereNode*>& out) {
  while (n && n->op == kOpAnd) {
    if (n->left) conjuncts(n->left.get(), out);
    n = n->right.get();
  }
  // An "or" node is dropped whole, since neither of its sides has to hold: "a=1 and (b=2 or c=3)"
  // yields only a=1.
  if (n && !n->connective()) out.push_back(n);
}

}  // namespace

const SchemaColumn* TableSchema::column(std::string_view n) const {
  for (auto& c : columns)
    if (name_equal(c.name, n)) return &c;
  return nullptr;
}

namespace {
// A WHERE tree resolved to column numbers of one table.
struct Pred {
  std::unique_ptr<Pred> left, right;
  uint8_t op;
  int col;
  int operand_col;
  uint8_t type;  // the column's type, for reading the operand as a number
  std::string operand;
  NumericConstant number;
};

// The resolved tree of a WHERE tree, with what it takes to read the tree's
// constant operands again when only they have changed: the leaves beside the
// nodes they came from, and the node whose constant bounds the key prefix.
struct Plan {
  std::unique_ptr<Pred> tree;
  std::vector<std::pair<Pred*, const WhereNode*>> leaves;
  const WhereNode* prefix_node = nullptr;
  uint8_t prefix_type = 0;
  std::string prefix;  // rows whose key starts with it hold every match
};

// False when the tree names a column the table lacks.
bool plan_where(const TableSchema& t, const WhereNode* where, Plan& plan);
// Reads the constant operands of the planned tree's nodes again.
void bind_plan(Plan& plan);
}  // namespace

// A cursor over one user table: selected columns, a WHERE tree resolved to
// column numbers.
class VeltCursor final : public Cursor {
 public:
  struct Selected { std::string name; uint16_t number; uint8_t type; };

  VeltCursor(VeltEngine& e, const TableSchema& t, std::vector<Selected> sel, Plan plan)
      : e_(e), schema_(t), sel_(std::move(sel)), plan_(std::move(plan)),
        cursor_(std::make_unique<TableCursor>(e.file(), e.stored(t), t.key_columns, plan_.prefix)) {}

  int column_count() override { return static_cast<int>(sel_.size()); }
  std::string column_name(int col) override { return col >= 0 && col < column_count() ? sel_[col].name : std::string(); }
  bool column_value(int col, Value& out) override {
    out = Value();
    if (!live() || col < 0 || col >= column_count()) return false;
    out = field(sel_[col].number);
    if (out.type == kLongVarchar || out.type == kLongVarbinary) {
      // The record holds the id of a long value, not its bytes, so they are fetched here. If that
      // fails the value comes back empty but still counts as not NULL.
      uint32_t id = static_cast<uint32_t>(out.i);
      if (!e_.read_long(id, out.bytes)) out.bytes.clear();
    }
    return out.type != kNull;
  }
  bool next() override {
    while (live() && cursor_->fetch())
      if (eval(plan_.tree.get())) return true;
    // The table cursor stays for a restart; rows it held back go in now.
    if (cursor_) cursor_->apply_deferred();
    // From here live() is false, so reading, updating and deleting are refused until a restart or
    // rebind.
    ended_ = true;
    return false;
  }
  bool restart(const WhereNode* where) override {
    // The new plan is built aside, so a tree that names an unknown column leaves the current plan
    // and position as they were.
    Plan plan;
    if (!plan_where(schema_, where, plan)) return false;
    plan_ = std::move(plan);
    return start_again();
  }
  // Takes up changed constants without resolving names again; it reads them from the same WHERE
  // nodes the plan was made from, whose shape and columns must not have changed.
  bool rebind() override {
    bind_plan(plan_);
    return start_again();
  }
  // A deleted row's long values go with it.
  bool delete_row() override {
    if (!live()) return false;
    // The ids are collected before the record is marked, while its fields can still be read as the
    // current record, and the long values are deleted only once the marking has succeeded.
    std::vector<uint32_t> longs;
    long_ids(longs);
    if (!cursor_->mark_deleted()) return false;
    for (uint32_t id : longs) e_.delete_long(id);
    return true;
  }
  bool delete_all() override {
    std::vector<uint32_t> longs;
    if (live()) {
      bool with_longs = std::any_of(schema_.columns.begin(), schema_.columns.end(), [](const SchemaColumn& c) {
        return c.type == kLongVarchar || c.type == kLongVarbinary;
      });
      // The test passed to mark_each may read but not change anything, so it only notes the ids of
      // long values; they are deleted after the pass.
      cursor_->mark_each([&] {
        if (!eval(plan_.tree.get())) return false;
        if (with_longs) long_ids(longs);
        return true;
      });
      // Rows held back by earlier key changes go in after the pass, so this call does not delete
      // them.
      cursor_->apply_deferred();
    }
    ended_ = true;
    for (uint32_t id : longs) e_.delete_long(id);
    return true;
  }
  // Builds a condition that finds the current row again by its key, such as "Id=5 and
  // Name='O''Brien'", and names the column as table!column. A NULL key value, or one of a type
  // without a literal form here, makes it fail; a table without key columns gives an empty
  // condition.
  bool update_key(int col, std::string& table_column, std::string& condition) override {
    if (!live() || col < 0 || col >= column_count()) return false;
    table_column = schema_.name + "!" + sel_[col].name;
    condition.clear();
    for (uint8_t k : schema_.key_columns) {
      const SchemaColumn* c = nullptr;
      for (auto& sc : schema_.columns) if (sc.number == k) c = &sc;
      if (!c) return false;
      Value v = field(k);
      std::string lit;
      switch (v.type) {
        case kSmallint: case kInteger: case kFloat: case kDouble: lit = value_constant(v); break;
        case kChar: {
          lit = "'";
          // A quote inside the text is doubled so that it does not end the literal.
          for (char ch : v.bytes) { lit += ch; if (ch == '\'') lit += ch; }
          lit += "'";
          break;
        }
        case kDate: case kTime: lit = "'" + value_text(v) + "'"; break;
        default: return false;
      }
      if (!condition.empty()) condition += " and ";
      condition += c->name + "=" + lit;
    }
    return true;
  }
  bool update_row(const std::vector<std::pair<int, std::string>>& edits) override {
    if (!live()) return false;
    RecordView r = cursor_->current();
    if (!r.valid()) return false;
    // The stored fields by column, so unchanged ones are copied as they are.
    fields_.clear();
    r.each_field([&](uint8_t col, const FieldRef& f) { fields_.emplace_back(col, f); return true; });
    // Leaves room for the record header of 10 bytes; replace() writes the new row id into the
    // record.
    rec_.assign(10, '\0');
    old_longs_.clear();
    for (auto& c : schema_.columns) {
      const std::string* text = nullptr;
      // The loop runs on after a match, so when a column is edited twice the last text wins.
      for (auto& [pos, t] : edits)
        if (pos >= 0 && pos < column_count() && sel_[pos].number == c.number) text = &t;
      FieldRef old;
      for (auto& [col, f] : fields_)
        if (col == c.number) { old = f; break; }
      if (!text) {
        // NULL is stored by leaving the field out, so a column absent from the old record stays
        // absent from the new one.
        if (old.type == kNull) continue;
        rec_.push_back(static_cast<char>(c.number));
        rec_.push_back(static_cast<char>(old.type));
        rec_.append(reinterpret_cast<const char*>(old.value), old.size);
        continue;
      }
      const Value* nv = converted(c, *text);
      if (!nv) return false;
      // The old long value is only noted here and goes after replace() has succeeded; until then
      // the stored row still refers to it.
      if (old.type == kLongVarchar || old.type == kLongVarbinary) old_longs_.push_back(get32(old.value));
      if (nv->type != kNull) encode_field(rec_, static_cast<uint8_t>(c.number), *nv);
    }
    if (rec_.size() > kRecordArea || !cursor_->replace(rec_)) return false;
    for (uint32_t id : old_longs_) e_.delete_long(id);
    return true;
  }

 private:
  // The new value of a column from its text; one conversion per statement for
  // every type but long values, which are written anew for each row.
  const Value* converted(const SchemaColumn& c, const std::string& text) {
    bool long_value = c.type == kLongVarchar || c.type == kLongVarbinary;
    if (!long_value)
      for (auto& x : conversions_)
        if (x.column == c.number && x.text == text) return &x.value;
    Value v;
    if (!e_.convert(c, text, v)) return nullptr;
    if (long_value) { long_value_ = std::move(v); return &long_value_; }
    conversions_.push_back({c.number, text, std::move(v)});
    return &conversions_.back().value;
  }
  void long_ids(std::vector<uint32_t>& out) {
    for (auto& c : schema_.columns) {
      // The cursor takes column numbers as one byte, so a larger one would wrap onto another
      // column: 256 would read column 0.
      if ((c.type != kLongVarchar && c.type != kLongVarbinary) || c.number > 255) continue;
      FieldRef f = cursor_->field(static_cast<uint8_t>(c.number));
      if ((f.type == kLongVarchar || f.type == kLongVarbinary) && f.size >= 4) out.push_back(get32(f.value));
    }
  }
  Value field(uint32_t column) {
    if (column > 255) return Value();
    return decode(cursor_->field(static_cast<uint8_t>(column)));
  }
  bool eval(const Pred* p) {
    // No tree at all, or a missing child of a connective, accepts the row.
    if (!p) return true;
    if (p->op == kOpAnd) return eval(p->left.get()) && eval(p->right.get());
    if (p->op == kOpOr) return eval(p->left.get()) || eval(p->right.get());
    Value f = field(static_cast<uint32_t>(p->col));
    if (p->op == kOpIsNull) return f.type == kNull;
    if (p->op == kOpIsNotNull) return f.type != kNull;
    if (p->operand_col >= 0) {
      Value o = field(static_cast<uint32_t>(p->operand_col));
      // Needed because a NULL operand would otherwise turn into an empty text and be compared as
      // one, which "<>" could accept.
      if (o.type == kNull) return false;
      return compare_columns(f, p->op, o);
    }
    return compare_field(f, p->op, p->operand, p->number);
  }

  bool start_again() {
    ended_ = false;
    if (cursor_) cursor_->restart(plan_.prefix);
    else cursor_ = std::make_unique<TableCursor>(e_.file(), e_.stored(schema_), schema_.key_columns, plan_.prefix);
    return true;
  }

  VeltEngine& e_;
  const TableSchema& schema_;
  std::vector<Selected> sel_;
  // Must stay declared before cursor_: members are initialised in declaration order, and the table
  // cursor is built from plan_.prefix.
  Plan plan_;
  bool live() const { return cursor_ && !ended_; }

  std::unique_ptr<TableCursor> cursor_;
  bool ended_ = false;
  struct Conversion { uint16_t column; std::string text; Value value; };
  // A deque, because appending to it leaves the pointers handed out by converted() valid; in a
  // vector growth would move the values.
  std::deque<Conversion> conversions_;
  Value long_value_;
  std::vector<std::pair<uint8_t, FieldRef>> fields_;
  std::vector<uint32_t> old_longs_;
  std::string rec_;
};

// Schema cursors: table names, or one table's columns.
class SchemaCursor final : public Cursor {
 public:
  // With fields set, the rows are those of kFields and four columns are shown; otherwise they are
  // those of kTables and only the name is shown.
  SchemaCursor(DatabaseFile& f, StoredTable* t, std::vector<uint8_t> keys, std::string prefix, bool fields)
      : cursor_(std::make_unique<TableCursor>(f, t, std::move(keys), std::move(prefix))), fields_(fields) {}
  int column_count() override { return fields_ ? 4 : 1; }
  std::string column_name(int col) override {
    static const char* names[] = {"ColumnName", "FieldType", "IsPrimary", "AllowNull"};
    if (!fields_) return col == 0 ? "TableName" : "";
    return col >= 0 && col < 4 ? names[col] : "";
  }
  bool column_value(int col, Value& out) override {
    out = Value();
    if (!cursor_) return false;
    RecordView r = cursor_->current();
    if (!fields_) {
      if (col == 0) out = decode(r.field(1));
    } else if (col == 0) {
      out = decode(r.field(2));
    } else if (col == 1) {
      Value v = decode(r.field(4));
      // A row without a stored type shows 255.
      out = int_value(kSmallint, v.type == kNull ? 255 : v.i);
    } else if (col == 2) {
      Value v = decode(r.field(5));
      // The stored value is the column's place in the key, counted from 1 and left out for other
      // columns, so its presence is what marks a key column.
      out = int_value(kBoolean, v.type != kNull && v.i != 0);
    } else if (col == 3) {
      Value v = decode(r.field(3));
      out = int_value(kBoolean, v.type == kNull || v.i == 0);
    }
    return out.type != kNull;
  }
  bool next() override {
    if (cursor_ && cursor_->fetch()) return true;
    // Dropping the table cursor makes column_value() answer false after the last row.
    cursor_.reset();
    return false;
  }

 private:
  std::unique_ptr<TableCursor> cursor_;
  bool fields_;
};

namespace {
bool plan_where(const TableSchema& t, const WhereNode* where, Plan& plan) {
  bool bad = false;
  plan.leaves.clear();
  std::function<std::unique_ptr<Pred>(const WhereNode*)> resolve = [&](const WhereNode* n) {
    std::unique_ptr<Pred> p;
    if (!n) return p;
    p = std::make_unique<Pred>();
    p->op = n->op;
    p->col = -1;
    p->operand_col = -1;
    p->type = 0;
    if (n->connective()) {
      p->left = resolve(n->left.get());
      p->right = resolve(n->right.get());
      return p;
    }
    const SchemaColumn* c = t.column(n->column);
    // Resolving goes on after an unknown column, and plan_where refuses the whole tree at the end.
    if (!c) { bad = true; return p; }
    p->col = c->number;
    p->type = c->type;
    // A column operand that names a column of this table compares the two
    // columns; any other word stays a constant text.
    if (n->operand_is_column && (n->operand_qualifier.empty() || name_equal(n->operand_qualifier, t.name)))
      if (const SchemaColumn* o = t.column(n->operand)) p->operand_col = o->number;
    plan.leaves.emplace_back(p.get(), n);
    return p;
  };
  plan.tree = resolve(where);
  if (bad) return false;
  // Rows whose leading key column must equal a constant sit together: the
  // cursor seeks to them and stops after them.
  plan.prefix_node = nullptr;
  std::vector<const WhereNode*> all;
  conjuncts(where, all);
  if (!t.key_columns.empty()) {
    for (const WhereNode* n : all) {
      // A column operand can differ from row to row, so it cannot fix a prefix.
      if (n->op != kOpEq || n->operand_is_column) continue;
      const SchemaColumn* c = t.column(n->column);
      if (!c || c->number != t.key_columns[0] || (c->type != kInteger && c->type != kSmallint)) continue;
      // The first fitting condition sets the prefix and the full tree is still tested on each row,
      // so "Id=5 and Id=6" walks the rows of 5 and accepts none.
      plan.prefix_node = n;
      plan.prefix_type = c->type;
      break;
    }
  }
  bind_plan(plan);
  return true;
}

void bind_plan(Plan& plan) {
  for (auto& [p, n] : plan.leaves) {
    p->operand = n->operand;
    p->number = NumericConstant();
    // Uses the same digit rule as the prefix below, so the rows sought and the rows accepted
    // agree.
    if (p->type == kSmallint || p->type == kInteger) p->number.i = digit_rule(n->operand);
    if (p->type == kFloat || p->type == kDouble) p->number.d = numtext::val(n->operand);
  }
  plan.prefix.clear();
  if (const WhereNode* n = plan.prefix_node) {
    int32_t v = digit_rule(n->operand);
    // A constant outside the smallint range gets no prefix, since narrowing would seek a different
    // key: 70000 would become 4464. The walk then covers the whole table, and the comparison with
    // 70000 rejects each row.
    if (plan.prefix_type != kSmallint || v == static_cast<int16_t>(v)) append_key_int(plan.prefix, plan.prefix_type, v);
  }
}
}  // namespace

std::unique_ptr<VeltEngine> VeltEngine::create(FileLayer& files, const std::string& path, Failure* why) {
  auto f = DatabaseFile::create(files, path);
  if (!f) { if (why) *why = Failure::cannot_create; return nullptr; }
  // From here the engine owns the file, so returning early destroys the engine and closes the file
  // through its destructor.
  std::unique_ptr<VeltEngine> e(new VeltEngine(std::move(f)));
  if (!create_stored_table(*e->file_, kTables) || !create_stored_table(*e->file_, kFields) ||
      !create_stored_table(*e->file_, kBlob)) {
    if (why) *why = Failure::cannot_create;
    return nullptr;
  }
  return e;
}

std::unique_ptr<VeltEngine> VeltEngine::open(FileLayer& files, const std::string& path, Failure* why) {
  OpenError err;
  auto f = DatabaseFile::open(files, path, &err);
  if (!f) { if (why) *why = err == OpenError::locked ? Failure::locked : Failure::cannot_open; return nullptr; }
  std::unique_ptr<VeltEngine> e(new VeltEngine(std::move(f)));
  if (!e->load_schemas()) { if (why) *why = Failure::cannot_open; return nullptr; }
  return e;
}

// Runs after an explicit close() as well, so closing the file must tolerate a second call.
VeltEngine::~VeltEngine() { close(); }

bool VeltEngine::close() { return file_ ? file_->close() : true; }

// A user table is stored under its id in decimal, such as "12", not under its name. The pointer is
// cached in the schema, which is why constness is cast away, and looked up again once the table is
// marked gone. Null when there is no such table.
StoredTable* VeltEngine::stored(const TableSchema& t) {
  auto& mt = const_cast<TableSchema&>(t);
  if (!mt.stored || mt.stored->gone) mt.stored = find_stored_table(*file_, std::to_string(t.id));
  return mt.stored;
}

StoredTable* VeltEngine::system_table(const char* name) {
  // Compares addresses, not text, so callers must pass kTables, kFields or kBlob themselves; a
  // different pointer lands in the blob slot.
  int k = name == kTables ? 0 : name == kFields ? 1 : 2;
  if (!system_[k] || system_[k]->gone) system_[k] = find_stored_table(*file_, name);
  return system_[k];
}

bool VeltEngine::load_schemas() {
  tables_.clear();
  StoredTable* st = system_table(kTables);
  if (!st || !system_table(kFields) || !system_table(kBlob)) return false;
  std::vector<std::pair<uint32_t, std::string>> found;
  {
    // Ids and names are gathered first and this cursor is closed before load_schema opens its own
    // cursors on the column table.
    TableCursor c(*file_, st, {1});
    while (c.fetch()) {
      RecordView r = c.current();
      Value id = decode(r.field(0)), name = decode(r.field(1));
      if (id.type == kInteger && name.type == kChar) found.emplace_back(static_cast<uint32_t>(id.i), name.bytes);
    }
    if (c.damaged()) return false;
  }
  for (auto& [id, name] : found)
    if (!load_schema(id, name)) return false;
  return true;
}

bool VeltEngine::load_schema(uint32_t id, const std::string& name) {
  StoredTable* st = system_table(kFields);
  if (!st) return false;
  auto t = std::make_unique<TableSchema>();
  t->name = name;
  t->id = id;
  std::vector<int> key(256, -1);
  size_t key_count = 0;
  // The key is table id, then column name, and the prefix keeps the walk to this table. Columns
  // therefore enter the schema in name order, not by number.
  TableCursor c(*file_, st, {0, 2}, id_prefix(id));
  while (c.fetch()) {
    RecordView r = c.current();
    Value num = decode(r.field(1)), nm = decode(r.field(2)), nul = decode(r.field(3)), ty = decode(r.field(4)),
          pos = decode(r.field(5));
    if (num.type != kInteger || nm.type != kChar) continue;
    SchemaColumn col;
    col.number = static_cast<uint16_t>(num.i);
    col.name = nm.bytes;
    col.allow_null = nul.type == kNull || nul.i != 0;
    col.type = static_cast<uint8_t>(ty.i);
    if (pos.type != kNull && pos.i >= 1 && pos.i <= 256 && col.number <= 255) {
      // Key places are stored from 1 and may turn up in any order, so they are put in their slots
      // first: place 1 goes to key[0].
      key[pos.i - 1] = col.number;
      key_count = std::max<size_t>(key_count, static_cast<size_t>(pos.i));
    }
    t->columns.push_back(std::move(col));
  }
  // Stops at the first gap, so with places 1 and 3 filled only the first becomes a key column.
  for (size_t k = 0; k < key_count && key[k] >= 0; ++k) t->key_columns.push_back(static_cast<uint8_t>(key[k]));
  // Replaces an earlier schema of the same id, so the table is not listed twice after a column is
  // added. Pointers to the old schema end here.
  tables_.erase(std::remove_if(tables_.begin(), tables_.end(), [&](auto& s) { return s->id == id; }), tables_.end());
  tables_.insert(tables_.begin(), std::move(t));
  return !c.damaged();
}

const TableSchema* VeltEngine::find(std::string_view name) const {
  for (auto& t : tables_)
    if (name_equal(t->name, name)) return t.get();
  return nullptr;
}

// The key columns must be the ones the readers of that system table use, {1} for kTables and {0,
// 2} for kFields, or later seeks would look in the wrong place.
bool VeltEngine::insert_into(const char* stored_name, std::vector<uint8_t> keys, const std::string& fields) {
  StoredTable* st = system_table(stored_name);
  if (!st) return false;
  std::string rec = row_record(file_->txn(), file_->next_id(), fields);
  TableCursor c(*file_, st, std::move(keys));
  return c.insert(rec);
}

std::unique_ptr<Cursor> VeltEngine::table_schema() {
  StoredTable* st = system_table(kTables);
  if (!st) return nullptr;
  return std::make_unique<SchemaCursor>(*file_, st, std::vector<uint8_t>{1}, std::string(), false);
}

// From the loaded schema, which lists the columns in the field schema's order.
int VeltEngine::column_names(const std::string& table, std::vector<std::string>& names, std::vector<uint8_t>& types) {
  names.clear();
  types.clear();
  const TableSchema* t = find(table);
  if (!t || !system_table(kFields)) return 202;
  for (auto& c : t->columns) {
    names.push_back(c.name);
    types.push_back(c.type);
  }
  return 0;
}

std::unique_ptr<Cursor> VeltEngine::field_schema(const std::string& table) {
  const TableSchema* t = find(table);
  StoredTable* st = system_table(kFields);
  if (!t || !st) return nullptr;
  // Walks the catalog rows themselves, limited by the id prefix to this table's columns.
  return std::make_unique<SchemaCursor>(*file_, st, std::vector<uint8_t>{0, 2}, id_prefix(t->id), true);
}

void VeltEngine::create_table(const std::string& name, const std::vector<ColumnDef>& columns,
                              const std::vector<uint8_t>& key) {
  clear_error();
  if (find(name)) { fail(2000, "Unable to create " + name + " because it already exists"); return; }
  // A record stores the column number in one byte, so 0 to 255 are all there are.
  if (columns.size() > 256) { fail(2002, "Unable to create " + name + " because it has more than 256 columns"); return; }
  uint32_t id = file_->next_id();
  if (!create_stored_table(*file_, std::to_string(id))) {
    fail(2001, "Unable to create " + name + " due to an internal error");
    return;
  }
  for (auto& c : columns)
    if (!storable_type(c.type)) {
      fail(2002, "Unable to create " + name + " because an unsupported column type was used");
      return;
    }
  std::string f;
  encode_field(f, 0, int_value(kInteger, static_cast<int32_t>(id)));
  encode_field(f, 1, text_value(name));
  bool ok = insert_into(kTables, {1}, f);
  for (size_t n = 0; ok && n < columns.size(); ++n) {
    std::string g;
    encode_field(g, 0, int_value(kInteger, static_cast<int32_t>(id)));
    encode_field(g, 1, int_value(kInteger, static_cast<int32_t>(n)));
    encode_field(g, 2, text_value(columns[n].name));
    encode_field(g, 3, int_value(kSmallint, columns[n].allow_null ? 1 : 0));
    encode_field(g, 4, int_value(kSmallint, columns[n].type));
    int pos = -1;
    for (size_t k = 0; k < key.size(); ++k)
      if (key[k] == n) pos = static_cast<int>(k);
    // Key {2, 0} gives column 2 place 1 and column 0 place 2; a column outside the key stores no
    // place.
    if (pos >= 0) encode_field(g, 5, int_value(kSmallint, pos + 1));
    ok = insert_into(kFields, {0, 2}, g);
  }
  // The schema is read back from the catalog instead of being built from the arguments, so it
  // matches what opening the file would load.
  if (!ok || !load_schema(id, name)) fail(2001, "Unable to create " + name + " due to an internal error");
}

void VeltEngine::add_column(const std::string& table, const ColumnDef& column) {
  clear_error();
  const TableSchema* t = find(table);
  if (!t) { fail(2003, "Unable to add column " + column.name + " because table '" + table + "' doesn't exist"); return; }
  std::vector<bool> used(257, false);
  for (auto& c : t->columns)
    if (c.number <= 256) used[c.number] = true;
  // Takes the lowest free number: with 0, 1 and 3 in use the new column gets 2. Existing rows are
  // not rewritten; a record without the field reads as NULL.
  uint16_t number = 0;
  while (number < 256 && used[number]) ++number;
  if (number > 255) { fail(2002, "Unable to add " + column.name + " because the table has 256 columns"); return; }
  if (!storable_type(column.type)) {
    fail(2002, "Unable to add " + column.name + " because an unsupported  type was used");
    return;
  }
  std::string g;
  encode_field(g, 0, int_value(kInteger, static_cast<int32_t>(t->id)));
  encode_field(g, 1, int_value(kInteger, number));
  encode_field(g, 2, text_value(column.name));
  encode_field(g, 3, int_value(kSmallint, column.allow_null ? 1 : 0));
  encode_field(g, 4, int_value(kSmallint, column.type));
  // Copied because load_schema destroys the schema that t points to, and the name is still needed
  // for the error text.
  uint32_t id = t->id;
  std::string name = t->name;
  if (!insert_into(kFields, {0, 2}, g) || !load_schema(id, name))
    fail(2001, "Unable to create " + name + " due to an internal error");
}

bool VeltEngine::convert(const SchemaColumn& c, std::string_view text, Value& v) {
  v = Value();
  v.type = c.type;
  switch (c.type) {
    // Keeps the low 16 bits, so "70000" is stored as 4464.
    case kSmallint: v.i = static_cast<int16_t>(digit_rule(text)); break;
    case kInteger: v.i = digit_rule(text); break;
    case kChar: v.bytes = text; break;
    case kFloat: case kDouble: v.d = numtext::val(text); break;
    case kDate: if (!parse_date(text, v.t)) { fail(2004, "Invalid date format"); return false; } break;
    case kTime: if (!parse_time(text, v.t)) { fail(2004, "Invalid time format"); return false; } break;
    case kBoolean: v.i = name_equal(text, "true") ? 1 : 0; break;
    // Converting a long value already writes its records to the blob table; the value returned
    // carries only their id.
    case kLongVarchar: case kLongVarbinary: {
      uint32_t id;
      if (!write_long(text, id)) { fail(2005, "Error writing BLOB"); return false; }
      v.i = static_cast<int32_t>(id);
      break;
    }
    default: return false;
  }
  return true;
}

void VeltEngine::insert_row(const std::string& table, const std::vector<std::pair<std::string, std::string>>& values) {
  clear_error();
  const TableSchema* t = find(table);
  if (!t) { fail(2003, "Unknown table " + table); return; }
  std::vector<const SchemaColumn*> cols;
  for (auto& [name, text] : values) {
    const SchemaColumn* c = t->column(name);
    if (!c || c->number > 255) return;
    cols.push_back(c);
  }
  // A column that does not allow NULL must be named in the insert; one left out would be stored as
  // NULL.
  for (auto& c : t->columns)
    if (!c.allow_null && std::find(cols.begin(), cols.end(), &c) == cols.end()) return;
  // Text values first, so that no long value is written for a row refused later.
  std::string fields;
  std::vector<Value> converted(values.size());
  for (size_t k = 0; k < values.size(); ++k)
    if (cols[k]->type != kLongVarchar && cols[k]->type != kLongVarbinary && !convert(*cols[k], values[k].second, converted[k]))
      return;
  // An upper bound found before any long value is written: 10 bytes of header, then 2 per field
  // plus 8, or plus 4 and the text's length. An integer and a text of 5 characters count 10 + 10 +
  // 11 = 31.
  size_t size = 10;
  for (size_t k = 0; k < values.size(); ++k) size += 2 + (cols[k]->type == kChar ? 4 + values[k].second.size() : 8);
  if (size > kRecordArea) { fail(2006, "Unable to insert into " + table + " because the row is too long"); return; }
  for (size_t k = 0; k < values.size(); ++k) {
    if ((cols[k]->type == kLongVarchar || cols[k]->type == kLongVarbinary) && !convert(*cols[k], values[k].second, converted[k]))
      return;
    encode_field(fields, static_cast<uint8_t>(cols[k]->number), converted[k]);
  }
  StoredTable* st = stored(*t);
  std::string rec = row_record(file_->txn(), file_->next_id(), fields);
  TableCursor c(*file_, st, t->key_columns);
  if (!st || !c.insert(rec)) fail(2006, "Unable to insert into " + table + " because the row or its key is too long");
}

std::unique_ptr<Cursor> VeltEngine::open_cursor(const std::string& table, const std::vector<std::string>& select,
                                                const WhereNode* where) {
  const TableSchema* t = find(table);
  if (!t || !stored(*t)) return nullptr;
  std::vector<VeltCursor::Selected> sel;
  for (auto& s : select) {
    if (s == "*") {
      for (auto& c : t->columns) sel.push_back({c.name, c.number, c.type});
      continue;
    }
    const SchemaColumn* c = t->column(s);
    if (!c) return nullptr;
    // Keeps the name as the query wrote it, while "*" takes the names from the schema.
    sel.push_back({s, c->number, c->type});
  }
  Plan plan;
  if (!plan_where(*t, where, plan)) return nullptr;
  return std::make_unique<VeltCursor>(*this, *t, std::move(sel), std::move(plan));
}

bool VeltEngine::commit() { return file_->commit(); }

bool VeltEngine::rollback() {
  bool ok = file_->rollback();
  // Tables and columns made in the undone transaction must leave the loaded schemas too, so the
  // catalog is read again. The result tells only whether the file rolled back.
  load_schemas();
  return ok;
}

bool VeltEngine::write_blob_record(uint32_t kind, std::string_view data, uint32_t& id) {
  StoredTable* st = system_table(kBlob);
  if (!st) return false;
  Value v;
  v.type = kBinary;
  v.bytes.resize(4);
  // The kind comes before the data inside the stored value: 0 for plain bytes, 1 for a list of
  // further records.
  put32(reinterpret_cast<uint8_t*>(v.bytes.data()), kind);
  v.bytes.append(data);
  std::string fields;
  encode_field(fields, 1, v);
  id = file_->next_id();
  std::string rec = row_record(file_->txn(), id, fields);
  // No key columns, so the records are found by row id alone, which is how the read and delete
  // paths seek them.
  TableCursor c(*file_, st, {});
  return c.insert(rec);
}

bool VeltEngine::write_long(std::string_view bytes, uint32_t& id) {
  // A short value, even an empty one, is a single record without an index.
  if (bytes.size() <= kChunk) return write_blob_record(0, bytes, id);
  std::string list;
  uint32_t entries = 0;
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    size_t n = std::min<size_t>(kChunk, bytes.size() - at);
    // A full list is written out and its id becomes the first entry of the next list, so reading
    // in order still gives the bytes in order. With 501 pieces, the first 500 go into one index,
    // and the final index holds that index and piece 501. A value of 10000 bytes needs just one
    // index, for pieces of 4000, 4000 and 2000.
    if (entries == kIndexEntries) {
      uint32_t index;
      if (!write_blob_record(1, list, index)) return false;
      list.clear();
      append32(list, index);
      append32(list, 0);
      entries = 1;
    }
    uint32_t piece;
    if (!write_blob_record(0, bytes.substr(at, n), piece)) return false;
    append32(list, piece);
    append32(list, static_cast<uint32_t>(n));
    ++entries;
  }
  return write_blob_record(1, list, id);
}

bool VeltEngine::read_long_piece(uint32_t id, std::string& out, std::vector<uint32_t>& seen, int depth) {
  // An id met twice or nesting that is too deep fails the read, so an index that leads back to
  // itself cannot recurse without end.
  if (depth > 64 || std::find(seen.begin(), seen.end(), id) != seen.end()) return false;
  seen.push_back(id);
  StoredTable* st = system_table(kBlob);
  if (!st) return false;
  std::string key;
  append32(key, id);
  TableCursor c(*file_, st, {}, key);
  if (!c.fetch()) return false;
  RecordView r = c.current();
  // The fixed part is 20 bytes: 10 of row header, 2 for column and type, 4 before the value's
  // bytes and 4 for the kind, which therefore sits at offset 16.
  if (r.length() < 20) return false;
  const uint8_t* data = r.data() + 20;
  uint32_t n = r.length() - 20u;
  uint32_t kind = get32(r.data() + 16);
  if (kind == 0) { out.append(reinterpret_cast<const char*>(data), n); return true; }
  if (kind != 1) return false;
  std::vector<uint32_t> pieces;
  // Each entry is an id and a length; only the id is used. The ids are copied out first, so the
  // recursion does not depend on this record's bytes staying in place.
  for (uint32_t k = 0; k + 8 <= n; k += 8) pieces.push_back(get32(data + k));
  for (uint32_t p : pieces)
    if (!read_long_piece(p, out, seen, depth + 1)) return false;
  return true;
}

bool VeltEngine::read_long(uint32_t id, std::string& out) {
  out.clear();
  std::vector<uint32_t> seen;
  return read_long_piece(id, out, seen, 0);
}

void VeltEngine::delete_long(uint32_t id) {
  StoredTable* st = system_table(kBlob);
  if (!st) return;
  // Works from a list of ids instead of recursing, so deep nesting uses no call stack; ids already
  // seen are skipped and the total is capped.
  std::vector<uint32_t> todo{id}, seen;
  while (!todo.empty() && seen.size() < 1000000) {
    uint32_t x = todo.back();
    todo.pop_back();
    if (std::find(seen.begin(), seen.end(), x) != seen.end()) continue;
    seen.push_back(x);
    std::string key;
    append32(key, x);
    TableCursor c(*file_, st, {}, key);
    if (!c.fetch()) continue;
    RecordView r = c.current();
    if (r.length() >= 20 && get32(r.data() + 16) == 1)
      for (uint32_t k = 20; k + 8 <= r.length(); k += 8) todo.push_back(get32(r.data() + k));
    c.mark_deleted();
  }
}

}  // namespace zq::db
