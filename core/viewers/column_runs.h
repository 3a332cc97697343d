#pragma once
// The records of a view cut into column runs: maximal stretches of consecutive records
// whose times fall into one pixel column. Per run and per float32 of the record it keeps
// the lowest, highest, first and last value, which is all the drawing rule needs of a
// run (see curve_drawing.h). The runs depend on the records in view and on the time
// mapping only, so every chart of a view and every curve of a chart draws from one pass
// over the file; a redraw of an unchanged view (an expose, a second chart of the same
// width) makes no pass at all.
//
// The pass takes whole summary blocks where a block lies in one column and walks
// records only where a column border cuts a block; a long view is cut into two halves
// reduced on two threads and joined at the seam.
#include <cstdint>
#include <optional>
#include <vector>
#include "viewers/block_summary.h"
#include "viewers/curve_drawing.h"
#include "viewers/record_span.h"
#include "viewers/time_index.h"

namespace kalto {

class ColumnRuns {
public:
    struct Run {
        int64_t column = 0;
        uint64_t first = 0; // records [first, stop)
        uint64_t stop = 0;
    };

    explicit ColumnRuns(uint32_t values = 0);

    // nullopt when the summary is empty or the view holds more than `maxRuns` runs (a
    // file whose times jump back and forth); such views are drawn straight from records.
    static std::optional<ColumnRuns> of(const RecordSpan& records, RecordRange range, const LinearMap& x,
                                        const BlockSummary& summary, size_t maxRuns);

    size_t size() const { return runs_.size(); }
    uint32_t values() const { return values_; }
    const Run& run(size_t k) const { return runs_[k]; }
    // Lowest, highest, first, last of value v in run k, as a summary block keeps them;
    // lowest and highest are NaN when the run holds a value that is not finite (that
    // value is then drawn record by record).
    const float* entry(size_t k, uint32_t v) const { return &entries_[4 * (k * values_ + v)]; }

    // A piece of records [first, stop) in one column, with its four of every value,
    // following the pieces before: it continues the last run when that run is in the
    // same column, else it starts a run.
    void add(int64_t column, uint64_t first, uint64_t stop, const float* entries);
    // The runs of the records that follow, joined at the seam.
    void append(const ColumnRuns& next);

private:
    uint32_t values_ = 0;
    std::vector<Run> runs_;
    std::vector<float> entries_;
};

// The drawing rule over the runs: the same primitives, in the same order, as drawCurves
// over the records of the runs. False (and nothing drawn) when a series is not one of
// the summarised values.
bool drawRunCurves(const RecordSpan& records, const ColumnRuns& runs, std::span<const CurveSeries> series,
                   const PlotClip& clip, CurveSink& sink);
// The rain strip over the runs, as drawRainStrip over their records.
void drawRunRainStrip(const ColumnRuns& runs, uint32_t flagValue, const PlotClip& clip, StripSink& sink);

// The runs of the views last drawn, kept while the view and the time mapping stay. Two
// are kept, so that charts of one window whose plots differ in width do not take turns
// cutting the view anew.
class ColumnRunsCache {
public:
    // The runs of `range` under `x`, from the cache or a fresh pass; nullptr when the
    // view has no runs (see ColumnRuns::of). Valid until the next call.
    const ColumnRuns* runsFor(const RecordSpan& records, RecordRange range, const LinearMap& x,
                              const BlockSummary& summary);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        RecordRange range;
        LinearMap x;
        std::optional<ColumnRuns> runs;
    };
    static constexpr size_t kEntries = 2;
    std::vector<Entry> entries_; // the most recently used last
};

// The most runs a view may take beside the mapping, in bytes.
inline constexpr size_t kColumnRunsBudgetBytes = 8u << 20;

} // namespace kalto
