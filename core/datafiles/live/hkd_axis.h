#pragma once
#include <array>
#include <string>
#include <vector>

namespace kalto {

enum class HkdChart { Pressure = 0, Temperature = 1, Stability = 2 };
constexpr int kHkdChartCount = 3;

struct HkdChartInfo {
    const char* title;
    // The range used when the values give no usable one.
    double fallbackLow;
    double fallbackHigh;
    // The span of an axis around values that lie outside the fallback range but give no
    // usable range of their own (a constant pressure of 1006.8 hPa).
    double spanAroundValues;
};
constexpr std::array<HkdChartInfo, kHkdChartCount> kHkdCharts{{
    {"P [hPa]", 0.0, 320.0, 10.0},
    {"T [K]", 0.0, 320.0, 10.0},
    {"Stab. [K]", 0.0, 0.1, 0.1},
}};

constexpr std::array<double, 18> kHkdTickSteps{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,
                                               1,     2,     5,     10,   20,   50,   100, 200, 400};

// A value axis: the chart spans low .. high; ticks from firstTick every step up to high.
struct ValueAxis {
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
    double firstTick = 0.0;
    bool operator==(const ValueAxis&) const = default;
    std::vector<double> ticks() const;
};

// The first step of kHkdTickSteps not below `wanted` (the last when none is).
double hkdTickStep(double wanted);
// low rounded to a multiple of step: the one just below when low lies within
// 0.02 * step of it, otherwise the next one up.
double hkdFirstTick(double low, double step);
// The share of a range of values left free above and below them.
constexpr double kHkdAxisMargin = 0.05;
// Axis of a housekeeping chart for the value range [low, high], widened by the margin: a range narrower than
// 0.01 or reaching below -0.1 (also an empty one, low > high) gives the chart's fallback,
// unless the values lie outside it: a chart never hides the values it draws, so narrow
// values beyond the fallback get an axis of spanAroundValues centred on them.
ValueAxis hkdAxis(HkdChart chart, double low, double high);
// "%6.1f"; steps below 0.1 (stability charts) get the decimals that keep
// neighbouring ticks apart, which one decimal would print alike.
std::string hkdTickLabel(double value, double step);

} // namespace kalto
