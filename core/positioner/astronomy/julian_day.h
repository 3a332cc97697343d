#pragma once
#include "common/timestamp.h"

namespace kalto::astro {

// Julian day (UT) of a UTC calendar time, by the Gregorian calendar rule.
double julianDay(const CalendarTime& t);
// Julian day of a time given as seconds (with fraction) since 2001-01-01 00:00:00 UTC.
double julianDayOfSeconds(double secondsSince2001);

// Days since 2000 Jan 0.0 UT, the time argument of the orbital elements. Equal to
// 367 Y - 7 (Y + (M + 9) / 12) / 4 + 275 M / 9 + D - 730530 + UT / 24 (integer divisions)
// for dates between 1900 and 2100.
inline double elementDay(double julianDay) { return julianDay - 2451543.5; }

} // namespace kalto::astro
