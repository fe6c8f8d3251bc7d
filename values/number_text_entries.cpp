// The entry routines that turn numbers into text and back, and convert
// between integers and Doubles.
//
// Invariants:
// - Text arguments are borrowed; text results carry one reference for the
//   caller, and an empty text is null.
// - Doubles arrive as two argument words and leave in st(0) (the boundary
//   does both); the runtime's own arithmetic is plain IEEE double.
#include "entry_decls.h"
#include "values/number_text.h"
#include "values/string_handle.h"

namespace zq::entry {
namespace {

StringRecord* text(const std::string& t) { return StringHandle::from(t).detach(); }

double value_of(StringRecord* s) {
  const StringHandle h = StringHandle::adopt(s);
  return numtext::val(h.view());
}

}  // namespace

StringRecord* StringStr(double x) { return text(numtext::str(x)); }
StringRecord* runCStr(double x) { return text(numtext::str(x)); }

StringRecord* StringFormat(double x, StringRecord* pattern) {
  const StringHandle p = StringHandle::adopt(pattern);
  return text(numtext::format(x, p.view()));
}

double StringVal(StringRecord* s) { return value_of(s); }
double runCDbl(StringRecord* s) { return value_of(s); }

StringRecord* RuntimeHex(int32_t n) { return text(numtext::hex(n)); }
StringRecord* RuntimeOct(int32_t n) { return text(numtext::oct(n)); }

int32_t FPToInt(double x) { return numtext::fp_to_int(x); }
double IntToFP(int32_t n) { return numtext::int_to_fp(n); }

}  // namespace zq::entry
