#pragma once
// Tick rules of the stored-file viewers' axes. Every axis picks its step from a table
// (the first entry not below a rough step), so the tables are data and the rules are
// shared by the brightness temperature and housekeeping windows.
#include <cstdint>
#include <span>
#include <vector>

namespace kalto {

struct AxisTicks {
    double bottom = 0; // range actually labelled (after minimum-range widening)
    double top = 0;
    double step = 0;
    std::vector<double> values; // tick positions, ascending
};

// One value-axis rule: the rough step is derived from the range, the step is the first
// table entry not below it, else `fallbackStep`.
struct ValueAxisRule {
    double minimumRange;          // a smaller range is widened to top = bottom + minimumRange
    double roughStepFactor;       // rough step = range * factor ...
    double roughStepWhenZero;     // ... or this when that gives 0
    std::span<const double> steps;
    double fallbackStep;
    const char* labelFormat;
};

// Brightness temperatures: the rough step depends on the chart height (one label per 20
// pixels), and 200 K is deliberately absent from the table.
AxisTicks temperatureAxisTicks(double bottom, double top, int chartHeight);
inline constexpr const char* kTemperatureAxisFormat = "%6.1f";
inline constexpr const char* kTemperatureAxisTitle = "Brightness Temperature [K]";

// Housekeeping pressure and temperature axes ("%4.0f") and the stability axis ("%5.3f").
const ValueAxisRule& housekeepingValueRule();
const ValueAxisRule& stabilityRule();
AxisTicks valueAxisTicks(const ValueAxisRule& rule, double bottom, double top);

// The step of a rough step in a table: the first entry not below it, else the fallback.
double pickStep(std::span<const double> steps, double fallback, double roughStep);

// The first tick at or above `bottom`: bottom itself when it lies within 0.001 of a
// whole multiple of the step.
double firstTick(double bottom, double step);

// Time axis: step from the span / 5 in whole seconds, ticks on whole multiples of the
// step at or after the start.
struct TimeTicks {
    int64_t step = 1;
    std::vector<int64_t> values;
};
TimeTicks timeAxisTicks(double start, double end);
inline constexpr const char* kTimeRowTitle = "Ti:";
inline constexpr const char* kDateRowTitle = "Da:";

// The angle chart always spans -90 to 370 degrees, ticks every 45 degrees up to 360.
inline constexpr double kAngleBottom = -90.0;
inline constexpr double kAngleTop = 370.0;
inline constexpr double kAngleTickStep = 45.0;
inline constexpr double kAngleLastTick = 360.0;
inline constexpr const char* kAngleAxisFormat = "%d";
inline constexpr const char* kAngleAxisTitle = "Elev./Azi. Angle [DEG]";
std::vector<int> angleAxisTicks();

// No axis ever carries more ticks than this, whatever a damaged header claims.
inline constexpr size_t kMaxTicks = 1000;

} // namespace kalto
