#pragma once
// Which part of the recording the monitor's chart shows, and how scrolling, zooming,
// moving and centring change it. The plot leaves a 50-pixel band on the left for the
// value labels and a 30-pixel band at the bottom for the time labels.
#include <cstdint>
#include <optional>
#include "viewers/chart_geometry.h"
#include "viewers/zoom_stack.h"

namespace kalto {

struct MonitorView {
    int32_t start = 0;            // s
    int32_t span = 1000;          // s, one of the listed spans
    int32_t offset = 0;           // scaled units at the bottom
    int32_t verticalSpan = 5000;  // scaled units
};

// x and y inside the plot (0 at its left and top edge).
double plotX(const MonitorView& v, const ChartGeometry& g, double seconds);
double plotY(const MonitorView& v, const ChartGeometry& g, double scaled);
double timeAtX(const MonitorView& v, const ChartGeometry& g, double x);
double scaledAtY(const MonitorView& v, const ChartGeometry& g, double y);

// Moves the window on by quarters of the span (whole seconds) until the newest sample is
// no longer beyond the plot's right edge; true when it moved.
bool scrollToShow(MonitorView& v, const ChartGeometry& g, double seconds);

// The window a full redraw of a running recording shows: from 0 while everything fits,
// else with the newest sample at four fifths of the width.
int32_t recordingStart(int32_t elapsed, int32_t span);

// The vertical window centred on a panel's value (in volt equivalents) with the width
// `span` in volts, kept inside the full range.
void centreOn(MonitorView& v, double voltEquivalent, double span);
// A panel's value in volt equivalents: volts as shown, °C as (°C + 273.15) x 0.01, hPa x 0.001.
double temperatureEquivalent(double celsius);
double pressureEquivalent(double hPa);

// A rubber band from (x0, y0) to (x1, y1), in plot pixels. Under 6 x 6 pixels it selects
// nothing; otherwise the span covering its duration, its left edge's time and its value range.
struct RubberBand {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
constexpr int kMinimumBand = 6;
std::optional<MonitorView> zoomedTo(const MonitorView& v, const ChartGeometry& g, const RubberBand& band);

// The view after a move from the first point to the second (plot pixels): what was under
// the first point comes under the second; start and offset never go below 0.
MonitorView movedBy(const MonitorView& v, const ChartGeometry& g, double fromX, double fromY, double toX, double toY);

using MonitorViewStack = ZoomStack<MonitorView>;

} // namespace kalto
