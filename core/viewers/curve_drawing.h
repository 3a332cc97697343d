#pragma once
// How a curve becomes pixels, and how a long record becomes few primitives without
// changing a single pixel.
//
// The drawing rule: every point sits in a pixel column (x rounded down) and is drawn at
// that column's centre. Two consecutive points in one column give a vertical span of
// whole pixels between their rows; two consecutive points in different columns give a
// line segment between the column centres. A non-finite value interrupts the curve.
// Spans are whole-pixel fills, so drawing the spans of a run of points in one column
// one after the other gives exactly the span from the run's lowest to its highest
// point. A run therefore reduces to its first, minimum, maximum and last value, and a
// chart of millions of records costs a few primitives per column and curve.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>
#include "viewers/block_summary.h"
#include "viewers/chart_geometry.h"
#include "viewers/record_span.h"
#include "viewers/time_index.h"

namespace kalto {

// Columns [left, right) and rows [top, bottom) that may be painted.
struct PlotClip {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
PlotClip plotClipOf(const ChartGeometry& g);

// Receives a chart's primitives, curve by curve. Spans are given clipped; segments are
// cut at the clip's borders.
class CurveSink {
public:
    virtual ~CurveSink() = default;
    virtual void beginCurve(int curve) = 0;
    // Fill column `column`, rows row0..row1 (inclusive, row0 <= row1).
    virtual void span(int column, int row0, int row1) = 0;
    virtual void segment(double x0, double y0, double x1, double y1) = 0;
};

// v -> offset + v * factor, the one form in which every point is mapped. The drawing
// maps put the first and last time on the centres of the plot's first and last column
// and the bottom and top value on the centres of its lowest and highest row, so that
// the extremes of a view stay visible and a constant value is one crisp row; the
// difference to the chart's pixel formula is below one pixel.
struct LinearMap {
    double offset = 0;
    double factor = 1;
    double operator()(double v) const { return offset + v * factor; }
};
LinearMap xMapOf(const TimeScale& scale);
LinearMap yMapOf(const ValueScale& scale);

// The pixel column of an x position; far-away points are pinned well outside any plot.
inline int64_t columnOf(double x) {
    constexpr double kFar = 1e9;
    if (!(x > -kFar)) return int64_t(-kFar);
    if (!(x < kFar)) return int64_t(kFar);
    // floor without a library call: the cast cuts toward zero.
    const int64_t t = int64_t(x);
    return t - (double(t) > x ? 1 : 0);
}
inline double rowOf(double y) {
    constexpr double kFar = 1e9;
    return y < -kFar ? -kFar : (y > kFar ? kFar : y);
}

// The two primitives of the rule, clipped and handed to the sink.
void drawSpan(int64_t column, double yA, double yB, const PlotClip& clip, CurveSink& sink);
void drawSegment(int64_t columnA, double yA, int64_t columnB, double yB, const PlotClip& clip, CurveSink& sink);

// Cuts a segment to the rectangle [left, right] x [top, bottom]; false when nothing is left.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                 double bottom);

// One curve of a chart: the float32 at `offset` in every record, mapped by `y`.
struct CurveSeries {
    int curve = 0;
    uint64_t offset = 0;
    LinearMap y;
};

// Records that carry several points per series (TRK sub-samples): `count` points per
// record, `strideBytes` apart in the record and `spacing` seconds apart in time.
struct SubSampling {
    uint32_t count = 1;
    uint64_t strideBytes = 0;
    double spacing = 0;
};

// Draws the records of `range` reduced per column, curve after curve, exactly as the
// rule draws every point. The reduced primitives of all curves are gathered in one
// pass; should a file with wildly unordered times produce more than `primitiveCap` of
// them, each curve is drawn in a pass of its own instead, with no buffer at all.
// With a block summary of the same records, blocks that fall into one column are taken
// from the summary. Series whose values would lie outside the record are skipped (false
// is returned).
inline constexpr size_t kDefaultPrimitiveCap = 1u << 19;
bool drawCurves(const RecordSpan& records, RecordRange range, const LinearMap& x, const SubSampling& sampling,
                std::span<const CurveSeries> series, const PlotClip& clip, CurveSink& sink,
                const BlockSummary* summary = nullptr, size_t primitiveCap = kDefaultPrimitiveCap);

// The rain strip: each record fills the columns from its own up to the next record's
// (at least its own column). Later records paint over earlier ones. `fill` receives
// runs of columns [column0, column1) with the flag of the record that painted them last.
class StripSink {
public:
    virtual ~StripSink() = default;
    virtual void fill(int column0, int column1, bool raining) = 0;
};
// The stretch of one record given its column and the next drawn record's column.
struct ColumnStretch {
    int64_t from = 0;
    int64_t to = 0; // exclusive
};
inline ColumnStretch stripStretch(int64_t column, const int64_t* nextColumn) {
    if (nextColumn && *nextColumn > column) return {column, *nextColumn};
    return {column, column + 1};
}
// Raining: a flag not below 0.5 (and anything that is not a number).
inline bool isRaining(float flag) { return !(flag < 0.5f); }
// The strip painted from the last record backwards: the first stretch to reach a column
// is the one that would have painted it last, and painted columns are skipped.
class StripPainter {
public:
    explicit StripPainter(const PlotClip& clip);
    void paint(const ColumnStretch& stretch, bool raining);
    // True once every column is painted: earlier records change nothing.
    bool full() const { return unpainted_ == 0; }
    // The painted columns, in runs of one colour.
    void finish(StripSink& sink) const;

private:
    uint32_t firstFree(uint32_t column);

    PlotClip clip_;
    size_t width_;
    std::vector<int8_t> colour_;    // -1 unpainted, 0 dry, 1 raining
    std::vector<uint32_t> nextFree_; // union-find over painted columns
    size_t unpainted_;
};
void drawRainStrip(const RecordSpan& records, RecordRange range, const LinearMap& x, uint64_t flagOffset,
                   const PlotClip& clip, StripSink& sink, const BlockSummary* summary = nullptr);

} // namespace kalto
