// Date objects and their entries (see date_object.h).
#include "files/date_object.h"

#include <cmath>
#include <cstring>

#include "base/raise.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/field_access.h"
#include "object/object_lifecycle.h"
#include "platform/win32.h"
#include "values/string_handle.h"

namespace zq::files {
namespace {

// Keeps a moment as one count of 100-nanosecond ticks in local time and works out calendar fields,
// texts and seconds from it on demand. Getters read the count through date_ticks, which first
// fixes the current time in a Date not yet set, then split or scale it. Setters build a new count
// and hand it to set_date_ticks only when the conversion succeeded, so a refused value leaves the
// old moment in place.
constexpr uint64_t kTicksPerDay = 864000000000ull;
constexpr uint64_t kMaxTicks = 0x7FFFFFFFFFFFFFFFull;

Object* require(Object* o) {
  if (!o) raise_builtin_exception(BuiltinException::NilObject);
  return o;
}

FILETIME to_ft(uint64_t t) { return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)}; }
uint64_t from_ft(const FILETIME& f) { return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; }

// The calendar fields of ticks; all zero when they cannot be converted.
SYSTEMTIME fields_of(uint64_t ticks) {
  SYSTEMTIME st;
  FILETIME f = to_ft(ticks);
  // Real conversions start at year 1601, so a zero wYear tells the callers that the ticks had no
  // calendar form.
  if (!FileTimeToSystemTime(&f, &st)) std::memset(&st, 0, sizeof st);
  return st;
}

bool ticks_of(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second,
              int64_t millis, uint64_t* out) {
  // Months beyond 1-12 roll into the years; days, hours, minutes and
  // seconds beyond their ranges roll forward or back through the ticks.
  int64_t m0 = month - 1;
  // Division in C++ rounds toward zero, so months below 1 need their own branch. Month 14 gives m0
  // = 13: one year on, February. Month 0 gives m0 = -1: one year back, and the next line turns -1
  // into 11, December.
  year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  m0 = ((m0 % 12) + 12) % 12;
  if (year < 1601 || year > 30827) return false;
  // The third member is the day of the week, which SystemTimeToFileTime ignores; the fourth is day
  // 1, from which the next step counts.
  SYSTEMTIME first{static_cast<WORD>(year), static_cast<WORD>(m0 + 1), 0, 1, 0, 0, 0, 0};
  FILETIME f;
  if (!SystemTimeToFileTime(&first, &f)) return false;
  // Day 31 of a 28-day February adds 30 days to 1 February and so lands on 3 March.
  long double t = static_cast<long double>(from_ft(f)) +
                  ((static_cast<long double>(day - 1) * 86400 + hour * 3600.0L + minute * 60.0L + second) * 1e7L) +
                  millis * 1e4L;
  if (!(t >= 0) || t > static_cast<long double>(kMaxTicks)) return false;
  *out = static_cast<uint64_t>(t);
  return true;
}

}  // namespace

Object* new_date(uint64_t local_ticks) {
  Object* d = create_instance(builtin_class(BuiltinClass::Date));
  set_date_ticks(d, local_ticks);
  return d;
}

uint64_t date_ticks(Object* date) {
  if (!field_read<uint8_t>(date, kDateSetField)) {
    FILETIME now, local;
    GetSystemTimeAsFileTime(&now);
    FileTimeToLocalFileTime(&now, &local);
    set_date_ticks(date, from_ft(local));
  }
  return field_read<uint64_t>(date, kDateTicksField);
}

// Setting the flag stops date_ticks from putting in the current time. The count is stored
// unchecked, so range tests belong before the call.
void set_date_ticks(Object* date, uint64_t local_ticks) {
  field_write<uint64_t>(date, kDateTicksField, local_ticks);
  field_write<uint8_t>(date, kDateSetField, 1);
}

// The subtraction is signed so that moments before 1904 come out negative: one day earlier gives
// -86400.
double total_seconds(uint64_t ticks) {
  return static_cast<double>(static_cast<int64_t>(ticks) - static_cast<int64_t>(kTicks1904)) * 1e-7;
}

