#pragma once
#include <string>
#include "common/timestamp.h"

namespace kalto {

// Rules of the main window's one-second clock tick, applied to the local time.

// The background archiving check starts 30 s past minute 2, 7, 12, ... 57 of every hour
// (seconds of the day modulo 300 equal 150).
bool isArchivingTick(const CalendarTime& local);

// "L.Time: %02d:%02d:%02d"
std::string localTimeText(const CalendarTime& local);
// "L.Date: %02d.%02d.%04d" (day, month, year)
std::string localDateText(const CalendarTime& local);

} // namespace kalto
