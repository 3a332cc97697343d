/*
 * Holds the fixed settings of the three housekeeping charts and derives views from them: the
 * initial view from the file's ranges, the range a chart is drawn with, a view zoomed by a rubber
 * band and the cursor readout. Zooming and the readout both go through hkDrawnRange, so band and
 * cursor are measured against the range the chart is drawn with rather than the raw view range.
 */
#include "viewers/hk_view.h"

#include <algorithm>

namespace kalto {

namespace {

// hkChartRule indexes this table by the enum value, so the entries must stay in Pressure,
// Temperature, Stability order; the pairs are the zoom thresholds in seconds and in value units.
const std::array<HkChartRule, kHkChartCount> kRules{{
    {HkChart::Pressure, {200.0, 4.0}, &housekeepingValueRule, "Press. [mbar]", "%6.1f mbar"},
    {HkChart::Temperature, {200.0, 1.0}, &housekeepingValueRule, "Temp. [K]", "%5.1f K"},
    {HkChart::Stability, {100.0, 2.0}, &stabilityRule, "Stability [K]", "%5.3f K"},
}};

ValueRange widenedByOne(ValueRange r) {
    // Example: 0.5..1.5 becomes 0..2.5, because the bottom of -0.5 is raised to 0; ranges 2 or
    // wider are returned unchanged.
    if (r.top - r.bottom < 2) return {std::max(r.bottom - 1, 0.0), r.top + 1};
    return r;
}

} // namespace

const HkChartRule& hkChartRule(HkChart chart) { return kRules[size_t(chart)]; }

HkView hkInitialView(const HkFileRanges& file) {
    HkView v;
    v.time = file.time;
    v.value(HkChart::Pressure) = widenedByOne(file.pressure);
    v.value(HkChart::Temperature) = widenedByOne(file.temperature);
    ValueRange s = file.stability;
    // A near-constant stability range is replaced, not widened, so 3.2..3.205 becomes 0..0.01.
    if (s.top - s.bottom < 0.01) s = {0.0, 0.01};
    v.value(HkChart::Stability) = s;
    return v;
}

ValueRange hkDrawnRange(const HkView& view, HkChart chart) {
    // The axis ticks decide the drawn bottom and top.
    const AxisTicks t = valueAxisTicks(hkChartRule(chart).axis(), view.value(chart).bottom, view.value(chart).top);
    return {t.bottom, t.top};
}

std::optional<HkView> hkZoomedView(const HkView& view, HkChart chart, const ChartGeometry& geometry, PixelPoint a,
                                   PixelPoint b) {
    const ValueRange r = hkDrawnRange(view, chart);
    const auto zoom = evaluateRubberBand({view.time.start, view.time.end, geometry}, {r.bottom, r.top, geometry}, a,
                                         b, hkChartRule(chart).thresholds);
    if (!zoom) return std::nullopt;
    HkView out = view;
    if (zoom->time) out.time = *zoom->time;
    // Only the zoomed chart's value range changes; the other two keep theirs.
    if (zoom->value) out.value(chart) = *zoom->value;
    return out;
}

double hkValueAt(const HkView& view, HkChart chart, const ChartGeometry& geometry, int y) {
    const ValueRange r = hkDrawnRange(view, chart);
    return ValueScale{r.bottom, r.top, geometry}.valueAt(y);
}

} // namespace kalto
