#include "viewers/curve_drawing.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kalto {

namespace {

// The reduction of one curve: the points of the current column run.
struct Run {
    bool open = false;
    int64_t column = 0;
    double low = 0;
    double high = 0;
    double last = 0;
    uint32_t points = 0;
};

inline void closeRun(Run& r, const PlotClip& clip, CurveSink& out) {
    if (r.open && r.points >= 2) drawSpan(r.column, r.low, r.high, clip, out);
}

inline void addPoint(Run& r, int64_t column, double y, const PlotClip& clip, CurveSink& out) {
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

struct Primitive {
    double a, b, c, d;
    bool isSpan;
};

// Keeps one curve's primitives until every curve has been reduced.
class BufferSink final : public CurveSink {
public:
    BufferSink(size_t& total) : total_(total) {}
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

bool seriesFits(const CurveSeries& s, const SubSampling& sampling, uint64_t recordLength) {
    const uint64_t lastOffset = s.offset + uint64_t(sampling.count - 1) * sampling.strideBytes;
    return lastOffset + sizeof(float) <= recordLength;
}

inline float loadFloat(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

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
    return {s.geometry.plotHeight() - 0.5 + s.bottom * f, -f};
}

void drawSpan(int64_t column, double yA, double yB, const PlotClip& clip, CurveSink& sink) {
    if (column < clip.left || column >= clip.right) return;
    double r0 = std::floor(rowOf(std::min(yA, yB)));
    double r1 = std::floor(rowOf(std::max(yA, yB)));
    r0 = std::max(r0, double(clip.top));
    r1 = std::min(r1, double(clip.bottom - 1));
    if (r0 > r1) return;
    sink.span(int(column), int(r0), int(r1));
}

void drawSegment(int64_t columnA, double yA, int64_t columnB, double yB, const PlotClip& clip, CurveSink& sink) {
    double x0 = double(columnA) + 0.5, y0 = rowOf(yA), x1 = double(columnB) + 0.5, y1 = rowOf(yB);
    if (!clipSegment(x0, y0, x1, y1, clip.left, clip.top, clip.right, clip.bottom)) return;
    sink.segment(x0, y0, x1, y1);
}

bool clipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                 double bottom) {
    // Liang-Barsky.
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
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

// One pass over the records, feeding `outs[j]` with the reduction of `series[j]`.
// Returns false when `abort` asked to stop (the buffers grew too large).
template <class Abort>
bool reducePass(const RecordSpan& records, RecordRange range, const LinearMap& x, const SubSampling& sampling,
                std::span<const CurveSeries> series, const PlotClip& clip, std::span<CurveSink*> outs,
                Abort&& abort) {
    std::vector<Run> runs(series.size());
    const uint64_t stop = std::min(range.stop, records.count());
    for (uint64_t i = range.first; i < stop; ++i) {
        const uint8_t* rec = records.record(i);
        const double t = records.time(i);
        for (uint32_t k = 0; k < sampling.count; ++k) {
            const int64_t column = columnOf(x(t + k * sampling.spacing));
            const uint64_t shift = k * sampling.strideBytes;
            for (size_t j = 0; j < series.size(); ++j)
                addPoint(runs[j], column, series[j].y(loadFloat(rec + series[j].offset + shift)), clip, *outs[j]);
        }
        if (abort()) return false;
    }
    for (size_t j = 0; j < series.size(); ++j) closeRun(runs[j], clip, *outs[j]);
    return true;
}

} // namespace

bool drawCurves(const RecordSpan& records, RecordRange range, const LinearMap& x, const SubSampling& sampling,
                std::span<const CurveSeries> allSeries, const PlotClip& clip, CurveSink& sink, size_t primitiveCap) {
    std::vector<CurveSeries> series;
    for (const CurveSeries& s : allSeries)
        if (sampling.count > 0 && seriesFits(s, sampling, records.recordLength())) series.push_back(s);
    const bool allFit = series.size() == allSeries.size();
    if (series.empty()) return allFit;

    size_t total = 0;
    std::vector<BufferSink> buffers(series.size(), BufferSink(total));
    std::vector<CurveSink*> outs;
    for (BufferSink& b : buffers) outs.push_back(&b);
    const bool complete =
        reducePass(records, range, x, sampling, series, clip, outs, [&] { return total > primitiveCap; });
    if (complete) {
        for (size_t j = 0; j < series.size(); ++j) {
            sink.beginCurve(series[j].curve);
            buffers[j].replay(sink);
        }
        return allFit;
    }
    buffers.clear();
    for (const CurveSeries& s : series) {
        sink.beginCurve(s.curve);
        CurveSink* direct = &sink;
        reducePass(records, range, x, sampling, std::span(&s, 1), clip, std::span(&direct, 1), [] { return false; });
    }
    return allFit;
}

void drawRainStrip(const RecordSpan& records, RecordRange range, const LinearMap& x, uint64_t flagOffset,
                   const PlotClip& clip, StripSink& sink) {
    if (clip.right <= clip.left || flagOffset + sizeof(float) > records.recordLength()) return;
    const size_t width = size_t(clip.right - clip.left);
    // Painted from the last record backwards: the first stretch to reach a column is the
    // one that would have painted it last. `nextFree` skips painted columns.
    std::vector<int8_t> colour(width, -1);
    std::vector<uint32_t> nextFree(width + 1);
    for (size_t c = 0; c <= width; ++c) nextFree[c] = uint32_t(c);
    auto find = [&](uint32_t c) {
        uint32_t root = c;
        while (nextFree[root] != root) root = nextFree[root];
        while (nextFree[c] != root) c = std::exchange(nextFree[c], root);
        return root;
    };
    size_t unpainted = width;
    const uint64_t stop = std::min(range.stop, records.count());
    int64_t next = 0;
    bool haveNext = false;
    for (uint64_t i = stop; i-- > range.first && unpainted > 0;) {
        const int64_t column = columnOf(x(records.time(i)));
        const ColumnStretch s = stripStretch(column, haveNext ? &next : nullptr);
        next = column;
        haveNext = true;
        const int64_t from = std::max<int64_t>(s.from, clip.left) - clip.left;
        const int64_t to = std::min<int64_t>(s.to, clip.right) - clip.left;
        if (from >= to) continue;
        const int8_t flag = isRaining(records.value(i, flagOffset)) ? 1 : 0;
        for (uint32_t c = find(uint32_t(from)); c < uint32_t(to); c = find(c)) {
            colour[c] = flag;
            nextFree[c] = c + 1;
            --unpainted;
        }
    }
    for (size_t c = 0; c < width;) {
        size_t e = c + 1;
        while (e < width && colour[e] == colour[c]) ++e;
        if (colour[c] >= 0) sink.fill(clip.left + int(c), clip.left + int(e), colour[c] == 1);
        c = e;
    }
}

} // namespace kalto
