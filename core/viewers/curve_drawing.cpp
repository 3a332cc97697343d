/*
 * Turns file records into pixel primitives for the viewer charts: vertical spans and line segments
 * per curve, and filled stretches for the rain strip. xMapOf and yMapOf map times to columns and
 * values to rows, and drawSpan, drawSegment and clipSegment keep every primitive inside the plot.
 * drawCurves drops series that do not fit the record, reduces the rest with reducePass, on two
 * threads for long ranges, into per-curve buffers, then replays them in curve order; when the
 * buffers pass the primitive cap it draws each curve again straight to the sink. reducePass feeds
 * per-column reductions to the CurveRun helpers, using summary blocks where a block falls in one
 * column. StripPainter and drawRainStrip paint the rain flag from the last record backwards, each
 * column at most once.
 */
#include "viewers/curve_drawing.h"
#include "viewers/curve_run.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>

namespace kalto {

namespace {

// memcpy reads a float at any byte offset, since fields inside a record need not be aligned.
inline float loadFloat(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Below this many records one thread reduces faster than two start.
constexpr uint64_t kParallelRecords = 1u << 16;

// For a span a is the column and b, c the rows; for a segment a, b, c, d are x0, y0, x1, y1.
struct Primitive {
    double a, b, c, d;
    bool isSpan;
};

// Keeps one curve's primitives until every curve has been reduced.
class BufferSink final : public CurveSink {
public:
    // total_ is shared by every buffer of one part, so the abort test sees that part's primitive
    // count.
    explicit BufferSink(size_t& total) : total_(total) {}
    void beginCurve(int) override {}
    void span(int column, int row0, int row1) override {
        items.push_back({double(column), double(row0), double(row1), 0, true});
        ++total_;
    }
    void segment(double x0, double y0, double x1, double y1) override {
        items.push_back({x0, y0, x1, y1, false});
        ++total_;
    }
    void replay(CurveSink& sink) const {
        for (const Primitive& p : items) {
            if (p.isSpan) sink.span(int(p.a), int(p.b), int(p.c));
            else sink.segment(p.a, p.b, p.c, p.d);
        }
    }
    std::vector<Primitive> items;

private:
    size_t& total_;
};

// The last sub-sample's four bytes must end inside the record: offset 8, 10 points, stride 16 give
// 8 + 9 * 16 = 152, so the record needs at least 156 bytes. drawCurves tests count > 0 first, so
// count - 1 does not wrap.
bool seriesFits(const CurveSeries& s, const SubSampling& sampling, uint64_t recordLength) {
    const uint64_t lastOffset = s.offset + uint64_t(sampling.count - 1) * sampling.strideBytes;
    return lastOffset + sizeof(float) <= recordLength;
}

} // namespace

// The clip spans columns from the left margin up to the chart width and rows from 0 up to the plot
// height, right and bottom excluded.
PlotClip plotClipOf(const ChartGeometry& g) { return {g.leftMargin, 0, g.width, g.plotHeight()}; }

LinearMap xMapOf(const TimeScale& s) {
    // Columns are floor(x): the start lands in the first column, the end in the last.
    const double f = (s.geometry.plotWidth() - 1) / usableSpan(s.start, s.end);
    return {s.geometry.leftMargin - s.start * f, f};
}

LinearMap yMapOf(const ValueScale& s) {
    // Rows are floor(y): the bottom lands on the centre of the lowest row, the top on
    // the centre of row 0.
    const double f = (s.geometry.plotHeight() - 1) / usableSpan(s.bottom, s.top);
    // With plotHeight 300 and values 0 to 100, f = 299 / 100: value 0 maps to 299.5 (row 299) and
    // value 100 to 0.5 (row 0).
    return {s.geometry.plotHeight() - 0.5 + s.bottom * f, -f};
}

void drawSpan(int64_t column, double yA, double yB, const PlotClip& clip, CurveSink& sink) {
    // A column outside the clip draws nothing.
    if (column < clip.left || column >= clip.right) return;
    double r0 = std::floor(rowOf(std::min(yA, yB)));
    double r1 = std::floor(rowOf(std::max(yA, yB)));
    // The rows are ordered and then clamped to the clip; a span wholly above or below the plot is
    // dropped.
    r0 = std::max(r0, double(clip.top));
    r1 = std::min(r1, double(clip.bottom - 1));
    if (r0 > r1) return;
    sink.span(int(column), int(r0), int(r1));
}

void drawSegment(int64_t columnA, double yA, int64_t columnB, double yB, const PlotClip& clip, CurveSink& sink) {
    // Segment ends sit at column centres, so a segment joins the middles of two columns.
    double x0 = double(columnA) + 0.5, y0 = rowOf(yA), x1 = double(columnB) + 0.5, y1 = rowOf(yB);
    if (!clipSegment(x0, y0, x1, y1, clip.left, clip.top, clip.right, clip.bottom)) return;
    sink.segment(x0, y0, x1, y1);
}

bool clipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                 double bottom) {
    // Liang-Barsky.
    const double dx = x1 - x0, dy = y1 - y0;
    // The segment is x0 + t * dx for t in [0, 1]; each edge either raises the entry parameter t0
    // or lowers the exit parameter t1, and the segment is rejected once t0 passes t1.
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge is rejected only if it lies wholly outside that edge.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    // The original start is kept so that both clipped ends are computed from the unclipped
    // segment.
    const double ox = x0, oy = y0;
    if (t1 < 1) {
        x1 = ox + t1 * dx;
        y1 = oy + t1 * dy;
    }
    if (t0 > 0) {
        x0 = ox + t0 * dx;
        y0 = oy + t0 * dy;
    }
    return true;
}

namespace {

// The records [first, first + n) of one column for one series. Mapping values to rows is
// monotonic, so the run's extremes are the mapped extremes of the raw values and only
// four values per column need mapping; a column holding a non-finite value goes point
// by point, since that value interrupts the curve.
inline void addColumn(CurveRun& r, int64_t column, const uint8_t* value, uint64_t recordLength, uint64_t n,
                      const LinearMap& y, const PlotClip& clip, CurveSink& out) {
    // lo and hi start at +inf and -inf so the first value sets both; last ends as the column's
    // final value.
    float lo = std::numeric_limits<float>::infinity(), hi = -lo, last = 0;
    bool finite = true;
    const uint8_t* p = value;
    for (uint64_t k = 0; k < n; ++k, p += recordLength) {
        last = loadFloat(p);
        finite &= std::isfinite(last);
        lo = std::min(lo, last);
        hi = std::max(hi, last);
    }
    // A NaN or infinity anywhere in the column sends every record through addPoint, so the bad
    // value breaks the curve where it occurs.
    if (!finite) {
        for (uint64_t k = 0; k < n; ++k) addPoint(r, column, y(loadFloat(value + k * recordLength)), clip, out);
        return;
    }
    // The first record is added as a point; the other n - 1 only widen the run's low and high
    // rows, set its last row and add to its point count, emitting nothing here.
    addPoint(r, column, y(loadFloat(value)), clip, out);
    if (n == 1) return;
    // The y map may reverse order (its factor is negative for rows), so the mapped extremes are
    // ordered again.
    const double a = y(lo), b = y(hi);
    r.low = std::min(r.low, std::min(a, b));
    r.high = std::max(r.high, std::max(a, b));
    r.last = y(last);
    // The point count saturates at UINT32_MAX instead of wrapping.
    r.points += uint32_t(std::min<uint64_t>(n - 1, UINT32_MAX - r.points));
}

// One pass over the records, feeding `outs[j]` with the reduction of `series[j]`.
// Returns false when `abort` asked to stop (the buffers grew too large).
template <class Abort>
bool reducePass(const RecordSpan& records, RecordRange range, const LinearMap& x, const SubSampling& sampling,
                std::span<const CurveSeries> series, const PlotClip& clip, std::span<CurveSink*> outs,
                const BlockSummary* summary, Abort&& abort) {
    std::vector<CurveRun> runs(series.size());
    const uint64_t stop = std::min(range.stop, records.count());
    if (sampling.count == 1) {
        // One point per record: whole columns at a time, whole blocks where a summary has
        // them, the coarsest summary level whose block starts here and lies in one column.
        std::vector<int64_t> summarised(series.size(), -1);
        // Without a usable summary block is 0, levels stays empty, and every column is walked
        // record by record with no block limit.
        const uint64_t block = summary && !summary->empty() ? summary->blockRecords() : 0;
        std::vector<const BlockSummary*> levels; // coarsest first
        if (block) {
            // summarised[s] stays -1 for a series whose offset is not a summarised value; its
            // blocks then take the NaN path below.
            for (size_t s = 0; s < series.size(); ++s) summarised[s] = summary->valueAt(series[s].offset);
            for (const BlockSummary* l = summary; l; l = l->coarser()) levels.insert(levels.begin(), l);
        }
        const uint64_t recordLength = records.recordLength();
        uint64_t i = range.first;
        while (i < stop) {
            const BlockSummary* level = nullptr;
            uint64_t b = 0;
            int64_t blockColumn = 0;
            for (const BlockSummary* l : levels) {
                const uint64_t size = l->blockRecords();
                if (i % size != 0 || i + size > stop || i / size >= l->blocks()) continue;
                b = i / size;
                blockColumn = columnOf(x(l->earliest(b)));
                if (columnOf(x(l->latest(b))) != blockColumn) continue;
                level = l;
                break;
            }
            if (level) {
                const int64_t column = blockColumn;
                const uint64_t size = level->blockRecords();
                for (const BlockSummary* l : levels) l->prefetch((i + size) / l->blockRecords());
                for (size_t s = 0; s < series.size(); ++s) {
                    const int64_t v = summarised[s];
                    const float lo = v >= 0 ? level->lowest(b, uint32_t(v)) : NAN;
                    // A NaN lowest, from an unsummarised series or a block holding a non-finite
                    // value, walks the block's records instead of using its four values.
                    if (std::isnan(lo))
                        addColumn(runs[s], column, records.record(i) + series[s].offset, recordLength, size,
                                  series[s].y, clip, *outs[s]);
                    else
                        addBlock(runs[s], column, level->first(b, uint32_t(v)), lo, level->highest(b, uint32_t(v)),
                                 level->last(b, uint32_t(v)), size, series[s].y, clip, *outs[s]);
                }
                i += size;
                // abort is checked after each block, each column piece and, when sub-sampling,
                // each record.
                if (abort()) return false;
                continue;
            }
            // Up to the column's end, and no further than the next block boundary.
            const int64_t column = columnOf(x(records.time(i)));
            // Without a summary the piece may run to stop; with one it ends at the finest block
            // boundary so later blocks stay aligned.
            const uint64_t limit = block ? std::min(stop, (i / block + 1) * block) : stop;
            uint64_t j = i + 1;
            for (; j < limit; ++j)
                if (columnOf(x(records.time(j))) != column) break;
            const uint8_t* rec = records.record(i);
            for (size_t s = 0; s < series.size(); ++s)
                addColumn(runs[s], column, rec + series[s].offset, recordLength, j - i, series[s].y, clip, *outs[s]);
            if (abort()) return false;
            i = j;
        }
    } else {
        // Each record gives sampling.count points: point k lies at t + k * spacing and k *
        // strideBytes further into the record, so step 10 puts point 3 at t + 0.3 s.
        for (uint64_t i = range.first; i < stop; ++i) {
            const uint8_t* rec = records.record(i);
            const double t = records.time(i);
            for (uint32_t k = 0; k < sampling.count; ++k) {
                const int64_t column = columnOf(x(t + k * sampling.spacing));
                const uint64_t shift = k * sampling.strideBytes;
                for (size_t s = 0; s < series.size(); ++s)
                    addPoint(runs[s], column, series[s].y(loadFloat(rec + series[s].offset + shift)), clip, *outs[s]);
            }
            if (abort()) return false;
        }
    }
    // Each series' run still open at the end is closed here.
    for (size_t s = 0; s < series.size(); ++s) closeRun(runs[s], clip, *outs[s]);
    return true;
}

} // namespace

bool drawCurves(const RecordSpan& records, RecordRange range, const LinearMap& x, const SubSampling& sampling,
                std::span<const CurveSeries> allSeries, const PlotClip& clip, CurveSink& sink,
                const BlockSummary* summary, size_t primitiveCap) {
    std::vector<CurveSeries> series;
    // A zero count or a series that would read past the record is left out; the others are still
    // drawn, and the result reports false.
    for (const CurveSeries& s : allSeries)
        if (sampling.count > 0 && seriesFits(s, sampling, records.recordLength())) series.push_back(s);
    const bool allFit = series.size() == allSeries.size();
    // Nothing left to draw: true only when no series was asked for.
    if (series.empty()) return allFit;

    // A long range is reduced on two threads, each over half of the curves, into buffers
    // of their own; the buffers are replayed in curve order either way.
    const size_t parts =
        range.size() >= kParallelRecords && series.size() >= 2 && std::thread::hardware_concurrency() >= 2 ? 2 : 1;
    // perPart rounds up: 5 series in 2 parts give series 0 to 2 to part 0 and series 3 and 4 to
    // part 1.
    const size_t perPart = (series.size() + parts - 1) / parts;
    std::vector<size_t> totals(parts, 0);
    std::vector<BufferSink> buffers;
    buffers.reserve(series.size());
    // Buffer j counts its primitives into the total of the part that reduces it.
    for (size_t j = 0; j < series.size(); ++j) buffers.emplace_back(totals[j / perPart]);
    std::vector<CurveSink*> outs;
    for (BufferSink& b : buffers) outs.push_back(&b);
    auto reducePart = [&](size_t part) {
        const size_t from = part * perPart, count = std::min(perPart, series.size() - from);
        return reducePass(records, range, x, sampling, std::span(series).subspan(from, count), clip,
                          std::span(outs).subspan(from, count), summary,
                          [&] { return totals[part] > primitiveCap / parts; });
    };
    bool complete;
    if (parts == 2) {
        bool firstComplete = false;
        // firstComplete is written by the thread and read only after the join.
        std::thread first([&] { firstComplete = reducePart(0); });
        const bool secondComplete = reducePart(1);
        first.join();
        complete = firstComplete && secondComplete;
    } else {
        complete = reducePart(0);
    }
    // Buffers are replayed in series order, so the sink gets the same sequence with one thread or
    // two.
    if (complete) {
        for (size_t j = 0; j < series.size(); ++j) {
            sink.beginCurve(series[j].curve);
            buffers[j].replay(sink);
        }
        return allFit;
    }
    // After an abort the buffers are freed and each series is reduced in its own pass straight
    // into the sink, with no cap, trading extra passes for bounded memory.
    buffers.clear();
    for (const CurveSeries& s : series) {
        sink.beginCurve(s.curve);
        CurveSink* direct = &sink;
        reducePass(records, range, x, sampling, std::span(&s, 1), clip, std::span(&direct, 1), summary,
                   [] { return false; });
    }
    return allFit;
}

// colour_ is -1 for unpainted columns; nextFree_ has one extra entry, a sentinel at width_, so
// firstFree past the last column returns width_.
StripPainter::StripPainter(const PlotClip& clip)
    : clip_(clip), width_(clip.right > clip.left ? size_t(clip.right - clip.left) : 0), colour_(width_, -1),
      nextFree_(width_ + 1), unpainted_(width_) {
    for (size_t c = 0; c <= width_; ++c) nextFree_[c] = uint32_t(c);
}

// The first loop finds the first unpainted column at or after c; the second points every entry on
// the way straight at it, so later lookups are short.
uint32_t StripPainter::firstFree(uint32_t c) {
    uint32_t root = c;
    while (nextFree_[root] != root) root = nextFree_[root];
    while (nextFree_[c] != root) c = std::exchange(nextFree_[c], root);
    return root;
}

void StripPainter::paint(const ColumnStretch& s, bool raining) {
    // The stretch is clamped to the clip and made relative to its left edge.
    const int64_t from = std::max<int64_t>(s.from, clip_.left) - clip_.left;
    const int64_t to = std::min<int64_t>(s.to, clip_.right) - clip_.left;
    if (from >= to) return;
    const int8_t flag = raining ? 1 : 0;
    // Painted columns are skipped: with columns 3 to 5 painted, painting [2, 8) paints 2, jumps
    // from 3 to 6, then paints 6 and 7.
    for (uint32_t c = firstFree(uint32_t(from)); c < uint32_t(to); c = firstFree(c)) {
        colour_[c] = flag;
        // A painted column links to its right neighbour, so lookups skip it from then on.
        nextFree_[c] = c + 1;
        --unpainted_;
    }
}

void StripPainter::finish(StripSink& sink) const {
    // Equal neighbouring colours are filled as one stretch, raining when the colour is 1;
    // unpainted stretches are not filled.
    for (size_t c = 0; c < width_;) {
        size_t e = c + 1;
        while (e < width_ && colour_[e] == colour_[c]) ++e;
        if (colour_[c] >= 0) sink.fill(clip_.left + int(c), clip_.left + int(e), colour_[c] == 1);
        c = e;
    }
}

void drawRainStrip(const RecordSpan& records, RecordRange range, const LinearMap& x, uint64_t flagOffset,
                   const PlotClip& clip, StripSink& sink, const BlockSummary* summary) {
    // An empty clip or a flag beyond the record paints nothing.
    if (clip.right <= clip.left || flagOffset + sizeof(float) > records.recordLength()) return;
    StripPainter painter(clip);
    const uint64_t block = summary && !summary->empty() ? summary->blockRecords() : 0;
    // flagValue is -1 without a summary or when the flag is not summarised, which turns off the
    // block path.
    const int64_t flagValue = block ? summary->valueAt(flagOffset) : -1;
    const uint64_t stop = std::min(range.stop, records.count());
    int64_t next = 0;
    bool haveNext = false;
    // The walk runs from the last record of the range back to its first and stops once every
    // column is painted.
    for (uint64_t i = stop; i-- > range.first && !painter.full();) {
        // A block in one column: its last record paints from that column on, the others
        // only that column, which the last one has painted already.
        if (flagValue >= 0 && (i + 1) % block == 0 && i + 1 - block >= range.first &&
            (i + 1) / block - 1 < summary->blocks()) {
            const uint64_t b = (i + 1) / block - 1;
            const int64_t column = columnOf(x(summary->earliest(b)));
            if (columnOf(x(summary->latest(b))) == column) {
                painter.paint(stripStretch(column, haveNext ? &next : nullptr),
                              isRaining(summary->last(b, uint32_t(flagValue))));
                next = column;
                haveNext = true;
                // i drops to the block's first record and the loop's decrement then moves past it:
                // i = 127 with blocks of 64 becomes 64, then 63.
                i -= block - 1;
                continue;
            }
        }
        // A record outside a one-column block paints from its own column up to the column painted
        // before.
        const int64_t column = columnOf(x(records.time(i)));
        painter.paint(stripStretch(column, haveNext ? &next : nullptr), isRaining(records.value(i, flagOffset)));
        next = column;
        haveNext = true;
    }
    painter.finish(sink);
}

} // namespace kalto
