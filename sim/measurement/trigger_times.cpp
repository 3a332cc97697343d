/*
 * Works out when a measurement definition starts and stops, on the same seconds scale as `now`.
 * Each function picks its case from the definition's mode and option fields, and nextOccurrence
 * serves the daily and hourly cases.
 */
#include "measurement/trigger_times.h"
#include <cmath>
#include <limits>

namespace kalto::sim {

namespace {
constexpr double kDay = 86400, kHour = 3600;

// The first time at or after `from` whose remainder modulo `cycle` equals that of `pattern`.
double nextOccurrence(double pattern, double from, double cycle) {
    // The double fmod maps a negative pattern into [0, cycle), so -3600 with a day cycle gives
    // 82800. For pattern 7200 from 90000, t is 86400 + 7200 = 93600.
    const double phase = std::fmod(std::fmod(pattern, cycle) + cycle, cycle);
    double t = std::floor(from / cycle) * cycle + phase;
    if (t < from) t += cycle;
    return t;
}
}

double startTimeFor(const Definition& d, double now) {
    if (d.startMode != 1) return now;
    if (d.startOption > 2) {
        const double period = d.startOption;
        // With period 900, now 1000 and start time 500 this gives ceil(1000/900)·900 = 1800.
        return std::ceil(std::max(now, static_cast<double>(d.startTime)) / period) * period;
    }
    if (d.startOption == 1) return nextOccurrence(d.startTime, now, kDay);
    if (d.startOption == 2) return nextOccurrence(d.startTime, now, kHour);
    return std::max(now, static_cast<double>(d.startTime));
}

double stopTimeFor(const Definition& d, double start) {
    if (d.termination != 0) return std::numeric_limits<double>::infinity();
    if (d.stopMode == 0) return start + d.durationOrStop;
    if (d.stopOption == 1) return nextOccurrence(d.durationOrStop, start, kDay);
    if (d.stopOption == 2) return nextOccurrence(d.durationOrStop, start, kHour);
    return std::max(start, static_cast<double>(d.durationOrStop));
}

} // namespace kalto::sim
