/*
 * Turns stored values into text and back, and decides the comparisons of a WHERE tree. The field's
 * stored type picks the rule: whole numbers go through digit_rule, floating point through
 * numtext::val, text through name_compare or like, dates and times through parse_date and
 * parse_time. A caller that tests many rows reads the constant once into a NumericConstant and
 * passes it in; the shorter compare_field builds one per call.
 */
#include "db/value_text.h"

#include <vector>

#include "db/engine.h"
#include "values/name_compare.h"
#include "values/number_text.h"

namespace zq::db {

// Characters other than digits are skipped, so "1.5" gives 15 and "12-3" gives 123; text without
// digits gives 0. The sum is unsigned so that a long run of digits wraps modulo 2^32 instead of
// overflowing a signed integer.
int32_t digit_rule(std::string_view s) {
  uint32_t n = 0;
  for (char c : s)
    if (c >= '0' && c <= '9') n = n * 10 + static_cast<uint32_t>(c - '0');
  if (!s.empty() && s[0] == '-') n = 0u - n;
  return static_cast<int32_t>(n);
}

namespace {
// Yields one piece more than there are separators, empty pieces included: an empty text gives one,
// and "-1-2-3" gives four, which parse_date refuses.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    if (at == std::string_view::npos) { out.push_back(s.substr(start)); return out; }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}
}  // namespace

bool parse_date(std::string_view s, uint16_t out[3]) {
  auto parts = split(s, '-');
  if (parts.size() != 3) return false;
  for (int k = 0; k < 3; ++k) out[k] = static_cast<uint16_t>(digit_rule(parts[k]));
  return true;
}

bool parse_time(std::string_view s, uint16_t out[3]) {
  auto parts = split(s, ':');
  if (parts.size() != 2 && parts.size() != 3) return false;
  // A time without seconds gets 0 for them: "9:30" becomes 9, 30, 0.
  for (int k = 0; k < 3; ++k) out[k] = k < static_cast<int>(parts.size()) ? static_cast<uint16_t>(digit_rule(parts[k])) : 0;
  return true;
}

// On a mismatch the last "%" takes one more character and matching resumes just after it. With
// text "aab" and pattern "%ab", the "b" fails against the second "a", so mark moves from 0 to 1
// and "ab" then matches to the end.
bool like(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') { star = p++; mark = t; continue; }
    if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == text[t])) { ++p; ++t; continue; }
    if (star == std::string_view::npos) return false;
    p = star + 1;
    t = ++mark;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

std::string value_text(const Value& v) {
  switch (v.type) {
    case kSmallint: case kInteger: return std::to_string(v.i);
    case kChar: case kBinary: case kLongVarchar: case kLongVarbinary: return v.bytes;
    case kFloat: case kDouble: return numtext::str(v.d);
    case kBoolean: return v.i ? "true" : "false";
    case kDate: return std::to_string(v.t[0]) + "-" + std::to_string(v.t[1]) + "-" + std::to_string(v.t[2]);
    case kTime: return std::to_string(v.t[0]) + ":" + std::to_string(v.t[1]) + ":" + std::to_string(v.t[2]);
    default: return std::string();
  }
}

std::string value_constant(const Value& v) {
  // Seventeen significant digits are enough for a double to read back as the same number.
  if (v.type == kFloat || v.type == kDouble) return numtext::print_general(v.d, 17);
  return value_text(v);
}

namespace {
template <class T> bool apply(uint8_t op, const T& a, const T& b) {
  switch (op) {
    case kOpEq: return a == b;
    case kOpLt: return a < b;
    case kOpGt: return a > b;
    case kOpLe: return a <= b;
    case kOpGe: return a >= b;
    case kOpNe: return a != b;
    // LIKE and NOT LIKE end here for numbers, dates and times, so they match nothing on such
    // fields.
    default: return false;
  }
}
}  // namespace

bool compare_columns(const Value& f, uint8_t op, const Value& o) {
  // Whole numbers on both sides: their texts would read back as themselves.
  bool fi = f.type == kSmallint || f.type == kInteger, oi = o.type == kSmallint || o.type == kInteger;
  if (fi && oi) return apply<int64_t>(op, f.i, o.i);
  return compare_field(f, op, value_constant(o));
}

NumericConstant NumericConstant::of(std::string_view text) { return {digit_rule(text), numtext::val(text)}; }

bool compare_field(const Value& f, uint8_t op, std::string_view c) {
  switch (f.type) {
    case kSmallint: case kInteger: case kFloat: case kDouble: return compare_field(f, op, c, NumericConstant::of(c));
    default: return compare_field(f, op, c, NumericConstant{});
  }
}

bool compare_field(const Value& f, uint8_t op, std::string_view c, const NumericConstant& number) {
  switch (f.type) {
    case kSmallint: case kInteger: return apply<int64_t>(op, f.i, number.i);
    case kChar: {
      if (op == kOpLike) return like(f.bytes, c);
      if (op == kOpNotLike) return !like(f.bytes, c);
      int r = name_compare(f.bytes, c);
      return apply<int>(op, r, 0);
    }
    case kFloat: case kDouble: return apply<double>(op, f.d, number.d);
    case kDate: case kTime: {
      uint16_t t[3];
      if (!(f.type == kDate ? parse_date(c, t) : parse_time(c, t))) return false;
      // Packs the three parts with the first one highest, so one integer comparison orders them:
      // 2024-1-5 comes after 2023-12-31 because the year decides first.
      uint64_t a = uint64_t{f.t[0]} << 32 | uint64_t{f.t[1]} << 16 | f.t[2];
      uint64_t b = uint64_t{t[0]} << 32 | uint64_t{t[1]} << 16 | t[2];
      return apply<uint64_t>(op, a, b);
    }
    default: return false;
  }
}

// Copies the whole subtree, so the clone shares no child node with the original.
std::unique_ptr<WhereNode> WhereNode::clone() const {
  auto n = std::make_unique<WhereNode>();
  n->op = op;
  n->qualifier = qualifier;
  n->column = column;
  n->operand = operand;
  n->operand_qualifier = operand_qualifier;
  n->operand_is_column = operand_is_column;
  n->operand_i = operand_i;
  n->operand_d = operand_d;
  n->table = table;
  n->col = col;
  n->operand_table = operand_table;
  n->operand_col = operand_col;
  if (left) n->left = left->clone();
  if (right) n->right = right->clone();
  return n;
}

}  // namespace zq::db
