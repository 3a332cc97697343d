/*
 * Turns the editor's six-digit DDMMYY and HHMMSS entries into checked calendar fields or a time
 * stamp, and formats a calendar time back into those digits.
 */
#include "measdef/entry_datetime.h"

#include <cctype>

#include "common/cformat.h"

namespace kalto {

namespace {
std::optional<int> sixDigits(std::string_view text) {
    // Exactly six ASCII digits are required. A sign, a space or a short entry gives nothing. For
    // example, "010101" reads as 10101.
    if (text.size() != 6) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
} // namespace

std::optional<CalendarTime> entryCalendarTime(std::string_view dateDigits, std::string_view timeDigits) {
    const auto date = sixDigits(dateDigits);
    const auto time = sixDigits(timeDigits);
    if (!date || !time) return std::nullopt;
    CalendarTime t;
    // Example: date 250324 gives year 2000 + 24, month 2503 % 100 = 3 and day 25.
    t.year = 2000 + *date % 100;
    t.month = (*date / 100) % 100;
    t.day = *date / 10000;
    t.hour = *time / 10000;
    t.minute = (*time / 100) % 100;
    t.second = *time % 100;
    // daysInMonth rejects days such as 31 April. Without these checks the digits would still
    // encode to a time stamp.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month)) return std::nullopt;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::optional<int32_t> entryTimestamp(std::string_view dateDigits, std::string_view timeDigits) {
    const auto t = entryCalendarTime(dateDigits, timeDigits);
    if (!t) return std::nullopt;
    return encodeTimestamp(*t);
}

std::string entryDateDigits(const CalendarTime& t) {
    // The double modulo keeps the two-digit year from going negative, even for a negative year.
    return cformat("%02d%02d%02d", t.day, t.month, ((t.year % 100) + 100) % 100);
}

std::string entryTimeDigits(const CalendarTime& t) { return cformat("%02d%02d%02d", t.hour, t.minute, t.second); }

} // namespace kalto
