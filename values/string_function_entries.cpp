// The entry routines of the language's string functions.
//
// Invariants:
// - Arguments are borrowed: each routine holds its own reference to them
//   (StringHandle::adopt) for the duration of the call.
// - A string result carries one reference for the caller; a result that
//   covers a whole argument is that argument's record, shared, and an empty
//   result is null.
// - The character rules come from the system's tables, built on first use.
#include "entry_decls.h"
#include "base/allocator.h"
#include "values/char_tables.h"
#include "values/string_functions.h"
#include "values/string_handle.h"

namespace zq::entry {
namespace {

const CharTables& tables() { return system_char_tables(); }

// The part of s that sp names, sharing s when it covers all of it.
StringRecord* part(const StringHandle& s, strfn::Span sp) {
  // The casts lose nothing: a Span lies inside its string, whose length is itself an int32_t.
  return s.middle(static_cast<int32_t>(sp.offset), static_cast<int32_t>(sp.length)).detach();
}

// For results whose bytes are newly built; results that are a stretch of an argument go through
// part() instead and can share its record.
StringRecord* text(const std::string& t) { return StringHandle::from(t).detach(); }

}  // namespace

// ---- parts ----------------------------------------------------------------

StringRecord* StringLeft(StringRecord* s, int32_t n) {
  // The view and the Span taken from it refer to the record's bytes, so h has to stay alive until
  // part() has made the result. The other routines here follow the same pattern.
  const StringHandle h = StringHandle::adopt(s);
  return part(h, strfn::left(h.view(), n));
}
StringRecord* StringRight(StringRecord* s, int32_t n) {
  const StringHandle h = StringHandle::adopt(s);
  return part(h, strfn::right(h.view(), n));
}
StringRecord* StringMid2(StringRecord* s, int32_t start) {
  const StringHandle h = StringHandle::adopt(s);
  // start counts from 1, and anything below 1 is taken as 1, so a start of 0 gives the whole
  // string.
  return part(h, strfn::mid_to_end(h.view(), start));
}
StringRecord* StringMid3(StringRecord* s, int32_t start, int32_t count) {
  const StringHandle h = StringHandle::adopt(s);
  // Unlike the form without a count, a start below 1 uses up part of count: start 0 with count 3
  // gives the first two bytes.
  return part(h, strfn::mid(h.view(), start, count));
}
StringRecord* StringDBCSLeft(StringRecord* s, int32_t n) {
  const StringHandle h = StringHandle::adopt(s);
  // n counts characters here, but the Span comes back in bytes, so part() works the same for both
  // families.
  return part(h, strfn::dbcs_left(tables(), h.view(), n));
}
StringRecord* StringDBCSRight(StringRecord* s, int32_t n) {
  const StringHandle h = StringHandle::adopt(s);
  return part(h, strfn::dbcs_right(tables(), h.view(), n));
}
StringRecord* StringDBCSMid2(StringRecord* s, int32_t start) {
  const StringHandle h = StringHandle::adopt(s);
  return part(h, strfn::dbcs_mid_to_end(tables(), h.view(), start));
}
StringRecord* StringDBCSMid3(StringRecord* s, int32_t start, int32_t count) {
  const StringHandle h = StringHandle::adopt(s);
  return part(h, strfn::dbcs_mid(tables(), h.view(), start, count));
}

// ---- measures and codes ------------------------------------------------------

int32_t StringLen(StringRecord* s) { return s ? s->length : 0; }
int32_t StringDBCSLen(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  // The count fits an int32_t because a string never has more characters than bytes.
  return static_cast<int32_t>(strfn::dbcs_length(tables(), h.view()));
}
int32_t StringAsc(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  return strfn::asc(h.view());
}
int32_t StringDBCSAsc(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  return strfn::dbcs_asc(tables(), h.view());
}
StringRecord* StringChr(int32_t code) { return text(strfn::chr(code)); }
StringRecord* StringDBCSChr(int32_t code) { return text(strfn::dbcs_chr(code)); }

// ---- case --------------------------------------------------------------------

StringRecord* StringUCase(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  // The case functions build a new text even when no letter changes, so the argument's record is
  // not shared here.
  return text(strfn::upper_case(tables(), h.view()));
}
StringRecord* StringLCase(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  return text(strfn::lower_case(tables(), h.view()));
}
StringRecord* StringTitleCase(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  return text(strfn::title_case(tables(), h.view()));
}

// ---- searching and comparing ---------------------------------------------------

int32_t StringInStr(int32_t start, StringRecord* s, StringRecord* find) {
  const StringHandle hs = StringHandle::adopt(s), hf = StringHandle::adopt(find);
  // The result is a position counted from 1, with 0 for not found.
  return strfn::in_str(tables(), start, hs.view(), hf.view());
}
int32_t StringDBCSInStr(int32_t start, StringRecord* s, StringRecord* find) {
  const StringHandle hs = StringHandle::adopt(s), hf = StringHandle::adopt(find);
  return strfn::dbcs_in_str(tables(), start, hs.view(), hf.view());
}
int32_t StringStrCompare(StringRecord* first, StringRecord* second, int32_t mode) {
  const StringHandle a = StringHandle::adopt(first), b = StringHandle::adopt(second);
  return strfn::str_compare(tables(), a.view(), b.view(), mode);
}

// ---- editing -------------------------------------------------------------------

StringRecord* StringReplace(StringRecord* s, StringRecord* find, StringRecord* replacement) {
  const StringHandle hs = StringHandle::adopt(s), hf = StringHandle::adopt(find),
                     hr = StringHandle::adopt(replacement);
  std::string out;
  // False means nothing was replaced, which includes an empty string and an empty find; out is
  // then still empty and must not be used as the result.
  if (!strfn::replace_first(tables(), hs.view(), hf.view(), hr.view(), out)) return hs.detach();
  return text(out);
}
StringRecord* StringReplaceAll(StringRecord* s, StringRecord* find, StringRecord* replacement) {
  const StringHandle hs = StringHandle::adopt(s), hf = StringHandle::adopt(find),
                     hr = StringHandle::adopt(replacement);
  // Finding the positions first lets the exact length be computed, so the result needs one
  // allocation and no intermediate std::string.
  const std::vector<uint32_t> at = strfn::replace_all_positions(tables(), hs.view(), hf.view());
  if (at.empty()) return hs.detach();
  // The result is written straight into its record.
  const int64_t length = strfn::replaced_length(hs.view(), hf.view(), hr.view(), at.size());
  // Deleting everything ends here: "aa" with "a" replaced by nothing has length 2 + 2 * (0 - 1) =
  // 0.
  if (length <= 0) return nullptr;
  // The length is computed in 64 bits and tested before the narrowing cast below. A million
  // one-byte matches, each replaced by 4000 bytes, already come to 4,000,000,000.
  if (length > INT32_MAX - 2) mem::fail_out_of_memory(length + 2);  // no record can hold it
  // With no source bytes given, the record's contents count as unset until write_replaced has
  // filled them; it writes exactly length bytes.
  StringHandle out = StringHandle::from_bytes(nullptr, static_cast<int32_t>(length));
  strfn::write_replaced(hs.view(), hf.view(), hr.view(), at, reinterpret_cast<char*>(out.writable_byte(0)));
  return out.detach();
}
int32_t StringCountFields(StringRecord* s, StringRecord* delimiter) {
  const StringHandle hs = StringHandle::adopt(s), hd = StringHandle::adopt(delimiter);
  return strfn::count_fields(tables(), hs.view(), hd.view());
}
StringRecord* StringNthField(StringRecord* s, StringRecord* delimiter, int32_t n) {
  const StringHandle hs = StringHandle::adopt(s), hd = StringHandle::adopt(delimiter);
  // The field is a stretch of hs, so a string without the delimiter gives its own record back as
  // field 1.
  return part(hs, strfn::nth_field(tables(), hs.view(), hd.view(), n));
}

// ---- trimming ------------------------------------------------------------------

StringRecord* runLTrim(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  // When there is nothing to trim the Span covers the whole string and part() shares the record;
  // when only blanks are left its length is 0.
  return part(h, strfn::trim_left(tables(), h.view()));
}
StringRecord* runRTrim(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  return part(h, strfn::trim_right(tables(), h.view()));
}
StringRecord* runTrim(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  return part(h, strfn::trim(tables(), h.view()));
}

}  // namespace zq::entry
