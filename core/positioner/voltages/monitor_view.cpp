/*
 * Maps between recording coordinates (seconds and scaled units) and plot pixels. It also derives
 * new MonitorView windows for scrolling, redrawing, centring, rubber-band zooming and dragging.
 * Each derivation copies or edits a view and leaves the geometry untouched, and the zoom result is
 * meant for the view stack.
 */
#include "positioner/voltages/monitor_view.h"

#include <algorithm>
#include <cmath>
#include "positioner/voltages/monitor_rules.h"

namespace kalto {

double plotX(const MonitorView& v, const ChartGeometry& g, double seconds) {
    return (seconds - v.start) * g.plotWidth() / v.span;
}

double plotY(const MonitorView& v, const ChartGeometry& g, double scaled) {
    // y grows downward, so offset lies on the plot's bottom edge and offset + verticalSpan on its
    // top edge.
    return g.plotHeight() - (scaled - v.offset) * g.plotHeight() / v.verticalSpan;
}

double timeAtX(const MonitorView& v, const ChartGeometry& g, double x) {
    return v.start + x * v.span / g.plotWidth();
}

double scaledAtY(const MonitorView& v, const ChartGeometry& g, double y) {
    return v.offset + (g.plotHeight() - y) * v.verticalSpan / g.plotHeight();
}

bool scrollToShow(MonitorView& v, const ChartGeometry& g, double seconds) {
    // A 1000 s span advances by 250 s a step; the minimum of 1 keeps the loop advancing for any
    // span.
    const int32_t step = std::max<int32_t>(1, v.span / 4);
    bool moved = false;
    while (plotX(v, g, seconds) > g.plotWidth()) {
        v.start += step;
        moved = true;
    }
    return moved;
}

int32_t recordingStart(int32_t elapsed, int32_t span) {
    if (elapsed <= span) return 0;
    // With 2000 s elapsed and a 1000 s span the window starts at 1200, placing the newest sample
    // 800 s in, at four fifths of the width.
    return static_cast<int32_t>(elapsed - 0.8 * span);
}

void centreOn(MonitorView& v, double voltEquivalent, double span) {
    const double full = kVerticalFullRange / 1000.0;
    double lower = voltEquivalent - span / 2;
    // The window is clamped to the bottom first, then to the top. Centring 4.9 V with a 0.4 V span
    // gives lower 4.7, which overruns 5.0, so lower becomes 4.6.
    if (lower < 0) lower = 0;
    if (lower + span > full) lower = full - span;
    // Cut to whole units; the small addition keeps 0.29 V from becoming 289 units.
    v.verticalSpan = static_cast<int32_t>(span * 1000 + 1e-6);
    v.offset = static_cast<int32_t>(lower * 1000 + 1e-6);
}

// 300 K (26.85 °C) maps to 3.0 volt equivalents, matching the x10 temperature scale over 1000;
// 1013 hPa maps to 1.013.
double temperatureEquivalent(double celsius) { return (celsius + 273.15) * 0.01; }
double pressureEquivalent(double hPa) { return hPa * 0.001; }

std::optional<MonitorView> zoomedTo(const MonitorView& v, const ChartGeometry& g, const RubberBand& band) {
    const double left = std::min(band.x0, band.x1), right = std::max(band.x0, band.x1);
    const double top = std::min(band.y0, band.y1), bottom = std::max(band.y0, band.y1);
    if (right - left < kMinimumBand || bottom - top < kMinimumBand) return std::nullopt;
    MonitorView z = v;
    // The band's duration picks the first listed span covering it, so the zoomed window can be
    // wider than the band.
    z.span = kTimeSpans[static_cast<size_t>(spanIndexCovering((right - left) * v.span / g.plotWidth()))];
    z.start = std::max<int32_t>(0, static_cast<int32_t>(timeAtX(v, g, left)));
    const double low = scaledAtY(v, g, bottom), high = scaledAtY(v, g, top);
    // The band's bottom edge gives the lower value because y grows downward.
    z.offset = std::max<int32_t>(0, static_cast<int32_t>(low));
    z.verticalSpan = std::max<int32_t>(1, static_cast<int32_t>(high - low));
    return z;
}

MonitorView movedBy(const MonitorView& v, const ChartGeometry& g, double fromX, double fromY, double toX, double toY) {
    MonitorView m = v;
    const double dt = (toX - fromX) * v.span / g.plotWidth();
    const double dv = (toY - fromY) * v.verticalSpan / g.plotHeight();
    // Dragging right by a tenth of the plot moves start back by a tenth of the span; lround rounds
    // to the nearest unit rather than truncating.
    m.start = std::max<int32_t>(0, static_cast<int32_t>(std::lround(v.start - dt)));
    m.offset = std::max<int32_t>(0, static_cast<int32_t>(std::lround(v.offset + dv)));
    return m;
}

} // namespace kalto
