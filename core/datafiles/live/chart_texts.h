#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/live/time_window.h"

namespace kalto {

// Texts of the live charts. They are shown by the windows only, so they are UTF-8.
std::string brtTemperatureText(float kelvin); // "%5.1f K"
std::string brtAngleText(float degrees);      // "%5.1f°"
std::string chartTimeText(double time);       // "%02d:%02d:%02d" of the sample time
std::string chartDateText(double time);       // "%02d.%02d.%04d"

// Time ticks of a chart: whole multiples of the first step of a fixed list (seconds)
// that keeps ticks at least minSpacing pixels apart, inside the window.
std::vector<int64_t> timeTicks(const TimeWindow& window, int width, int minSpacing);

// Temperature ticks of the brightness temperature chart, and of the polarisation
// difference chart: about six steps from the housekeeping step list.
struct LinearTicks {
    double step = 1.0;
    std::vector<double> values;
};
LinearTicks linearTicks(double bottom, double top);
std::string brtTickLabel(double kelvin, double step); // "%.0f", or "%.1f" for steps below 1 K

// The angle axis: every 45° from -90° to 360°, labelled "%d".
std::vector<int> angleTicks();

} // namespace kalto
