/*
 * Computes Julian days from a calendar time or from seconds counted since 2001.
 */
#include "positioner/astronomy/julian_day.h"
#include <cmath>

namespace kalto::astro {

namespace {
constexpr double kJulianDayAt2001 = 2451910.5;
}

double julianDay(const CalendarTime& t) {
    int year = t.year, month = t.month;
    // January and February count as months 13 and 14 of the previous year, which puts the leap day
    // at the end of the counted year.
    if (month < 3) {
        year -= 1;
        month += 12;
    }
    const double day = t.day + (t.hour + (t.minute + t.second / 60.0) / 60.0) / 24.0;
    const int century = year / 100;
    const int gregorian = 2 - century + century / 4;
    // Example: 2001-01-01 00:00 gives year 2000, month 13 and a correction of -13, so 2453019 +
    // 428 + 1 - 13 - 1524.5 = 2451910.5, equal to kJulianDayAt2001.
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + gregorian - 1524.5;
}

double julianDayOfSeconds(double secondsSince2001) { return kJulianDayAt2001 + secondsSince2001 / 86400.0; }

} // namespace kalto::astro
