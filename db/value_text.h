// Value texts: turning a stored value into the text the runtime shows, value
// texts into stored values (the engine's conversions), and the predicate and
// LIKE tests of WHERE trees.
//
// Invariants:
// - NULL fields satisfy no comparison, <> included; only IS NULL.
// - LIKE runs in time proportional to the product of pattern and text lengths
//   (it backtracks only to the last "%"), whatever the pattern.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "db/record.h"

namespace zq::db {

// Sign from a leading "-", then every decimal digit of the text in order.
int32_t digit_rule(std::string_view s);
// Three pieces split at '-' (date) or two or three at ':' (time).
bool parse_date(std::string_view s, uint16_t out[3]);
bool parse_time(std::string_view s, uint16_t out[3]);
bool like(std::string_view text, std::string_view pattern);

// The runtime's text of a value (NULL empty, numbers as number texts).
std::string value_text(const Value& v);
// The text that stands for the value as a constant: exact for floating point.
std::string value_constant(const Value& v);
// A constant text read once as the numbers a comparison may need.
struct NumericConstant {
  int32_t i = 0;  // by the digit rule
  double d = 0;   // as a number text
  static NumericConstant of(std::string_view text);
};
// A field compared with a constant text, by the field's stored type.
bool compare_field(const Value& field, uint8_t op, std::string_view constant);
bool compare_field(const Value& field, uint8_t op, std::string_view constant, const NumericConstant& number);
// A field compared with another column's value, as with that value's constant
// text.
bool compare_columns(const Value& field, uint8_t op, const Value& operand);

}  // namespace zq::db
