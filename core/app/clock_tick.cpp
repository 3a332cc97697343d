/*
 * Computes the clock-tick archiving check from the seconds of the day and formats the local time
 * and date as the fixed status texts.
 */
#include "app/clock_tick.h"
#include "common/cformat.h"

namespace kalto {

bool isArchivingTick(const CalendarTime& local) {
    const int secondsOfDay = local.hour * 3600 + local.minute * 60 + local.second;
    return secondsOfDay % 300 == 150;
}

std::string localTimeText(const CalendarTime& local) {
    return cformat("L.Time: %02d:%02d:%02d", local.hour, local.minute, local.second);
}

std::string localDateText(const CalendarTime& local) {
    return cformat("L.Date: %02d.%02d.%04d", local.day, local.month, local.year);
}

} // namespace kalto