// The finite and range tests come before the casts, because converting an out-of-range double to
// an integer is undefined. Fractions of a tick are cut toward zero.
bool ticks_from_total_seconds(double seconds, uint64_t* ticks) {
  if (!std::isfinite(seconds)) return false;
  double t = std::trunc(seconds * 1e7);
  // The FILETIME must stay at or after 1601 and below 2^63.
  if (t < -static_cast<double>(kTicks1904) || t >= static_cast<double>(kMaxTicks - kTicks1904)) return false;
  *ticks = static_cast<uint64_t>(static_cast<int64_t>(kTicks1904) + static_cast<int64_t>(t));
  return true;
}

}  // namespace zq::files

namespace zq::entry {
using namespace zq::files;

int32_t dateFieldGetter(Object* o, int32_t cookie) {
  uint64_t ticks = date_ticks(require(o));
  SYSTEMTIME st = fields_of(ticks);
  switch (cookie) {
    case 0: return st.wYear;
    case 1: return st.wMonth;
    case 2: return st.wDay;
    case 3: return st.wHour;
    case 4: return st.wMinute;
    case 5: return st.wSecond;
    case 6: return st.wYear ? st.wDayOfWeek + 1 : 0;
    case 7:
    case 8: {
      if (!st.wYear) return 0;
      SYSTEMTIME jan1 = st;
      jan1.wMonth = 1;
      jan1.wDay = 1;
      FILETIME f;
      if (!SystemTimeToFileTime(&jan1, &f)) return 0;
      // jan1 keeps the time of day, so the difference is whole days plus at most the part of a
      // millisecond that the fields drop. 1 February gives d = 31, day 32 of the year.
      int64_t d = static_cast<int64_t>((ticks - from_ft(f) + kTicksPerDay / 2) / kTicksPerDay);
      if (cookie == 7) return static_cast<int32_t>(d + 1);
      SYSTEMTIME j = fields_of(from_ft(f));
      // Weeks start on Sunday, and week 1 is the one holding 1 January. If that is a Wednesday
      // (3), Saturday the 4th gives (3 + 3) / 7 + 1 = 1 and Sunday the 5th gives (4 + 3) / 7 + 1 =
      // 2.
      return static_cast<int32_t>((d + j.wDayOfWeek) / 7 + 1);
    }
    default: return 0;
  }
}

void dateFieldSetter(Object* o, int32_t cookie, int32_t value) {
  // The weekday, day of the year and week (6 to 8) are derived values and cannot be set.
  if (cookie < 0 || cookie > 5) return;
  SYSTEMTIME st = fields_of(date_ticks(require(o)));
  if (!st.wYear) return;
  // The fields are widened to 64 bits so that a value such as month 13 or second -1 reaches
  // ticks_of whole and rolls over there.
  int64_t f[6] = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
  f[cookie] = value;
  uint64_t ticks;
  if (ticks_of(f[0], f[1], f[2], f[3], f[4], f[5], st.wMilliseconds, &ticks)) set_date_ticks(o, ticks);
}

StringRecord* dateStringGetter(Object* o, int32_t cookie) {
  SYSTEMTIME st = fields_of(date_ticks(require(o)));
  char buf[256];
  int n = 0;
  switch (cookie) {
    case 0:
    case 2: n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf); break;
    case 1: n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, buf, sizeof buf); break;
    case 3: n = GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, buf, sizeof buf); break;
    case 4: n = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buf, sizeof buf); break;
    default: break;
  }
  // n stays 0 for an unlisted cookie and is 0 when formatting fails; buf then holds no finished
  // text.
  if (n <= 0) return nullptr;
  return StringHandle::from_cstr(buf).detach();
}

double dateTotalSecondsGetter(Object* o, int32_t) { return total_seconds(date_ticks(require(o))); }

void dateTotalSecondsSetter(Object* o, int32_t, double seconds) {
  require(o);
  uint64_t ticks;
  if (ticks_from_total_seconds(seconds, &ticks)) set_date_ticks(o, ticks);
}

}  // namespace zq::entry
