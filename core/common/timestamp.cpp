/*
 * Converts between calendar fields and seconds counted from 2001-01-01 00:00:00, with every fourth
 * year a leap year.
 */
#include "common/timestamp.h"

namespace kalto {

namespace {
constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int64_t kDay = 86400;
}

bool isLeapYear(int year) { return year % 4 == 0; }

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kMonthLength[month - 1];
}

int32_t encodeTimestamp(const CalendarTime& t) {
    // Year 2005 gives years = 4 and one leap day before it (2004). Year 2000 gives years = -1 and
    // leap days (-1 - 3) / 4 = -1, so it starts 366 days before 2001.
    const int64_t years = t.year - 2001;
    // Floor division: years before 2001 count their leap days too.
    int64_t days = years * 365 + (years >= 0 ? years / 4 : (years - 3) / 4);
    for (int m = 1; m < t.month && m <= 12; ++m) days += daysInMonth(t.year, m);
    days += t.day - 1;
    const int64_t s = days * kDay + t.hour * 3600 + t.minute * 60 + t.second;
    return static_cast<int32_t>(s);
}

CalendarTime decodeTimestamp(int32_t stamp) {
    // Floor division keeps times before 2001 (negative stamps) on whole calendar days.
    int64_t t = stamp;
    int64_t dayIndex = t / kDay;
    int64_t secondsOfDay = t % kDay;
    // Stamp -1 gives dayIndex 0 and remainder -1 here, which is corrected to 23:59:59 of dayIndex
    // -1.
    if (secondsOfDay < 0) {
        secondsOfDay += kDay;
        --dayIndex;
    }
    CalendarTime c;
    c.hour = static_cast<int>(secondsOfDay / 3600);
    c.minute = static_cast<int>((secondsOfDay / 60) % 60);
    c.second = static_cast<int>(secondsOfDay % 60);

    // Day number d counts from 1 on 2001-01-01; 1461-day cycles start with three common years.
    int64_t d = dayIndex + 1;
    // y starts as an estimate and is moved until the days before year y lie below d and the days
    // before year y + 1 reach it. d = 0, from stamp -1, ends at y = -1, which is day 366 of 2000,
    // 31 December.
    int64_t y = d / 365;
    auto leapDays = [](int64_t years) { return years >= 0 ? years / 4 : (years - 3) / 4; };
    while (y * 365 + leapDays(y) >= d) --y;
    while ((y + 1) * 365 + leapDays(y + 1) < d) ++y;
    c.year = static_cast<int>(2001 + y);
    int dayOfYear = static_cast<int>(d - (y * 365 + leapDays(y)));
    int month = 1;
    while (month < 12 && dayOfYear > daysInMonth(c.year, month)) {
        dayOfYear -= daysInMonth(c.year, month);
        ++month;
    }
    c.month = month;
    c.day = dayOfYear;
    return c;
}

} // namespace kalto
