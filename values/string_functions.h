// The language's string functions as pure algorithms over byte views.
//
// Invariants:
// - Positions given and returned are 1-based; 0 means "not found". Internal
//   byte indices (Span, FindStep) are 0-based.
// - Arithmetic on positions and counts from the program is done in 64 bits,
//   so no sum of two 32-bit arguments overflows.
// - Plain forms count bytes. DBCS forms count characters (a lead byte with
//   the byte after it, or any other single byte) when the tables have lead
//   bytes, and behave exactly like their plain twins otherwise.
// - Searching ignores case: plain forms compare bytes through the tables'
//   upper-case map, DBCS forms compare upper-cased copies exactly and try
//   matches only on character boundaries.
// - Functions that can give a part of their argument return a Span into it,
//   so the caller can share the argument when the span covers all of it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "values/char_tables.h"

namespace zq::strfn {

// A 0-based byte range inside a string.
struct Span {
  int64_t offset = 0;
  int64_t length = 0;
  bool operator==(const Span&) const = default;
};

// ---- parts -------------------------------------------------------------
Span left(std::string_view s, int64_t n);
Span right(std::string_view s, int64_t n);
// The window of count bytes from 1-based start, cut to the string: a start
// below 1 keeps only the bytes of s the window reaches.
Span mid(std::string_view s, int64_t start, int64_t count);
Span mid_to_end(std::string_view s, int64_t start);

// ---- DBCS positions ------------------------------------------------------
int64_t dbcs_length(const CharTables& t, std::string_view s);
// 1-based byte position at which the start-th character begins; 0 for a
// start of 0 or less; behind the end when s has fewer characters.
int64_t dbcs_byte_position(const CharTables& t, std::string_view s, int64_t start);
// Bytes taken by the first n characters; more than the length when s has
// fewer characters; 0 for n of 0 or less.
int64_t dbcs_byte_count(const CharTables& t, std::string_view s, int64_t n);
Span dbcs_left(const CharTables& t, std::string_view s, int64_t n);
Span dbcs_right(const CharTables& t, std::string_view s, int64_t n);
Span dbcs_mid_to_end(const CharTables& t, std::string_view s, int64_t start);
Span dbcs_mid(const CharTables& t, std::string_view s, int64_t start, int64_t count);

// ---- codes ---------------------------------------------------------------
int32_t asc(std::string_view s);
int32_t dbcs_asc(const CharTables& t, std::string_view s);
std::string chr(int32_t code);
std::string dbcs_chr(int32_t code);

// ---- case ----------------------------------------------------------------
std::string upper_case(const CharTables& t, std::string_view s);
std::string lower_case(const CharTables& t, std::string_view s);
std::string title_case(const CharTables& t, std::string_view s);

// ---- searching -----------------------------------------------------------
// A find string prepared for case-insensitive search through the tables'
// upper-case map; search() gives the 0-based index of the first match at or
// after from, or -1. The find text must outlive the needle.
class FoldNeedle {
 public:
  FoldNeedle(const CharTables& t, std::string_view find);
  int64_t search(std::string_view s, int64_t from) const;
  // Every match from the start, each beginning behind the one before.
  void find_all(std::string_view s, std::vector<uint32_t>& at) const;
  // The byte of a one-byte find that matches only itself, else -1.
  int single_byte() const { return find_.size() == 1 && exact_ ? first_ : -1; }

 private:
  template <typename OnMatch>
  void each_match(std::string_view s, int64_t from, OnMatch on_match) const;

  const uint8_t* map_;
  std::string_view find_;
  bool exact_ = true;       // every byte of find matches only itself
  bool scannable_ = false;  // at most two bytes match the first byte of find
  bool pair_ = false;       // ... and at most two match its second byte
  uint8_t first_ = 0, other_ = 0, second_ = 0, second_other_ = 0;
};

int64_t fold_search(const CharTables& t, std::string_view s, std::string_view find, int64_t from);

int32_t in_str(const CharTables& t, int32_t start, std::string_view s, std::string_view find);
int32_t dbcs_in_str(const CharTables& t, int32_t start, std::string_view s, std::string_view find);

// The find step shared by Replace, ReplaceAll, CountFields and NthField:
// next(k) is the 0-based index of the first occurrence of find at or after
// byte index k, or -1. On a system with lead bytes the attempts step by
// characters from k over upper-cased copies made once.
class FindStep {
 public:
  FindStep(const CharTables& t, std::string_view s, std::string_view find);
  int64_t next(int64_t k) const;

 private:
  const CharTables& t_;
  std::string_view s_, find_;
  FoldNeedle needle_;
  std::string upper_s_, upper_find_;  // DBCS only
};

int32_t str_compare(const CharTables& t, std::string_view a, std::string_view b, int32_t mode);

// ---- editing ---------------------------------------------------------------
// The text with find replaced (first occurrence, or every occurrence with the
// search resuming behind each inserted replacement). Returns false, leaving
// out untouched, when nothing is replaced.
bool replace_first(const CharTables& t, std::string_view s, std::string_view find,
                   std::string_view replacement, std::string& out);
bool replace_all(const CharTables& t, std::string_view s, std::string_view find,
                 std::string_view replacement, std::string& out);
// The 0-based indices of the occurrences that ReplaceAll replaces, in order,
// and the writing of its result (out holds the result's exact length).
std::vector<uint32_t> replace_all_positions(const CharTables& t, std::string_view s, std::string_view find);
int64_t replaced_length(std::string_view s, std::string_view find, std::string_view replacement, size_t count);
void write_replaced(std::string_view s, std::string_view find, std::string_view replacement,
                    const std::vector<uint32_t>& at, char* out);
int32_t count_fields(const CharTables& t, std::string_view s, std::string_view delimiter);
Span nth_field(const CharTables& t, std::string_view s, std::string_view delimiter, int32_t n);

// ---- trimming ----------------------------------------------------------------
Span trim_left(const CharTables& t, std::string_view s);
Span trim_right(const CharTables& t, std::string_view s);
Span trim(const CharTables& t, std::string_view s);

}  // namespace zq::strfn
