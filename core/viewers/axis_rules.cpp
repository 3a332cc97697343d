/*
 * Computes the tick positions of the viewer axes. A rule first derives a rough step from the
 * range, and pickStep takes the first table entry not below it. firstTick then finds the first
 * tick at or above the bottom, and ticksFrom lists ticks up to the top, never more than kMaxTicks.
 * The time axis works in whole seconds, and the angle axis is fixed.
 */
#include "viewers/axis_rules.h"

#include <array>
#include <cmath>

namespace kalto {

namespace {

constexpr std::array<double, 10> kTemperatureSteps{1, 2, 3, 4, 5, 10, 20, 40, 50, 100};
// Any rough step above 100 gets this step.
constexpr double kTemperatureFallback = 500;

constexpr std::array<double, 10> kHousekeepingSteps{1, 2, 5, 10, 15, 20, 30, 40, 50, 100};
constexpr std::array<double, 10> kStabilitySteps{0.01, 0.02, 0.04, 0.05, 0.1, 0.2, 0.4, 0.5, 1, 2};

constexpr std::array<int64_t, 16> kTimeSteps{1,   2,    5,    10,   20,   30,    60,    120,
                                             300, 600, 1200, 1800, 3600, 7200, 18000, 36000};
constexpr int64_t kTimeFallback = 86400;

// For example, bottom 10 and top 90 give a range of 80, a rough step of 8 and a step of 10, so the
// ticks run 10, 20, up to 90.
const ValueAxisRule kHousekeepingRule{2.0, 0.1, 1.0, kHousekeepingSteps, 200.0, "%4.0f"};
// A range of 0.3 gives a rough step of 0.03 and a step of 0.04.
const ValueAxisRule kStabilityRule{0.01, 0.1, 0.01, kStabilitySteps, 4.0, "%5.3f"};

// Ticks from `first` every `step` up to `top`, computed from the index rather than by
// accumulation so that 0.01-steps do not drift past the top.
std::vector<double> ticksFrom(double first, double step, double top) {
    std::vector<double> out;
    // A step that is zero, negative or NaN, or a bound that is not finite, yields no ticks.
    if (!(step > 0) || !std::isfinite(first) || !std::isfinite(top)) return out;
    // The tolerance keeps a tick that equals the top only up to rounding.
    const double tolerance = step * 1e-9;
    for (size_t k = 0; k < kMaxTicks; ++k) {
        const double v = first + double(k) * step;
        if (v > top + tolerance) break;
        out.push_back(v);
    }
    return out;
}

} // namespace

double pickStep(std::span<const double> steps, double fallback, double roughStep) {
    for (double s : steps)
        if (s >= roughStep) return s;
    return fallback;
}

double firstTick(double bottom, double step) {
    // Rounded down rather than toward zero: for a negative bottom the multiple below it
    // is the one to test, or the first tick above it would be skipped.
    const double multiple = std::floor(bottom / step) * step;
    // With bottom -7 and step 5, the multiple is -10, so the first tick is -5. With bottom 10, the
    // bottom itself is returned.
    if (std::fabs(bottom - multiple) < 0.001) return bottom;
    return multiple + step;
}

AxisTicks temperatureAxisTicks(double bottom, double top, int chartHeight) {
    AxisTicks t;
    t.bottom = bottom;
    t.top = top;
    double range = top - bottom;
    // A chart lower than 20 pixels still gets one label interval.
    const int intervals = chartHeight / 20 > 0 ? chartHeight / 20 : 1;
    double rough = range / intervals;
    // A flat range takes a rough step of 1, and so a step of 1.
    if (range == 0) {
        range = 1;
        rough = 1;
    }
    // With bottom 250, top 300 and height 200, there are 10 intervals, the rough step is 5, and
    // the 11 ticks run 250 to 300.
    t.step = pickStep(kTemperatureSteps, kTemperatureFallback, rough);
    t.values = ticksFrom(firstTick(bottom, t.step), t.step, top);
    return t;
}

const ValueAxisRule& housekeepingValueRule() { return kHousekeepingRule; }
const ValueAxisRule& stabilityRule() { return kStabilityRule; }

AxisTicks valueAxisTicks(const ValueAxisRule& rule, double bottom, double top) {
    AxisTicks t;
    if (top - bottom < rule.minimumRange) top = bottom + rule.minimumRange;
    t.bottom = bottom;
    t.top = top;
    double rough = (top - bottom) * rule.roughStepFactor;
    if (rough == 0) rough = rule.roughStepWhenZero;
    t.step = pickStep(rule.steps, rule.fallbackStep, rough);
    t.values = ticksFrom(firstTick(bottom, t.step), t.step, top);
    return t;
}

TimeTicks timeAxisTicks(double start, double end) {
    TimeTicks t;
    // A span that is not finite falls back to a rough step of 1. A span of 3600 s gives a rough
    // step of 720 and a step of 1200.
    int64_t rough = std::isfinite(end - start) ? int64_t((end - start) / 5) : 1;
    if (rough < 1) rough = 1;
    t.step = kTimeFallback;
    for (int64_t s : kTimeSteps)
        if (s >= rough) {
            t.step = s;
            break;
        }
    // The step is still set when a bound is not finite, but no ticks are produced.
    if (!std::isfinite(start) || !std::isfinite(end)) return t;
    const int64_t first = int64_t(std::ceil(start / double(t.step))) * t.step;
    for (int64_t v = first; double(v) <= end && t.values.size() < kMaxTicks; v += t.step) t.values.push_back(v);
    return t;
}

std::vector<int> angleAxisTicks() {
    std::vector<int> out;
    // The loop gives 11 ticks, -90 to 360. Multiples of 45 are exact in double, so adding the step
    // does not drift.
    for (double a = kAngleBottom; a <= kAngleLastTick; a += kAngleTickStep) out.push_back(int(a));
    return out;
}

} // namespace kalto
