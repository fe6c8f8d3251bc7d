// File times (100-nanosecond ticks since 1601-01-01 UTC), calendar times,
// local time, and date and time texts.
//
// Invariants:
// - The proleptic Gregorian calendar throughout; 1601-01-01 was a Monday.
// - FileTimeToSystemTime refuses ticks with the top bit set, as Windows
//   does; SystemTimeToFileTime refuses fields out of range (months 1-12,
//   days of that month, hours 0-23, minutes and seconds 0-59, milliseconds
//   0-999, years 1601-30827) and ignores wDayOfWeek.
// - Local file times differ from UTC by the zone's offset now (Windows'
//   rule), so the two conversions are exact inverses.
// - Date and time texts use the user locale's pictures: "M/d/yyyy",
//   "dddd, MMMM d, yyyy", "h:mm:ss tt" and "h:mm tt"; a caller's picture is
//   followed with the usual d/M/y/h/H/m/s/t letters and 'quoted' text.
#define _FILE_OFFSET_BITS 64  // 64-bit sizes, offsets and directory cookies on i386
#include <time.h>

#include <cstring>
#include <string>

#include "file_internal.h"

namespace {

constexpr uint64_t kTicksPerDay = 864000000000ull;
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, since it indexes the table directly.
int month_days(int y, int m) {
  static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : d[m - 1];
}

// Days from 1970-01-01 to y-m-d, and back (civil calendar arithmetic).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls at the end of a year; January and February
  // belong to the year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. The adjustment for negative years makes the division
  // round down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 0 and 1 January gives 306. The 153/5 slope
  // reproduces the 31 and 30 day pattern of the months.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 days separate 0000-03-01 from 1970-01-01. For 1970-01-01 itself, era 4 and doe 135080
  // give 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
// Undoes days_from_civil step by step. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10,
// hence 1 January, and the year rises by one to 1970 because the month is January or February.
void civil_from_days(int64_t z, int* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365: for doe 135080, (135080 - 92 + 3) / 365 = 369.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (*m <= 2));
}
// Shifts between day counts from 1601, used by file times, and from 1970, used by the civil
// functions.
constexpr int64_t kDays1601To1970 = 134774;

// tm_gmtoff is in seconds east of UTC, so two hours east gives 72000000000 ticks and zones to the
// west give a negative value.
int64_t local_bias_ticks() {
  time_t now = time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  return static_cast<int64_t>(tm.tm_gmtoff) * 10000000;
}

std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// Walks the picture in runs of one repeated character; the run's length picks the form, so "d",
// "dd", "ddd" and "dddd" differ. The flag chooses which letters count: in a date picture "h" is
// plain text, in a time picture "d" is.
std::string format_picture(const char* pic, const SYSTEMTIME& t, bool date) {
  std::string out;
  for (const char* p = pic; *p;) {
    char c = *p;
    if (c == '\'') {
      ++p;
      // A quote followed by another quote does not end the text: 'o''clock' gives o'clock. Text
      // left unclosed runs to the end of the picture.
      while (*p && !(*p == '\'' && p[1] != '\'')) {
        if (*p == '\'') ++p;  // '' is one quote
        out += *p++;
      }
      // Steps over the closing quote, but not past the terminator when there was none.
      if (*p) ++p;
      continue;
    }
    int n = 0;
    while (p[n] == c) ++n;
    bool letter = date ? (c == 'd' || c == 'M' || c == 'y' || c == 'g')
                       : (c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't');
    if (!letter) {
      out.append(p, static_cast<size_t>(n));
      p += n;
      continue;
    }
    p += n;
    switch (c) {
      case 'd':
        if (n == 1) out += std::to_string(t.wDay);
        else if (n == 2) out += two(t.wDay);
        else if (n == 3) out += std::string(kDays[t.wDayOfWeek % 7]).substr(0, 3);
        else out += kDays[t.wDayOfWeek % 7];
        break;
      case 'M':
        if (n == 1) out += std::to_string(t.wMonth);
        else if (n == 2) out += two(t.wMonth);
        else if (n == 3) out += std::string(kMonths[(t.wMonth + 11) % 12]).substr(0, 3);
        else out += kMonths[(t.wMonth + 11) % 12];
        break;
      case 'y':
        // For 2005, "y" gives 5, "yy" gives 05 and longer runs give 2005.
        if (n <= 2) out += n == 1 ? std::to_string(t.wYear % 100) : two(t.wYear % 100);
        else out += std::to_string(t.wYear);
        break;
      case 'g': out += "A.D."; break;
      case 'h': {
        // Hours 0 and 12 both show as 12; 13 shows as 1.
        int h = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
        out += n == 1 ? std::to_string(h) : two(h);
        break;
      }
      case 'H': out += n == 1 ? std::to_string(t.wHour) : two(t.wHour); break;
      case 'm': out += n == 1 ? std::to_string(t.wMinute) : two(t.wMinute); break;
      case 's': out += n == 1 ? std::to_string(t.wSecond) : two(t.wSecond); break;
      case 't': out += n == 1 ? (t.wHour < 12 ? "A" : "P") : (t.wHour < 12 ? "AM" : "PM"); break;
    }
  }
  return out;
}

