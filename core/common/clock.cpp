/*
 * Supplies the real system clock and a process-wide atomic pointer to whichever Clock the program
 * reads, so a test can swap in a FixedClock while other threads read through hostClock.
 */
#include "common/clock.h"
#include <atomic>
#include <ctime>
#include <sys/time.h>

namespace kalto {

namespace {
CalendarTime fromTm(const std::tm& tm) {
    return CalendarTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
SystemClock gSystemClock;
std::atomic<Clock*> gClock{&gSystemClock};
}

CalendarTime SystemClock::utcNow() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    return fromTm(tm);
}

CalendarTime SystemClock::localNow() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return fromTm(tm);
}

int SystemClock::milliseconds() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Gives the whole milliseconds of the current realtime second, 0..999.
    return static_cast<int>(ts.tv_nsec / 1000000);
}

bool SystemClockSetter::setUtc(const CalendarTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    timespec ts{};
    // timegm reads the fields as UTC; the nanoseconds stay 0, so the clock is set to the start of
    // that second.
    ts.tv_sec = timegm(&tm);
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

Clock& hostClock() { return *gClock.load(); }
void setHostClock(Clock* clock) { gClock.store(clock ? clock : &gSystemClock); }

} // namespace kalto
