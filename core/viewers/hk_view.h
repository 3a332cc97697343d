#pragma once
// The housekeeping viewer's view: one time range shared by three value charts.
#include <array>
#include <optional>
#include "viewers/axis_rules.h"
#include "viewers/drag_rules.h"

namespace kalto {

enum class HkChart : uint8_t { Pressure = 0, Temperature = 1, Stability = 2 };
inline constexpr size_t kHkChartCount = 3;

struct HkView {
    TimeRange time;
    std::array<ValueRange, kHkChartCount> values{}; // by HkChart
    const ValueRange& value(HkChart c) const { return values[size_t(c)]; }
    ValueRange& value(HkChart c) { return values[size_t(c)]; }
    bool operator==(const HkView&) const = default;
};

// Everything that differs between the three charts.
struct HkChartRule {
    HkChart chart;
    ZoomThresholds thresholds;
    const ValueAxisRule& (*axis)();
    const char* title;
    const char* readoutFormat;
};
const HkChartRule& hkChartRule(HkChart chart);

// The ranges the file scan found (already widened by the scan) and the file's times.
struct HkFileRanges {
    TimeRange time;
    ValueRange pressure;
    ValueRange temperature;
    ValueRange stability;
};
// Level 0: pressure and temperature narrower than 2 are widened by 1 on each side
// (bottom not below 0), a stability range narrower than 0.01 becomes 0..0.01.
HkView hkInitialView(const HkFileRanges& file);

// The range a chart is drawn and labelled with: its view range, widened to the axis
// rule's minimum range (top = bottom + minimum).
ValueRange hkDrawnRange(const HkView& view, HkChart chart);

// A rubber band on one chart: the common time range and that chart's value range may
// change, the other charts keep theirs. nullopt when the band is too small.
std::optional<HkView> hkZoomedView(const HkView& view, HkChart chart, const ChartGeometry& geometry, PixelPoint a,
                                   PixelPoint b);

// The value at cursor height on a chart.
double hkValueAt(const HkView& view, HkChart chart, const ChartGeometry& geometry, int y);

} // namespace kalto
