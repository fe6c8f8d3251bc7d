// The Date object: a local FILETIME at +24 and a set flag at +32.
//
// Invariants:
// - A Date whose flag is clear takes the current local time at its first
//   use and keeps it, so reading it twice gives the same moment.
// - Every stored FILETIME lies in what FileTimeToSystemTime accepts
//   (below 2^63 ticks); setters refuse values outside it and change nothing.
// - TotalSeconds counts from 1904-01-01 00:00:00 local time.
#pragma once
#include <cstdint>

#include "object/object.h"

namespace zq::files {

constexpr int32_t kDateTicksField = 24;
constexpr int32_t kDateSetField = 32;
constexpr uint64_t kTicks1904 = 95616288000000000ull;  // 1904-01-01 as a FILETIME

// A new Date (count 1) holding the local FILETIME ticks.
Object* new_date(uint64_t local_ticks);
// The local ticks of a Date, fixing "now" in a Date not yet set.
uint64_t date_ticks(Object* date);
void set_date_ticks(Object* date, uint64_t local_ticks);

// Seconds from 1904 to ticks, and the ticks for seconds from 1904; false
// for values that are not finite or fall outside the calendar.
double total_seconds(uint64_t ticks);
bool ticks_from_total_seconds(double seconds, uint64_t* ticks);

}  // namespace zq::files
