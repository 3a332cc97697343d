#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/timestamp.h"

namespace kalto {

// The editor's date and time entries: six digits DDMMYY and HHMMSS, each read as one
// decimal integer (the year is 2000 + YY).
//
// The calendar fields the digits stand for, or nothing when they are not a date and a
// time of day (month 13, 31 April, 24 hours, missing digits): a time stamp made from
// such digits would start or stop a measurement at a time nobody entered.
std::optional<CalendarTime> entryCalendarTime(std::string_view dateDigits, std::string_view timeDigits);
std::optional<int32_t> entryTimestamp(std::string_view dateDigits, std::string_view timeDigits);

// "%02d%02d%02d" of day, month and two-digit year, and of hour, minute and second.
std::string entryDateDigits(const CalendarTime& t);
std::string entryTimeDigits(const CalendarTime& t);

} // namespace kalto
