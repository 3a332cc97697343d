#pragma once
// The reduction of one curve as the drawing rule sees it: the points of the current
// column run, closed into a span when the column changes or a value interrupts the
// curve. Fed point by point, or a piece at a time where a piece of consecutive finite
// points in one column is known by its first, lowest, highest and last value (a summary
// block, a column run). Shared by the reduction over records and over column runs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "viewers/curve_drawing.h"

namespace kalto {

struct CurveRun {
    bool open = false;
    int64_t column = 0;
    double low = 0;
    double high = 0;
    double last = 0;
    uint32_t points = 0;
};

inline void closeRun(CurveRun& r, const PlotClip& clip, CurveSink& out) {
    if (r.open && r.points >= 2) drawSpan(r.column, r.low, r.high, clip, out);
}

inline void addPoint(CurveRun& r, int64_t column, double y, const PlotClip& clip, CurveSink& out) {
    if (!std::isfinite(y)) {
        closeRun(r, clip, out);
        r.open = false;
        return;
    }
    if (r.open && r.column == column) {
        r.low = std::min(r.low, y);
        r.high = std::max(r.high, y);
        r.last = y;
        ++r.points;
        return;
    }
    if (r.open) {
        closeRun(r, clip, out);
        drawSegment(r.column, r.last, column, y, clip, out);
    }
    r = {true, column, y, y, y, 1};
}

// `n` consecutive finite points in one column: the first opens or continues the run,
// the extremes and the last complete it.
inline void addBlock(CurveRun& r, int64_t column, float first, float lo, float hi, float last, uint64_t n,
                     const LinearMap& y, const PlotClip& clip, CurveSink& out) {
    addPoint(r, column, y(first), clip, out);
    const double a = y(lo), b = y(hi);
    r.low = std::min(r.low, std::min(a, b));
    r.high = std::max(r.high, std::max(a, b));
    r.last = y(last);
    r.points += uint32_t(std::min<uint64_t>(n - 1, UINT32_MAX - r.points));
}

} // namespace kalto
