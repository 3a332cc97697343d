/*
 * Chooses axis ticks for the calibration plots. Value ticks are evenly spaced and labelled. Time
 * ticks fall on whole steps and carry date or date-and-time labels.
 */
#include "calibration/plot_ticks.h"

#include <array>
#include <cmath>

#include "common/cformat.h"
#include "common/timestamp.h"

namespace kalto {

PlotTicks niceTicks(double low, double high, int wanted) {
    PlotTicks ticks;
    // An empty or reversed range, a non-finite bound or fewer than one wanted tick gives no ticks.
    if (!(high > low) || wanted < 1 || !std::isfinite(low) || !std::isfinite(high)) return ticks;
    const double raw = (high - low) / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the first of 1, 2, 5 or 10 times the power that covers the raw step. For 0..7 with 5
    // ticks the raw step is 1.4 and the power is 1, so the step is 2 and the ticks are 0, 2, 4, 6.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * 0.999999) {
            ticks.step = m * power;
            break;
        }
    // Gives enough decimals to show the step: a step of 0.05 gives 2, and steps of 1 or more give
    // 0.
    ticks.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(ticks.step) + 1e-9)));
    const double first = std::ceil(low / ticks.step - 1e-9);
    for (int i = 0; i < 1000; ++i) {
        const double v = (first + i) * ticks.step;
        if (v > high + ticks.step * 1e-9) break;
        // Values within rounding of zero are set to exactly 0 so their label carries no minus
        // sign.
        ticks.values.push_back(std::fabs(v) < ticks.step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

std::string tickLabel(double value, int decimals) { return cformat("%.*f", decimals, value); }

std::vector<TimeTick> calTimeTicks(double t0, double t1, double pixels, double minSpacing) {
    static constexpr std::array<int64_t, 14> steps{60,    300,    900,    1800,   3600,    3 * 3600, 6 * 3600,
                                                    43200, 86400, 2 * 86400, 7 * 86400, 14 * 86400, 30 * 86400,
                                                    91 * 86400};
    std::vector<TimeTick> ticks;
    if (!(t1 > t0) || pixels <= 0) return ticks;
    int64_t step = 0;
    for (int64_t s : steps)
        if (s * pixels / (t1 - t0) >= minSpacing) {
            step = s;
            break;
        }
    // Over years even the longest step is too dense: whole multiples of it keep the
    // labels apart.
    if (step == 0) {
        const double wanted = minSpacing * (t1 - t0) / pixels;
        step = steps.back() * static_cast<int64_t>(std::ceil(wanted / static_cast<double>(steps.back())));
    }
    // Ticks fall on whole multiples of the step, at most 200 of them.
    const int64_t first = static_cast<int64_t>(std::ceil(t0 / static_cast<double>(step))) * step;
    for (int64_t t = first; t <= t1 && ticks.size() < 200; t += step) {
        const CalendarTime c = decodeTimestamp(static_cast<int32_t>(t));
        // Steps under a day show day, month and time; longer steps show the full date.
        ticks.push_back({t, step < 86400 ? cformat("%02d.%02d. %02d:%02d", c.day, c.month, c.hour, c.minute)
                                         : cformat("%02d.%02d.%04d", c.day, c.month, c.year)});
    }
    return ticks;
}

} // namespace kalto
