#pragma once
#include <cstdint>

namespace kalto {

// Calendar fields of a time stamp (all UTC unless a file says otherwise).
struct CalendarTime {
    int year = 2001;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The system's common time stamp: seconds since 2001-01-01 00:00:00 without leap
// seconds; a year is a leap year when (year - 2000) is divisible by 4.
int32_t encodeTimestamp(const CalendarTime& t);
CalendarTime decodeTimestamp(int32_t stamp);

bool isLeapYear(int year);
int daysInMonth(int year, int month);

} // namespace kalto
