/*
 * Turns rubber bands, drags and cursor heights on the brightness temperature charts into BtView
 * ranges and readouts. Each gesture builds a time scale and a value scale from the current view
 * and the chart geometry, passes them to the shared zoom and move rules, and copies the resulting
 * ranges back into a BtView.
 */
#include "viewers/bt_view.h"

#include <array>
#include "viewers/axis_rules.h"

namespace kalto {

namespace {
// Steps of 1, 10 and 100 sub-samples at 0.01 s spacing draw every sub-sample, every tenth, or one
// per record; the text is the spacing that results.
constexpr std::array<TrackResolution, 3> kTrackResolutions{
    {{"   0.01 sec", 1}, {"   0.10 sec", 10}, {"   1.00 sec", 100}}};

TimeScale timeScaleOf(const BtView& v, const ChartGeometry& g) { return {v.start, v.end, g}; }
ValueScale valueScaleOf(const BtView& v, const ChartGeometry& g) { return {v.bottom, v.top, g}; }
} // namespace

std::span<const TrackResolution> trackResolutions() { return kTrackResolutions; }

std::optional<BtView> btZoomedView(const BtView& view, const ChartGeometry& chart, PixelPoint a, PixelPoint b) {
    const auto zoom = evaluateRubberBand(timeScaleOf(view, chart), valueScaleOf(view, chart), a, b, kBtZoomThresholds);
    if (!zoom) return std::nullopt;
    BtView out = view;
    // The band result may carry a time range, a value range or both; a range it lacks keeps the
    // input view's values.
    if (zoom->time) {
        out.start = zoom->time->start;
        out.end = zoom->time->end;
    }
    if (zoom->value) {
        out.bottom = zoom->value->bottom;
        out.top = zoom->value->top;
    }
    return out;
}

BtView btMovedView(const BtView& view, const ChartGeometry& chart, PixelPoint pickUp, PixelPoint putDown,
                   double fileFirst, double fileLast) {
    const MovedView m =
        moveView(timeScaleOf(view, chart), valueScaleOf(view, chart), pickUp, putDown, fileFirst, fileLast);
    return {m.time.start, m.time.end, m.value.bottom, m.value.top};
}

double btTemperatureAt(const BtView& view, const ChartGeometry& chart, int y) {
    return valueScaleOf(view, chart).valueAt(y);
}

// The angle readout uses the fixed angle scale, so zooming the temperature chart never changes it.
double btAngleAt(const ChartGeometry& chart, int y) {
    return ValueScale{kAngleBottom, kAngleTop, chart}.valueAt(y);
}

} // namespace kalto
