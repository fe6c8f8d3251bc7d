/*
 * Turns one SQL statement into calls on the engine. The tokenizer cuts the text into words and the
 * parser reads them with a token or so of lookahead; a changing statement ends in engine calls,
 * while a SELECT becomes a chain of cursors that pull rows from one another: a join at the bottom,
 * then a sort, then grouping, the last two only when needed. Columns needed just for sorting or
 * grouping travel behind the visible ones. A parse error is thrown as Fail and becomes an SqlError
 * in sql_execute() or sql_select().
 */
#include "db/sql.h"

#include <algorithm>
#include <optional>

#include "db/row_sort.h"
#include "db/value_text.h"
#include "values/name_compare.h"

namespace zq::db {

std::string Tokenizer::next() {
  // Tokens pushed back come out again, last one first, before more text is read. This is how the
  // parser looks ahead and changes its mind.
  if (!pushed_.empty()) {
    std::string t = std::move(pushed_.back());
    pushed_.pop_back();
    return t;
  }
  // Unsigned, so that bytes above 127 count as letters of a word; as signed chars they would be
  // negative and be skipped like blanks.
  auto at = [&](size_t k) { return static_cast<unsigned char>(text_[k]); };
  while (pos_ < text_.size() && at(pos_) < '!') ++pos_;
  if (pos_ >= text_.size()) return std::string();
  char c = text_[pos_];
  size_t start = pos_;
  if (c == '<' || c == '>') {
    ++pos_;
    // After "<" both "=" and ">" join the token, after ">" only "=". So "<>" is one token and "><"
    // is two.
    if (pos_ < text_.size() && (text_[pos_] == '=' || (c == '<' && text_[pos_] == '>'))) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }
  if (c == '(' || c == ')' || c == ',' || c == '.' || c == '=') { ++pos_; return std::string(1, c); }
  // The brackets are dropped and everything between them, blanks included, is one token. Without a
  // closing bracket the token takes the rest of the text.
  if (c == '[') {
    size_t end = text_.find(']', pos_ + 1);
    std::string t(text_.substr(pos_ + 1, end == std::string_view::npos ? std::string_view::npos : end - pos_ - 1));
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    return t;
  }
  if (c == '\'') {
    // The token keeps its outer quotes so that the parser can tell a text from a name; unquote()
    // removes them later. A doubled quote inside stands for one: 'it''s' gives the token 'it's'. A
    // text that is never closed still gets its closing quote.
    std::string t = "'";
    ++pos_;
    while (pos_ < text_.size()) {
      if (text_[pos_] == '\'') {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') { t += '\''; pos_ += 2; continue; }
        ++pos_;
        break;
      }
      t += text_[pos_++];
    }
    return t + "'";
  }
  if ((c >= '0' && c <= '9') || c == '-') {
    // A leading minus belongs to the number, and dots are taken in as well, so -1.5 is one token.
    // How many dots there are is not checked here.
    ++pos_;
    while (pos_ < text_.size() && ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.')) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }
  while (pos_ < text_.size()) {
    unsigned char d = at(pos_);
    // A minus or a quote does not end a word, so a-b is a single token. The dot does end it, which
    // is what splits t.x into table, dot and column.
    if (d < '!' || d == '(' || d == ')' || d == ',' || d == '<' || d == '>' || d == '=' || d == '.') break;
    ++pos_;
  }
  return std::string(text_.substr(start, pos_ - start));
}

namespace {

bool letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is(std::string_view a, const char* b) { return name_equal(a, b); }
bool quoted(std::string_view t) { return !t.empty() && t[0] == '\''; }
std::string unquote(const std::string& t) { return t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string(); }
// Digits only, and at least one, so a sign, a dot or an empty token is refused while 0 passes.
bool valid_size(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Thrown by Parser::fail() and caught in sql_execute() and sql_select(), so the parsing methods
// need no error results of their own.
struct Fail {
  int code;
  std::string message;
};

class Parser {
 public:
  Parser(Engine& e, std::string_view text) : e_(e), tok_(text) {}
  std::string next() { return tok_.next(); }
  void back(std::string t) { tok_.push_back(std::move(t)); }
  [[noreturn]] void fail(int code, std::string m) { throw Fail{code, std::move(m)}; }
  void expect(const char* word, int code, const char* message) {
    if (!is(next(), word)) fail(code, message);
  }

  // Reads a type and sets d.type, leaving the token after it unread. Problems are thrown, so the
  // result is true whenever it returns. With alter set, boolean and the two long types are refused
  // as unknown types.
  bool column_type(bool alter, ColumnDef& d) {
    std::string t = next();
    if (is(t, "char") || is(t, "character")) {
      d.type = kChar;
      std::string p = next();
      if (p != "(") { back(p); return true; }
      // The size must be a whole number but is not kept: char(20) and char both give just kChar.
      if (!valid_size(next())) fail(201, "Invalid field constraint");
      if (next() != ")") fail(200, "Expecting ')'");
    } else if (is(t, "varchar")) {
      d.type = kChar;
      std::string p = next();
      if (p != "(") { back(p); return true; }
      if (!valid_size(next())) fail(201, "Invalid field constraint");
      if (next() != ")") fail(200, "Expecting ')'");
    } else if (is(t, "smallint")) d.type = kSmallint;
    else if (is(t, "integer")) d.type = kInteger;
    else if (is(t, "float")) d.type = kFloat;
    else if (is(t, "double")) d.type = kDouble;
    else if (is(t, "date")) d.type = kDate;
    else if (is(t, "time")) d.type = kTime;
    else if (is(t, "timestamp")) d.type = kTimestamp;
    else if (!alter && is(t, "boolean")) d.type = kBoolean;
    else if (!alter && is(t, "long")) {
      std::string u = next();
      if (is(u, "varchar")) d.type = kLongVarchar;
      else if (is(u, "varbinary")) d.type = kLongVarbinary;
      else fail(200, "Expecting field type");
    } else fail(200, "Expecting field type");
    return true;
  }

  void create() {
    if (!is(next(), "table")) return;
    std::string name = next();
    if (next() != "(") fail(200, "Expecting '('");
    std::vector<ColumnDef> cols;
    std::vector<uint8_t> key;
    for (;;) {
      std::string t = next();
      if (is(t, "primary")) {
        expect("key", 200, "Expecting 'KEY'");
        if (next() != "(") fail(200, "Expecting '('");
        for (;;) {
          std::string c = next();
          if (!valid_identifier(c)) fail(201, "Invalid column name");
          // The key is looked up among the columns read so far, so they must be declared before
          // PRIMARY KEY. With columns a and b, PRIMARY KEY (b, a) gives the positions 1 and 0, in
          // that order.
          size_t pos = cols.size();
          for (size_t k = 0; k < cols.size(); ++k)
            if (name_equal(cols[k].name, c)) { pos = k; break; }
          if (pos == cols.size()) fail(201, "Invalid column");
          // Positions are stored in one byte, so 255 is the highest column a key can name.
          if (pos > 255) fail(201, "Too many columns");
          if (std::find(key.begin(), key.end(), pos) != key.end()) fail(201, "Invalid column");
          key.push_back(static_cast<uint8_t>(pos));
          std::string sep = next();
          if (sep == ")") break;
          if (sep != ",") fail(201, "Expecting ',' or ')'");
        }
        break;
      }
      ColumnDef d;
      d.name = t;
      column_type(false, d);
      std::string s = next();
      if (is(s, "not")) {
        expect("null", 200, "Expecting 'NULL'");
        d.allow_null = false;
        s = next();
      }
      cols.push_back(d);
      if (s == ")") break;
      if (s != ",") fail(200, "Expecting ',' or ')'");
    }
    if (cols.empty()) fail(206, "CREATE TABLE requires at least one column defined");
    e_.create_table(name, cols, key);
  }

  void alter() {
    if (!is(next(), "table")) return;
    std::string name = next();
    if (!is(next(), "add")) return;
    ColumnDef d;
    d.name = next();
    column_type(true, d);
    std::string s = next();
    if (is(s, "not")) {
      expect("null", 200, "Expecting 'NULL'");
      d.allow_null = false;
    }
    e_.add_column(name, d);
  }

  void insert() {
    expect("into", 200, "Expecting 'INTO'");
    std::string name = next();
    if (!valid_identifier(name)) fail(201, "Invalid table name");
    if (next() != "(") fail(200, "Expecting '('");
    std::vector<std::string> cols;
    for (;;) {
      std::string c = next();
      if (!valid_identifier(c)) fail(201, "Invalid column name");
      cols.push_back(c);
      std::string s = next();
      if (s == ")") break;
      if (s != ",") fail(200, "Expecting ')'");
    }
    expect("values", 200, "Expecting 'VALUES'");
    if (next() != "(") fail(200, "Expecting '('");
    std::vector<std::pair<std::string, std::string>> values;
    for (;;) {
      std::string v = next();
      if (v.empty()) fail(200, "Expecting ')'");
      // Tested before the value is stored, because the next line takes the column name at this
      // same position. Too few values are found after the loop.
      if (values.size() == cols.size()) fail(208, "Mismatched INSERT columns");
      values.emplace_back(cols[values.size()], quoted(v) ? unquote(v) : v);
      std::string s = next();
      if (s == ")") break;
      if (s != ",") fail(200, "Expecting ')'");
    }
    if (values.size() != cols.size()) fail(208, "Mismatched INSERT columns");
    e_.insert_row(name, values);
  }

  std::unique_ptr<WhereNode> predicate() {
    auto n = std::make_unique<WhereNode>();
    std::string a = next();
    if (!valid_identifier(a)) fail(201, "Invalid column/table identifier");
    // The token after the first name decides what that name was: a dot makes it the table
    // qualifier and the column follows, anything else must be the operator.
    std::string op = next();
    if (op == ".") {
      n->qualifier = a;
      a = next();
      if (!valid_identifier(a)) fail(201, "Invalid column/table identifier");
      op = next();
    }
    n->column = a;
    if (op == "=") n->op = kOpEq;
    else if (op == "<") n->op = kOpLt;
    else if (op == ">") n->op = kOpGt;
    else if (op == "<=") n->op = kOpLe;
    else if (op == ">=") n->op = kOpGe;
    else if (op == "<>") n->op = kOpNe;
    else if (is(op, "like")) n->op = kOpLike;
    else if (is(op, "not")) {
      if (!is(next(), "like")) fail(201, "Invalid operator");
      n->op = kOpNotLike;
    } else if (is(op, "is")) {
      std::string w = next();
      if (is(w, "null")) n->op = kOpIsNull;
      else if (is(w, "not") && is(next(), "null")) n->op = kOpIsNotNull;
      else fail(201, "Invalid operator");
      // These two operators take no operand, so the token after NULL is left for condition().
      return n;
    } else fail(201, "Invalid operator");
    std::string v = next();
    if (quoted(v)) {
      n->operand = unquote(v);
    } else if (valid_identifier(v)) {
      // A bare word is only a candidate for a column here. In a SELECT the name is looked up once
      // the tables are known, and a word that matches no column is then compared as constant text.
      n->operand_is_column = true;
      std::string d = next();
      if (d == ".") {
        n->operand_qualifier = v;
        v = next();
        if (!valid_identifier(v)) fail(201, "Invalid column/table identifier");
      } else {
        back(d);
      }
      n->operand = v;
    } else {
      n->operand = v;
    }
    return n;
  }

  // Recursion on the right side nests the tree to the right with no precedence between AND and OR:
  // a AND b OR c becomes a AND (b OR c). The token that ends the condition is pushed back.
  // JoinCursor relies on this shape when it walks the top ANDs down the right side.
  std::unique_ptr<WhereNode> condition() {
    auto p = predicate();
    std::string t = next();
    if (is(t, "and") || is(t, "or")) {
      auto n = std::make_unique<WhereNode>();
      n->op = is(t, "and") ? kOpAnd : kOpOr;
      n->left = std::move(p);
      n->right = condition();
      return n;
    }
    back(t);
    return p;
  }

  // Never returns null. When the engine refuses the cursor, the rest of the method finds the most
  // exact error: an unknown table, then a condition column the table does not have, then a general
  // failure.
  std::unique_ptr<Cursor> open_checked(const std::string& table, const WhereNode* where) {
    auto c = e_.open_cursor(table, {"*"}, where);
    if (c) return c;
    if (!e_.field_schema(table)) fail(202, "Invalid table " + table);
    std::vector<const WhereNode*> stack{where};
    // A second cursor without the condition serves just to list the table's column names.
    auto schema = e_.open_cursor(table, {"*"}, nullptr);
    while (!stack.empty()) {
      const WhereNode* n = stack.back();
      stack.pop_back();
      if (!n) continue;
      if (n->connective()) { stack.push_back(n->left.get()); stack.push_back(n->right.get()); continue; }
      bool found = false;
      for (int k = 0; schema && k < schema->column_count(); ++k) found |= name_equal(schema->column_name(k), n->column);
      if (!found) fail(206, "Unknown column: " + n->column);
    }
    fail(203, "Internal validation error");
  }

  void update() {
    std::string table = next();
    expect("set", 200, "Expecting 'SET'");
    std::vector<std::pair<std::string, std::string>> sets;
    std::unique_ptr<WhereNode> where;
    for (;;) {
      std::string c = next();
      if (!valid_identifier(c)) fail(201, "Invalid column name");
      if (next() != "=") fail(200, "Expecting '='");
      std::string v = next();
      sets.emplace_back(c, quoted(v) ? unquote(v) : v);
      std::string s = next();
      if (s == ",") continue;
      if (is(s, "where")) where = condition();
      break;
    }
    auto cur = open_checked(table, where.get());
    std::vector<std::pair<int, std::string>> edits;
    // Names are matched to cursor columns before the first row is changed, so an unknown name
    // fails the statement with nothing updated.
    for (auto& [name, value] : sets) {
      int pos = -1;
      for (int k = 0; k < cur->column_count() && pos < 0; ++k)
        if (name_equal(cur->column_name(k), name)) pos = k;
      if (pos < 0) fail(208, "Mismatched update fields");
      edits.emplace_back(pos, value);
    }
    // A row that cannot be updated stops the loop only if the engine has set an error, which
    // sql_execute() reports afterwards.
    while (cur->next())
      if (!cur->update_row(edits) && e_.error_code()) break;
  }

  void remove() {
    expect("from", 200, "Expecting 'FROM'");
    std::string table = next();
    std::unique_ptr<WhereNode> where;
    std::string s = next();
    if (is(s, "where")) where = condition();
    auto cur = open_checked(table, where.get());
    // The cursor is first asked to delete everything in one step; when it declines, the rows are
    // deleted one at a time.
    if (!cur->delete_all())
      while (cur->next()) cur->delete_row();
  }

  std::unique_ptr<Cursor> select();

  Engine& e_;
  Tokenizer tok_;
};

// ---- queries ----

struct FromTable {
  std::string correlation, name;
  std::vector<std::string> columns;
  std::vector<uint8_t> types;
};

struct Item {
  std::string column, qualifier;
  int aggregate = 0;  // 0 none, 1 COUNT, 2 AVG, 3 SUM, 4 MIN, 5 MAX
  bool expansion = false;
  int table = -1, col = -1;
  std::string shown;
};

// Nested loops over the FROM tables; each table's engine cursor gets the WHERE
// tree cut down to what it can test alone, with the current values of earlier
// tables as constants; the whole tree is tested on every combined row.
class JoinCursor final : public Cursor {
 public:
  // The sizes of cursors_, index_ and probes_ are taken from the member tables_, not from the
  // argument that was moved away. This needs tables_ to stay declared before them.
  JoinCursor(Engine& e, std::vector<FromTable> tables, std::vector<Item> items, std::unique_ptr<WhereNode> where)
      : e_(e), tables_(std::move(tables)), items_(std::move(items)), where_(std::move(where)), cursors_(tables_.size()),
        index_(tables_.size()), probes_(tables_.size()) {
    std::vector<WhereNode*> stack{where_.get()};
    while (!stack.empty()) {
      WhereNode* n = stack.back();
      stack.pop_back();
      if (!n) continue;
      if (n->connective()) { stack.push_back(n->left.get()); stack.push_back(n->right.get()); continue; }
      // The operand is parsed as a number once here, so that eval() does not parse text again for
      // each combined row.
      NumericConstant c = NumericConstant::of(n->operand);
      n->operand_i = c.i;
      n->operand_d = c.d;
    }
    // A conjunct of one table with a constant operand reaches that table's
    // cursor unchanged (see cut), which tests it exactly as eval would.
    const WhereNode* n = where_.get();
    // Only conjuncts on the top chain of ANDs qualify. A predicate under an OR may be false in a
    // row that is still accepted, so it cannot be left to a table's cursor alone.
    while (n && n->op == kOpAnd) {
      if (n->left && !n->left->connective() && !(n->left->operand_is_column && n->left->operand_table >= 0))
        tested_.push_back(n->left.get());
      n = n->right.get();
    }
    if (n && !n->connective() && !(n->operand_is_column && n->operand_table >= 0)) tested_.push_back(n);
    // A comparison of whole-number columns of two tables reaches the later
    // table's cursor with the earlier value as its constant text, which reads
    // back as the same number: the cursor's test is exact, mirrored or not,
    // whenever the value was there to fill in (not NULL).
    auto whole = [&](int table, int col) {
      uint8_t type = col < static_cast<int>(tables_[table].types.size()) ? tables_[table].types[col] : 0;
      return type == kSmallint || type == kInteger;
    };
    for (n = where_.get(); n;) {
      const WhereNode* c = n->op == kOpAnd ? n->left.get() : n;
      // The later of the two tables in FROM order is recorded, because open() fills the earlier
      // table's value into that one's tree. eval() then asks that table's probe whether the test
      // was really made.
      if (c && c->op <= kOpNe && c->operand_is_column && c->operand_table >= 0 && c->table >= 0 &&
          c->table != c->operand_table && whole(c->table, c->col) && whole(c->operand_table, c->operand_col))
        tested_if_filled_.push_back({c, std::max(c->table, c->operand_table)});
      n = n->op == kOpAnd ? n->right.get() : nullptr;
    }
  }
  int column_count() override { return static_cast<int>(items_.size()); }
  std::string column_name(int col) override { return col >= 0 && col < column_count() ? items_[col].shown : ""; }
  bool column_value(int col, Value& out) override {
    out = Value();
    // COUNT(*) has no table of its own, so in the joined row it reads as NULL.
    if (col < 0 || col >= column_count() || items_[col].table < 0) return false;
    return value(items_[col].table, items_[col].col, out);
  }
  bool next() override {
    int n = static_cast<int>(tables_.size());
    // The first call starts at the outermost table, later calls go on at the innermost, which
    // still stands on the row last returned. With two tables the inner cursor runs out for outer
    // row 1, the level drops to 0, the outer cursor moves to row 2 and open(1) starts the inner
    // one again.
    int level = started_ ? n - 1 : 0;
    if (!started_) { started_ = true; if (!open(0)) return false; }
    while (level >= 0) {
      if (!cursors_[level]) return false;
      if (!cursors_[level]->next()) {
        // Inner cursors stay, to start again for the next outer row.
        if (level == 0) cursors_[level].reset();
        --level;
        continue;
      }
      if (level < n - 1) {
        ++level;
        if (!open(level)) return false;
        continue;
      }
      // With a single table cut() keeps each predicate, so its cursor has already tested the whole
      // condition and eval() would only repeat that.
      if (n == 1 || eval(where_.get())) return true;
    }
    return false;
  }
  bool delete_row() override { return tables_.size() == 1 && cursors_[0] && cursors_[0]->delete_row(); }
  bool update_key(int col, std::string& a, std::string& b) override {
    return tables_.size() == 1 && cursors_[0] && col >= 0 && col < column_count() && items_[col].table == 0 &&
           cursors_[0]->update_key(index_[0][items_[col].col], a, b);
  }
  bool update_row(const std::vector<std::pair<int, std::string>>& edits) override {
    if (tables_.size() != 1 || !cursors_[0]) return false;
    std::vector<std::pair<int, std::string>> mapped;
    for (auto& [c, t] : edits)
      if (c >= 0 && c < column_count() && items_[c].table == 0) mapped.emplace_back(index_[0][items_[c].col], t);
    return cursors_[0]->update_row(mapped);
  }

 private:
  bool value(int table, int col, Value& out) {
    out = Value();
    // An index of -1 marks a column that the engine's cursor did not offer; it reads as no value.
    if (!cursors_[table] || index_[table][col] < 0) return false;
    return cursors_[table]->column_value(index_[table][col], out);
  }
  // A constant of a cut-down tree that stands for an earlier table's column.
  struct Bind {
    WhereNode* node;
    int table, col;
  };
  // The tree for table t: its own predicates, with earlier tables' values.
  // Given binds, the values are left to fill in, and where each goes is
  // listed; the tree then has the shape it has when no value is NULL.
  std::unique_ptr<WhereNode> cut(const WhereNode* n, int t, std::vector<Bind>* binds = nullptr) {
    if (!n) return nullptr;
    if (n->connective()) {
      // Both sides are cut first. A side comes back null when nothing in it can be tested at this
      // table.
      auto l = cut(n->left.get(), t, binds), r = cut(n->right.get(), t, binds);
      if (!l && !r) return nullptr;
      if (n->op == kOpOr && (!l || !r)) return nullptr;  // an absent side counts as true
      // An AND lives on with the side that is left. A cut tree may only be weaker than the whole
      // one: a cursor can return rows that eval() rejects later, but it must not hold back a row
      // that eval() would accept.
      if (!l) return r;
      if (!r) return l;
      auto c = std::make_unique<WhereNode>();
      c->op = n->op;
      c->left = std::move(l);
      c->right = std::move(r);
      return c;
    }
    auto keep = [&](const std::string& column, uint8_t op, std::string operand) {
      auto c = std::make_unique<WhereNode>();
      c->op = op;
      c->column = column;
      c->operand = std::move(operand);
      return c;
    };
    // An earlier table's value as a constant; a NULL one drops the predicate
    // (the whole tree, tested on the combined row, rejects it).
    auto bound = [&](int table, int col, const std::string& column, uint8_t op) -> std::unique_ptr<WhereNode> {
      if (binds) {
        auto c = keep(column, op, std::string());
        binds->push_back({c.get(), table, col});
        return c;
      }
      Value v;
      if (!value(table, col, v)) return nullptr;
      return keep(column, op, value_constant(v));
    };
    bool column_operand = n->operand_is_column && n->operand_table >= 0;
    // An operand that named no column lands here too and is handed on as constant text, since
    // keep() leaves operand_is_column unset.
    if (n->table == t && !column_operand) return keep(tables_[t].columns[n->col], n->op, n->operand);
    if (n->table == t && n->operand_table == t) {  // two columns of this table: the engine compares them
      auto c = keep(tables_[t].columns[n->col], n->op, tables_[t].columns[n->operand_col]);
      c->operand_is_column = true;
      return c;
    }
    // Predicates on other tables alone say nothing about this one and are left out.
    if (!column_operand) return nullptr;
    if (n->table == t && n->operand_table < t)
      return bound(n->operand_table, n->operand_col, tables_[t].columns[n->col], n->op);
    if (n->operand_table == t && n->table < t) {
      // The column of this table must stand on the left, so the comparison is turned round: t0.x <
      // t1.y with x = 5 becomes y > 5 for t1. The array is indexed by operator and needs the codes
      // to run Eq, Lt, Gt, Le, Ge, Ne from 0. LIKE cannot be turned round and is left to eval().
      static const uint8_t mirror[] = {kOpEq, kOpGt, kOpLt, kOpGe, kOpLe, kOpNe};
      if (n->op > kOpNe) return nullptr;
      return bound(n->table, n->col, tables_[t].columns[n->operand_col], mirror[n->op]);
    }
    return nullptr;
  }
  // Table t's cursor, before its first row for the current rows of the
  // earlier tables. The cut-down tree of t keeps its shape from one outer row
  // to the next unless a value is NULL, so it is made once and its constants
  // filled in; the cursor then only reads them again.
  bool open(int t) {
    Probe& pr = probes_[t];
    // The tree and its list of bindings are made at the first call for this table. Later calls,
    // one for each row of the tables before it, only put in new constants.
    if (!pr.made) {
      pr.tree = cut(where_.get(), t, &pr.binds);
      pr.made = true;
    }
    bool filled = true;
    for (Bind& b : pr.binds) {
      Value v;
      if (!value(b.table, b.col, v)) { filled = false; break; }
      b.node->operand = value_constant(v);
    }
    if (!filled) {
      // A missing value needs a tree of another shape, cut afresh without its predicate. Clearing
      // the flag has two effects: eval() tests the column comparisons itself for these rows, and
      // the next call starts the cursor on the kept tree again instead of only rebinding it.
      pr.cursor_has_tree = false;
      auto tree = cut(where_.get(), t);
      return start(t, tree.get());
    }
    // Cheapest case first: a cursor already on the kept tree just reads the changed constants
    // again. If it cannot, start() tries a restart and in the end opens a new cursor.
    if (pr.cursor_has_tree && cursors_[t] && cursors_[t]->rebind()) return true;
    pr.cursor_has_tree = start(t, pr.tree.get());
    return pr.cursor_has_tree;
  }
  bool start(int t, const WhereNode* tree) {
    if (cursors_[t] && cursors_[t]->restart(tree)) return true;
    cursors_[t] = e_.open_cursor(tables_[t].name, {"*"}, tree);
    if (!cursors_[t]) return false;
    // Filled once for each table, at its first opening: position c holds the cursor column with
    // the name of tables_[t].columns[c], or -1. Later cursors of the same table are read through
    // the same positions.
    if (index_[t].empty()) {
      for (auto& name : tables_[t].columns) {
        int at = -1;
        for (int k = 0; k < cursors_[t]->column_count() && at < 0; ++k)
          if (name_equal(cursors_[t]->column_name(k), name)) at = k;
        index_[t].push_back(at);
      }
    }
    return true;
  }
  // Tests the condition on the current rows of all tables, skipping the conjuncts that a table's
  // cursor has already tested exactly. Those are recognised by node address, which works because
  // the lists point into where_ and its tree is not rebuilt.
  bool eval(const WhereNode* n) {
    if (!n) return true;
    if (n->op == kOpAnd) return eval(n->left.get()) && eval(n->right.get());
    if (std::find(tested_.begin(), tested_.end(), n) != tested_.end()) return true;
    for (auto& [c, t] : tested_if_filled_)
      if (c == n && probes_[t].cursor_has_tree) return true;
    if (n->op == kOpOr) return eval(n->left.get()) || eval(n->right.get());
    Value f;
    value(n->table, n->col, f);
    if (n->op == kOpIsNull) return f.type == kNull;
    if (n->op == kOpIsNotNull) return f.type != kNull;
    if (n->operand_is_column && n->operand_table >= 0) {
      Value o;
      // A comparison with a column that has no value is false, whatever the operator.
      if (!value(n->operand_table, n->operand_col, o)) return false;
      return compare_columns(f, n->op, o);
    }
    return compare_field(f, n->op, n->operand, NumericConstant{n->operand_i, n->operand_d});
  }

  Engine& e_;
  std::vector<FromTable> tables_;
  std::vector<Item> items_;
  std::unique_ptr<WhereNode> where_;
  std::vector<std::unique_ptr<Cursor>> cursors_;
  std::vector<std::vector<int>> index_;
  // Each table's cut-down tree with the constants it takes from earlier
  // tables, and whether its cursor was last started on it.
  struct Probe {
    bool made = false;
    std::unique_ptr<WhereNode> tree;
    std::vector<Bind> binds;
    bool cursor_has_tree = false;
  };
  std::vector<Probe> probes_;
  std::vector<const WhereNode*> tested_;  // conjuncts the tables' cursors test
  // Conjuncts a table's cursor tests exactly while its tree has every value
  // filled in.
  std::vector<std::pair<const WhereNode*, int>> tested_if_filled_;
  bool started_ = false;
};

// All rows of the base, sorted; shows the first `visible` columns.
class SortedCursor final : public Cursor {
 public:
  // Reads the whole base in the constructor, hidden columns included, so sort keys may point past
  // the visible ones. Equal keys are further ordered by all columns from left to right, because
  // whole_row is set.
  SortedCursor(std::unique_ptr<Cursor> base, std::vector<SortKey> keys, int visible)
      : base_(std::move(base)), visible_(visible), sorter_(RowLess{std::move(keys), true}) {
    int n = base_->column_count();
    for (int k = 0; k < n; ++k) names_.push_back(base_->column_name(k));
    while (base_->next()) {
      Row row(n);
      for (int k = 0; k < n; ++k) base_->column_value(k, row[k]);
      sorter_.add(std::move(row));
    }
    sorter_.finish();
  }
  int column_count() override { return visible_; }
  std::string column_name(int col) override { return col >= 0 && col < visible_ ? names_[col] : ""; }
  bool column_value(int col, Value& out) override {
    out = Value();
    if (!current_ || col < 0 || col >= visible_) return false;
    out = sorter_.row()[col];
    return out.type != kNull;
  }
  bool next() override {
    // After the end the sorter is not asked again, so further calls keep returning false.
    if (done_) return false;
    current_ = sorter_.next();
    done_ = !current_;
    return current_;
  }

 private:
  std::unique_ptr<Cursor> base_;
  int visible_;
  std::vector<std::string> names_;
  RowSorter sorter_;
  bool current_ = false;
  bool done_ = false;
};

// Folds neighbouring rows with the same group value into one result row, or all rows when group is
// -1. It never looks back, so rows of one group must arrive together; select() sorts by the group
// column for this. Item k of the result reads column k of the base.
class AggregateCursor final : public Cursor {
 public:
  AggregateCursor(std::unique_ptr<Cursor> base, std::vector<Item> items, int group)
      : base_(std::move(base)), items_(std::move(items)), group_(group) {
    // The base is kept one row ahead: between calls it already stands on the first row of the next
    // group. An empty base therefore gives no result row, with or without GROUP BY.
    more_ = base_->next();
  }
  int column_count() override { return static_cast<int>(items_.size()); }
  std::string column_name(int col) override { return col >= 0 && col < column_count() ? items_[col].shown : ""; }
  bool column_value(int col, Value& out) override {
    out = Value();
    if (col < 0 || col >= column_count() || !current_) return false;
    out = row_[col];
    return out.type != kNull;
  }
  bool next() override {
    current_ = false;
    if (!more_) return false;
    int n = base_->column_count();
    std::vector<Value> first(n);
    // The group's first row is copied because the base moves on. It supplies the plain columns of
    // the result and the group value that later rows are compared with.
    for (int k = 0; k < n; ++k) base_->column_value(k, first[k]);
    row_.assign(items_.size(), Value());
    std::vector<double> acc(items_.size(), 0);
    std::vector<long> count(items_.size(), 0);
    long rows = 0;
    for (;;) {
      ++rows;
      for (size_t k = 0; k < items_.size(); ++k) {
        int a = items_[k].aggregate;
        // Plain columns are taken from the first row and COUNT(*) from the row counter, so neither
        // needs work here.
        if (a <= 1) continue;
        Value v;
        base_->column_value(static_cast<int>(k), v);
        double x;
        if (v.type == kSmallint || v.type == kInteger) x = v.i;
        else if (v.type == kFloat || v.type == kDouble) x = v.d;
        else continue;
        // Only numeric values reach this count. NULL and text are passed over and do not weigh on
        // an average.
        long c = ++count[k];
        if (a == 3) acc[k] += x;
        else if (a == 2) acc[k] = ((c - 1) * acc[k] + x) / c;
        else if (c == 1) acc[k] = x;
        else if (a == 4) acc[k] = std::min(acc[k], x);
        else acc[k] = std::max(acc[k], x);
      }
      more_ = base_->next();
      if (!more_) break;
      if (group_ >= 0) {
        Value g;
        base_->column_value(group_, g);
        const Value& f = first[group_];
        bool whole = (g.type == kSmallint || g.type == kInteger) && g.type == f.type;
        // Whole numbers of one type are compared directly, which spares making text for each row.
        // Other values must agree in type, text and raw bytes; two NULLs agree in all three and so
        // share a group.
        if (whole ? g.i != f.i : g.type != f.type || value_text(g) != value_text(f) || g.bytes != f.bytes) break;
      } else {
        // Without a group column the loop ends only when the base has no more rows.
        continue;
      }
    }
    for (size_t k = 0; k < items_.size(); ++k) {
      int a = items_[k].aggregate;
      if (a == 0) row_[k] = first[k];
      else if (a == 1) { row_[k].type = kInteger; row_[k].i = static_cast<int32_t>(rows); }
      else if (count[k] > 0) { row_[k].type = kDouble; row_[k].d = acc[k]; }
      else { row_[k].type = kDouble; row_[k].d = 0; }
    }
    current_ = true;
    return true;
  }

 private:
  std::unique_ptr<Cursor> base_;
  std::vector<Item> items_;
  int group_;
  bool more_ = false;
  bool current_ = false;
  std::vector<Value> row_;
};

bool is_end_word(std::string_view t) { return t.empty() || is(t, "where") || is(t, "order") || is(t, "group"); }

std::unique_ptr<Cursor> Parser::select() {
  if (!is(next(), "select")) fail(200, "Expected 'SELECT'");
  std::vector<Item> items;
  for (;;) {
    Item it;
    std::string t = next();
    // The token after the name tells the forms apart: "(" starts a function, "." makes the name a
    // qualifier, and anything else is pushed back. A lone star has no such second token to read.
    std::string d = t == "*" ? std::string() : next();
    if (t == "*") {
      it.column = "*";
    } else if (d == "(") {
      if (is(t, "count")) {
        if (next() != "*") fail(201, "Only COUNT(*) supported");
        it.aggregate = 1;
        it.column = "*";
      } else {
        if (is(t, "avg")) it.aggregate = 2;
        else if (is(t, "sum")) it.aggregate = 3;
        else if (is(t, "min")) it.aggregate = 4;
        else if (is(t, "max")) it.aggregate = 5;
        else fail(201, "Unsupported SELECT function");
        std::string c = next();
        if (!valid_identifier(c)) fail(201, "Invalid column/table name");
        std::string e = next();
        if (e == ".") {
          it.qualifier = c;
          c = next();
          if (!valid_identifier(c)) fail(201, "Invalid column name");
        } else {
          back(e);
        }
        it.column = c;
      }
      if (next() != ")") fail(200, "Expected ')'");
      static const char* names[] = {"", "COUNT", "AVG", "SUM", "MIN", "MAX"};
      // Aggregates are named by the form in which they were asked for, with the function in
      // capitals: avg(t.x) shows as AVG(t.x).
      it.shown = std::string(names[it.aggregate]) + "(" + (it.qualifier.empty() ? "" : it.qualifier + ".") + it.column + ")";
    } else {
      if (!valid_identifier(t)) fail(201, "Invalid column/table name");
      if (d == ".") {
        it.qualifier = t;
        std::string c = next();
        if (c != "*" && !valid_identifier(c)) fail(201, "Invalid column name");
        it.column = c;
      } else {
        back(d);
        it.column = t;
      }
    }
    items.push_back(it);
    std::string s = next();
    if (s == ",") continue;
    if (is(s, "from")) break;
    fail(200, "Expecting ','");
  }
  std::vector<FromTable> from;
  std::string t = next();
  for (;;) {
    if (is_end_word(t) || !valid_identifier(t)) fail(201, "Invalid table name");
    FromTable f;
    // Until an alias follows, the table goes by its own name. In FROM orders o, items the first is
    // known as o and the second as items; qualifiers are later matched against these names only.
    f.name = f.correlation = t;
    t = next();
    // WHERE, ORDER and GROUP are valid identifiers too, so they must be ruled out before the word
    // is taken as an alias.
    if (!is_end_word(t) && t != "," && valid_identifier(t)) {
      f.correlation = t;
      t = next();
    }
    from.push_back(f);
    if (t == ",") { t = next(); continue; }
    if (is_end_word(t)) break;
    fail(201, "Invalid table name");
  }
  std::unique_ptr<WhereNode> where;
  if (is(t, "where")) {
    where = condition();
    t = next();
  }
  struct Named { std::string qualifier, column; };
  std::vector<std::pair<Named, bool>> named_keys;  // hidden columns for ORDER BY
  std::vector<SortKey> keys;
  std::optional<Named> group;
  if (is(t, "order")) {
    expect("by", 200, "Expecting 'BY'");
    for (bool first = true;; first = false) {
      std::string k = next();
      const char* bad = first ? "Invalid ORDER BY column" : "Invalid column index";
      SortKey key{-1, false};
      if (valid_size(k)) {
        // A number too large for long comes back as the largest long, so the range test below
        // refuses it as well.
        long n = std::strtol(k.c_str(), nullptr, 10);
        if (n < 1 || n > static_cast<long>(items.size())) fail(201, bad);
        key.item = static_cast<int>(n - 1);
      } else if (valid_identifier(k)) {
        Named nm{std::string(), k};
        std::string d = next();
        if (d == ".") {
          nm.qualifier = k;
          nm.column = next();
          if (!valid_identifier(nm.column)) fail(201, bad);
        } else {
          back(d);
        }
        // Named keys cannot be looked up before the tables' columns are known, so they are coded
        // as negative numbers: the first named key is -2, the second -3. Both are turned into real
        // column positions further down, with -2 - item giving the index in named_keys.
        key.item = -2 - static_cast<int>(named_keys.size());
        named_keys.push_back({nm, false});
      } else {
        fail(201, bad);
      }
      std::string s = next();
      if (is(s, "asc") || is(s, "desc")) {
        key.descending = is(s, "desc");
        s = next();
      }
      keys.push_back(key);
      if (keys.size() > 32) fail(201, "Invalid column index");
      if (s == ",") continue;
      if (is(s, "group")) fail(201, "ORDER BY can't be used in conjunction with GROUP BY");
      break;
    }
  } else if (is(t, "group")) {
    expect("by", 200, "Expecting 'BY'");
    std::string c = next();
    if (!valid_identifier(c)) fail(201, "Invalid GROUP BY column");
    Named nm{std::string(), c};
    std::string d = next();
    if (d == ".") {
      nm.qualifier = c;
      nm.column = next();
      if (!valid_identifier(nm.column)) fail(201, "Invalid GROUP BY column");
      d = next();
    }
    if (d == ",") fail(201, "Only single GROUP BY columns currently supported");
    if (is(d, "order")) fail(201, "ORDER BY can't be used in conjunction with GROUP BY");
    group = nm;
  }

  // Resolution against each table's columns, in FROM order.
  for (auto& f : from) {
    int code = e_.column_names(f.name, f.columns, f.types);
    if (code == 202) fail(202, "Invalid table " + f.name);
    if (code) fail(203, "Internal validation error");
  }
  auto find = [&](const std::string& qualifier, const std::string& column, int& table, int& col) {
    // Both results are set to -1 at the start, so a name that is not found leaves no position from
    // an earlier search.
    table = col = -1;
    for (size_t k = 0; k < from.size(); ++k) {
      if (!qualifier.empty() && !name_equal(qualifier, from[k].correlation)) continue;
      for (size_t c = 0; c < from[k].columns.size(); ++c) {
        if (!name_equal(from[k].columns[c], column)) continue;
        // The search goes on after a match to find a second one. An unqualified name that two
        // tables share is refused instead of being given to the first table.
        if (table >= 0) fail(205, "Ambiguous column reference: " + column);
        table = static_cast<int>(k);
        col = static_cast<int>(c);
      }
    }
    return table >= 0;
  };
  std::vector<Item> resolved;
  for (auto& it : items) {
    // A star becomes one item for each column, in FROM order, and t.* only those of t. COUNT(*)
    // also has a star as its column, which is why the aggregate is tested too.
    if (it.column == "*" && it.aggregate == 0) {
      bool any = false;
      for (size_t k = 0; k < from.size(); ++k) {
        if (!it.qualifier.empty() && !name_equal(it.qualifier, from[k].correlation)) continue;
        any = true;
        for (size_t c = 0; c < from[k].columns.size(); ++c) {
          Item x;
          x.column = from[k].columns[c];
          x.qualifier = from[k].correlation;
          x.expansion = true;
          x.table = static_cast<int>(k);
          x.col = static_cast<int>(c);
          x.shown = x.column;
          resolved.push_back(x);
        }
      }
      if (!any) fail(202, "Invalid table " + it.qualifier);
      continue;
    }
    if (it.aggregate != 1 && !find(it.qualifier, it.column, it.table, it.col))
      fail(206, "Unknown column: " + it.column);
    if (it.shown.empty()) it.shown = it.qualifier.empty() ? it.column : it.qualifier + "." + it.column;
    resolved.push_back(it);
  }
  // Counted before any hidden column is appended. Everything from this position on is used for
  // sorting or grouping but not shown.
  int visible = static_cast<int>(resolved.size());
  std::vector<WhereNode*> stack{where.get()};
  while (!stack.empty()) {
    WhereNode* n = stack.back();
    stack.pop_back();
    if (!n) continue;
    if (n->connective()) { stack.push_back(n->left.get()); stack.push_back(n->right.get()); continue; }
    if (!find(n->qualifier, n->column, n->table, n->col)) fail(206, "Unknown column: " + n->column);
    if (n->operand_is_column) {
      try {
        // No match is not an error for an operand: -1 marks it as constant text for cut() and
        // eval(). An ambiguous name does fail.
        if (!find(n->operand_qualifier, n->operand, n->operand_table, n->operand_col)) n->operand_table = -1;
      } catch (const Fail&) {
        throw;
      }
    }
  }
  auto hidden = [&](const Named& nm) {
    Item x;
    if (!find(nm.qualifier, nm.column, x.table, x.col)) fail(206, "Unknown column: " + nm.column);
    x.column = nm.column;
    x.shown = nm.column;
    resolved.push_back(x);
    return static_cast<int>(resolved.size()) - 1;
  };
  // Puts the real position of the appended column in place of the negative code.
  for (auto& k : keys)
    if (k.item <= -2) k.item = hidden(named_keys[-2 - k.item].first);
  int group_col = -1;
  if (group) {
    group_col = hidden(*group);
    // This is the only sort key in a grouped query, since ORDER BY and GROUP BY exclude each
    // other. It brings the rows of a group together for AggregateCursor.
    keys.push_back({group_col, false});
  }
  bool aggregates = group.has_value();
  for (auto& it : resolved) aggregates |= it.aggregate != 0;
  // The visible items must be copied here, because resolved is moved into the join just below.
  std::vector<Item> shown(resolved.begin(), resolved.begin() + visible);
  int all_items = static_cast<int>(resolved.size());
  std::unique_ptr<Cursor> base = std::make_unique<JoinCursor>(e_, std::move(from), std::move(resolved), std::move(where));
  if (aggregates) {
    // All columns stay visible in this sort, since AggregateCursor still has to read the group
    // column behind the shown ones.
    if (!keys.empty()) base = std::make_unique<SortedCursor>(std::move(base), keys, all_items);
    return std::make_unique<AggregateCursor>(std::move(base), shown, group_col);
  }
  if (!keys.empty()) return std::make_unique<SortedCursor>(std::move(base), keys, visible);
  return base;
}

}  // namespace

bool valid_identifier(std::string_view s) {
  if (s.empty()) return false;
  unsigned char c = static_cast<unsigned char>(s[0]);
  // The first character must be a letter or a byte above 128. Digits, blanks, "#" and "_" may
  // follow but not lead; blanks can get here because a bracketed name arrives as one token without
  // its brackets.
  if (!letter(c) && c <= 128) return false;
  for (size_t k = 1; k < s.size(); ++k) {
    unsigned char d = static_cast<unsigned char>(s[k]);
    if (!letter(d) && !(d >= '0' && d <= '9') && d != ' ' && d != '#' && d != '_' && d <= 128) return false;
  }
  return true;
}

// Runs one statement other than SELECT. It does not roll back on failure: changes made before the
// error stay in the open transaction until the caller ends it, as the shell does.
bool sql_execute(Engine& engine, std::string_view text, SqlError& error) {
  error = SqlError();
  engine.clear_error();
  Parser p(engine, text);
  try {
    std::string w = p.next();
    if (is(w, "commit")) {
      if (!engine.commit()) error = {1, "Unable to commit"};
    } else if (is(w, "rollback")) {
      engine.rollback();
    } else if (is(w, "create")) p.create();
    else if (is(w, "alter")) p.alter();
    else if (is(w, "update")) p.update();
    else if (is(w, "delete")) p.remove();
    else if (is(w, "insert")) p.insert();
  } catch (const Fail& f) {
    error = {f.code, f.message};
    return false;
  }
  // The parser does not look at what calls such as create_table and insert_row return, so their
  // errors are picked up here. A failed commit has already set its own error, which is kept.
  if (!error.code && engine.error_code()) error = {engine.error_code(), engine.error_message()};
  return error.code == 0;
}

// The cursor returned keeps a reference to the engine, so the engine must outlive it. With ORDER
// BY or GROUP BY all base rows are read during this call; otherwise rows are mostly fetched as the
// caller asks for them.
std::unique_ptr<Cursor> sql_select(Engine& engine, std::string_view text, SqlError& error) {
  error = SqlError();
  engine.clear_error();
  Parser p(engine, text);
  try {
    return p.select();
  } catch (const Fail& f) {
    error = {f.code, f.message};
    return nullptr;
  }
}

}  // namespace zq::db
