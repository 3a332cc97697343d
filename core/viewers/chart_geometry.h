#pragma once
// Pixel geometry shared by every chart of the stored-file viewers: the plot is the area
// right of a 50-pixel label margin and above a bottom margin; time runs left to right
// over the plot width and values bottom to top over the plot height.
#include <cstdint>

namespace kalto {

struct PixelPoint {
    int x = 0;
    int y = 0;
};

struct ChartGeometry {
    int width = 0;
    int height = 0;
    int leftMargin = 50;
    int bottomMargin = 30;

    int plotWidth() const { return width - leftMargin; }
    int plotHeight() const { return height - bottomMargin; }
    // A press counts as inside the plot right of the margin and between the chart's top
    // and the bottom margin.
    bool insidePlot(PixelPoint p) const {
        return p.x >= leftMargin && p.x < width && p.y >= 0 && p.y < plotHeight();
    }
};

// A zero span (a file of one record, a constant temperature) would divide by zero in
// the mappings; it is drawn as a span of one unit, as the axes label it.
inline double usableSpan(double from, double to) {
    const double span = to - from;
    return span == 0 ? 1.0 : span;
}

// x = left + (t - start) * plotWidth / (end - start), and back.
struct TimeScale {
    double start = 0;
    double end = 1;
    ChartGeometry geometry;

    double pixelsPerSecond() const { return geometry.plotWidth() / usableSpan(start, end); }
    double secondsPerPixel() const { return usableSpan(start, end) / geometry.plotWidth(); }
    double x(double t) const { return geometry.leftMargin + (t - start) * pixelsPerSecond(); }
    double timeAt(double x) const { return start + (x - geometry.leftMargin) * secondsPerPixel(); }
};

// y = plotHeight - (v - bottom) * plotHeight / (top - bottom), and back.
struct ValueScale {
    double bottom = 0;
    double top = 1;
    ChartGeometry geometry;

    double pixelsPerUnit() const { return geometry.plotHeight() / usableSpan(bottom, top); }
    double unitsPerPixel() const { return usableSpan(bottom, top) / geometry.plotHeight(); }
    double y(double v) const { return geometry.plotHeight() - (v - bottom) * pixelsPerUnit(); }
    double valueAt(double y) const { return bottom + (geometry.plotHeight() - y) * unitsPerPixel(); }
};

} // namespace kalto
