#pragma once

namespace kalto {

// Maps a value range onto a chart's plot rows: `bottom` sits on row plotBottom, `top`
// on row plotTop (screen rows grow downwards).
struct VerticalScale {
    double bottom = 0.0;
    double top = 1.0;
    double plotTop = 0.0;
    double plotBottom = 1.0;

    double yOf(double value) const {
        const double range = top - bottom;
        if (range == 0.0) return plotBottom;
        return plotBottom - (value - bottom) * (plotBottom - plotTop) / range;
    }
    double valueAtY(double y) const {
        const double rows = plotBottom - plotTop;
        if (rows == 0.0) return bottom;
        return bottom + (plotBottom - y) * (top - bottom) / rows;
    }
};

// A rubber band dragged on a chart, in widget pixels (any corner order).
struct DragRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return x1 > x0 ? x1 - x0 : x0 - x1; }
    double height() const { return y1 > y0 ? y1 - y0 : y0 - y1; }
};

} // namespace kalto