// Size 0 asks for the length needed, terminator included, and leaves the buffer alone. A text that
// doesn't fit is not cut short: nothing is written and 0 is returned.
int copy_text(const std::string& s, LPSTR buffer, int size) {
  int need = static_cast<int>(s.size()) + 1;
  if (size == 0) return need;
  if (!buffer || size < need) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, s.c_str(), static_cast<size_t>(need));
  return need;
}

}  // namespace

extern "C" {

void WINAPI GetSystemTimeAsFileTime(LPFILETIME now) {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  *now = platform::filetime_from_timespec(ts);
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME st) {
  uint64_t ticks = platform::filetime_ticks(*file_time);
  if (ticks >> 63) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t days = ticks / kTicksPerDay;
  uint64_t rest = ticks % kTicksPerDay;
  int y, m, d;
  // days counts from 1601 and is made signed before the shift, since dates before 1970 come out
  // negative.
  civil_from_days(static_cast<int64_t>(days) - kDays1601To1970, &y, &m, &d);
  st->wYear = static_cast<WORD>(y);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
  // Sunday is 0, so day 0 must give 1.
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01: Monday
  st->wHour = static_cast<WORD>(rest / 36000000000ull);
  st->wMinute = static_cast<WORD>(rest / 600000000ull % 60);
  st->wSecond = static_cast<WORD>(rest / 10000000ull % 60);
  st->wMilliseconds = static_cast<WORD>(rest / 10000ull % 1000);
  return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME file_time) {
  // The month is tested before month_days uses it as an index; keep that order.
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > month_days(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = days_from_civil(st->wYear, st->wMonth, st->wDay) + kDays1601To1970;
  // The ull factors force 64-bit arithmetic. 01:02:03.004 is 3723 seconds, so 37230000000 + 40000
  // ticks. Even the end of year 30827 stays below the top bit, so FileTimeToSystemTime accepts
  // every result.
  uint64_t ticks = static_cast<uint64_t>(days) * kTicksPerDay +
                   ((st->wHour * 60ull + st->wMinute) * 60ull + st->wSecond) * 10000000ull +
                   st->wMilliseconds * 10000ull;
  *file_time = platform::filetime_from_ticks(ticks);
  return TRUE;
}

// A negative offset cast to unsigned still subtracts correctly, because unsigned addition wraps.
BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local) {
  *local = platform::filetime_from_ticks(platform::filetime_ticks(*utc) + static_cast<uint64_t>(local_bias_ticks()));
  return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc) {
  *utc = platform::filetime_from_ticks(platform::filetime_ticks(*local) - static_cast<uint64_t>(local_bias_ticks()));
  return TRUE;
}

void WINAPI GetSystemTime(LPSYSTEMTIME now) {
  FILETIME f;
  GetSystemTimeAsFileTime(&f);
  FileTimeToSystemTime(&f, now);
}

// The offset is applied to the ticks before they are split into fields, so day, month and year
// carry over by themselves.
void WINAPI GetLocalTime(LPSYSTEMTIME now) {
  FILETIME f, l;
  GetSystemTimeAsFileTime(&f);
  FileTimeToLocalFileTime(&f, &l);
  FileTimeToSystemTime(&l, now);
}

// Compares the joined 64-bit values; a subtraction could overflow the LONG result.
LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b) {
  uint64_t x = platform::filetime_ticks(*a), y = platform::filetime_ticks(*b);
  return x < y ? -1 : x > y ? 1 : 0;
}

int WINAPI GetDateFormatA(LCID, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR buffer, int size) {
  SYSTEMTIME t;
  if (date) {
    // Validate and fill the day of the week from the date itself.
    FILETIME f;
    SYSTEMTIME d = *date;
    // The time fields play no part in a date, so they are cleared lest odd values there fail the
    // range check.
    d.wHour = d.wMinute = d.wSecond = d.wMilliseconds = 0;
    if (!SystemTimeToFileTime(&d, &f)) return 0;
    // t is rebuilt from the ticks, so the caller's wDayOfWeek is never used.
    FileTimeToSystemTime(&f, &t);
  } else {
    GetLocalTime(&t);
  }
  // A caller's picture wins over the flags.
  const char* pic = format ? format : (flags & DATE_LONGDATE) ? "dddd, MMMM d, yyyy" : "M/d/yyyy";
  return copy_text(format_picture(pic, t, true), buffer, size);
}

int WINAPI GetTimeFormatA(LCID, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR buffer, int size) {
  SYSTEMTIME t;
  if (time) {
    // Only time fields are checked; the date fields may hold anything, as a time picture never
    // reads them.
    if (time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59 || time->wMilliseconds > 999) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    t = *time;
  } else {
    GetLocalTime(&t);
  }
  std::string pic = format ? format : (flags & TIME_NOSECONDS) ? "h:mm tt" : "h:mm:ss tt";
  if (flags & TIME_FORCE24HOURFORMAT) {
    for (char& c : pic) c = c == 'h' ? 'H' : c;
  }
  return copy_text(format_picture(pic.c_str(), t, false), buffer, size);
}

}  // extern "C"
