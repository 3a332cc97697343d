#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kalto {

// Ticks of the calibration plots: steps of 1, 2 or 5 times a power of ten, about
// `wanted` of them over [low, high], at whole multiples of the step.
struct PlotTicks {
    double step = 1.0;
    int decimals = 0; // enough to tell neighbouring ticks apart
    std::vector<double> values;
};
PlotTicks niceTicks(double low, double high, int wanted);
std::string tickLabel(double value, int decimals); // "%.*f"

// Time ticks of the inspection plot, at least minSpacing pixels apart on a plot of
// `pixels` width: whole minutes, hours or days (UTC) from the list of steps, or whole
// multiples of its longest step over a span of years.
struct TimeTick {
    int64_t time;
    std::string label; // "%02d.%02d. %02d:%02d" below a day's step, "%02d.%02d.%04d" otherwise
};
std::vector<TimeTick> calTimeTicks(double t0, double t1, double pixels, double minSpacing);

} // namespace kalto
