/*
 * Formats the live charts' value, time and date texts and computes their ticks: time ticks at
 * multiples of a step chosen by pixel spacing, temperature ticks from the housekeeping step list,
 * and fixed angle ticks.
 */
#include "datafiles/live/chart_texts.h"

#include <array>
#include <cmath>

#include "common/cformat.h"
#include "common/timestamp.h"
#include "datafiles/live/hkd_axis.h"

namespace kalto {

namespace {
// The floor makes fractional negative times round down rather than toward zero.
CalendarTime calendarOf(double time) { return decodeTimestamp(static_cast<int32_t>(std::floor(time))); }
} // namespace

std::string brtTemperatureText(float kelvin) { return cformat("%5.1f K", kelvin); }
std::string brtAngleText(float degrees) { return cformat("%5.1f\u00B0", degrees); }

std::string chartTimeText(double time) {
    const CalendarTime t = calendarOf(time);
    return cformat("%02d:%02d:%02d", t.hour, t.minute, t.second);
}

std::string chartDateText(double time) {
    const CalendarTime t = calendarOf(time);
    return cformat("%02d.%02d.%04d", t.day, t.month, t.year);
}

std::vector<int64_t> timeTicks(const TimeWindow& window, int width, int minSpacing) {
    static constexpr std::array<int64_t, 16> steps{1,    2,    5,    10,    20,    30,    60,    120,
                                                    300,  600,  1200, 1800,  3600,  7200,  21600, 43200};
    std::vector<int64_t> ticks;
    const int plot = width - kChartLeftMargin;
    if (plot <= 0 || window.span <= 0) return ticks;
    int64_t step = steps.back();
    for (int64_t s : steps)
        if (static_cast<double>(s) * plot / window.span >= minSpacing) {
            step = s;
            break;
        }
    // Rounds the start up to a multiple of the step; for negative starts the integer division
    // truncates toward zero, which already rounds up: -7 with step 5 gives -5.
    int64_t t = window.start >= 0 ? (window.start + step - 1) / step * step : window.start / step * step;
    for (; t <= window.end; t += step) ticks.push_back(t);
    return ticks;
}

LinearTicks linearTicks(double bottom, double top) {
    LinearTicks ticks;
    if (!(top > bottom)) return ticks;
    ticks.step = hkdTickStep((top - bottom) / 6.0);
    // The small tolerance keeps a bottom that is a multiple of the step up to rounding error as
    // the first tick, instead of skipping it.
    const double first = std::ceil(bottom / ticks.step - 1e-9) * ticks.step;
    // The cap bounds the loop should the step be tiny against the range.
    for (int i = 0; i < 1000; ++i) {
        const double v = first + i * ticks.step;
        if (v > top + ticks.step * 1e-6) break;
        // Snaps values that are zero up to rounding error, so the label reads 0 and not -0.
        ticks.values.push_back(std::fabs(v) < ticks.step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

std::string brtTickLabel(double kelvin, double step) {
    return step < 1.0 ? cformat("%.1f", kelvin) : cformat("%.0f", kelvin);
}

std::vector<int> angleTicks() {
    std::vector<int> ticks;
    for (int a = -90; a <= 360; a += 45) ticks.push_back(a);
    return ticks;
}

} // namespace kalto
