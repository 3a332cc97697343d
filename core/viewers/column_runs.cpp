/*
 * Cuts the records of a view into column runs and draws from them. A ColumnRunsBuilder walks a
 * stretch of records, taking whole summary blocks that fall in one column and summarising records
 * only where a column border cuts a block; ColumnRuns::add merges each piece into the previous run
 * when it continues it in the same column. ColumnRuns::of splits a long view into two halves built
 * on two threads and appends the second to the first. drawRunCurves and drawRunRainStrip read the
 * finished runs, and ColumnRunsCache keeps the two most recent results so unchanged views are not
 * cut again.
 */
#include "viewers/column_runs.h"

#include <algorithm>
#include <limits>
#include <thread>
#include "viewers/curve_run.h"

namespace kalto {

namespace {

// Below this many records one thread cuts a view faster than two start.
constexpr uint64_t kParallelRecords = 1u << 16;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Adds the piece `from` (lowest, highest, first, last of each value) to the run `into`
// that it continues.
void absorb(float* into, const float* from, uint32_t values) {
    // Each value keeps four floats: lowest, highest, first, last. The merged run keeps its own
    // first (slot 2) and takes the piece's last.
    for (uint32_t v = 0; v < values; ++v, into += 4, from += 4) {
        // A NaN lowest on either side makes the merged lowest and highest NaN, so a run that once
        // held a non-finite value stays drawn record by record.
        const bool finite = !std::isnan(into[0]) && !std::isnan(from[0]);
        into[0] = finite ? std::min(into[0], from[0]) : kNaN;
        into[1] = finite ? std::max(into[1], from[1]) : kNaN;
        into[3] = from[3];
    }
}

// Cuts one stretch of the view into runs.
class ColumnRunsBuilder {
public:
    ColumnRunsBuilder(const RecordSpan& records, const LinearMap& x, const BlockSummary& summary, size_t maxRuns)
        : runs(summary.values()), records_(records), x_(x), summary_(summary), maxRuns_(maxRuns),
          values_(summary.values()), piece_(4 * size_t(values_)) {
        // Each coarser level is inserted at the front, so levels_ ends coarsest first and the
        // given summary last.
        for (const BlockSummary* l = &summary; l; l = l->coarser()) levels_.insert(levels_.begin(), l);
    }

    // Records [from, stop); false when the runs exceed the limit.
    bool cut(uint64_t from, uint64_t stop) {
        const uint64_t block = summary_.blockRecords();
        uint64_t i = from;
        while (i < stop) {
            // The coarsest summary block that starts here and lies in one column.
            const BlockSummary* level = nullptr;
            uint64_t b = 0;
            int64_t column = 0;
            for (const BlockSummary* l : levels_) {
                const uint64_t size = l->blockRecords();
                // A level is usable only if its block starts exactly at i, ends before stop, and
                // is one the level holds.
                if (i % size != 0 || i + size > stop || i / size >= l->blocks()) continue;
                b = i / size;
                column = columnOf(x_(l->earliest(b)));
                // A block whose earliest and latest times land in different columns is tried again
                // at the next finer level.
                if (columnOf(x_(l->latest(b))) != column) continue;
                level = l;
                break;
            }
            if (level) {
                const uint64_t size = level->blockRecords();
                // Every level is told which of its blocks comes next, the one starting at i +
                // size.
                for (const BlockSummary* l : levels_) l->prefetch((i + size) / l->blockRecords());
                runs.add(column, i, i + size, level->entries(b));
                // The pass stops as soon as the runs exceed maxRuns; of() then reports no runs.
                if (runs.size() > maxRuns_) return false;
                i += size;
                continue;
            }
            // A block cut by a column border: record by record up to the column's end,
            // and no further than the block's end.
            column = columnOf(x_(records_.time(i)));
            // The piece ends at the finest block's end, so i stays block-aligned for the next
            // block test: with blocks of 64 and i = 130, the limit is min(stop, 192).
            const uint64_t limit = std::min(stop, (i / block + 1) * block);
            uint64_t j = i + 1;
            while (j < limit && columnOf(x_(records_.time(j))) == column) ++j;
            // The records [i, j) are summarised into piece_ in the same four-per-value layout that
            // the summary blocks use.
            BlockSummary::summarise(records_, i, j, values_, piece_.data());
            runs.add(column, i, j, piece_.data());
            if (runs.size() > maxRuns_) return false;
            i = j;
        }
        return true;
    }

    ColumnRuns runs;

private:
    const RecordSpan& records_;
    LinearMap x_;
    const BlockSummary& summary_;
    size_t maxRuns_;
    uint32_t values_;
    std::vector<const BlockSummary*> levels_; // coarsest first
    std::vector<float> piece_;
};

} // namespace

ColumnRuns::ColumnRuns(uint32_t values) : values_(values) {}

void ColumnRuns::add(int64_t column, uint64_t first, uint64_t stop, const float* entries) {
    // A piece merges only when it is in the same column and starts where the last run stops; times
    // that return to an earlier column start a new run.
    if (!runs_.empty() && runs_.back().column == column && runs_.back().stop == first) {
        absorb(&entries_[entries_.size() - 4 * size_t(values_)], entries, values_);
        runs_.back().stop = stop;
        return;
    }
    runs_.push_back({column, first, stop});
    entries_.insert(entries_.end(), entries, entries + 4 * size_t(values_));
}

void ColumnRuns::append(const ColumnRuns& next) {
    for (size_t k = 0; k < next.size(); ++k) {
        const Run& r = next.run(k);
        add(r.column, r.first, r.stop, next.entry(k, 0));
    }
}

std::optional<ColumnRuns> ColumnRuns::of(const RecordSpan& records, RecordRange range, const LinearMap& x,
                                         const BlockSummary& summary, size_t maxRuns) {
    if (summary.empty()) return std::nullopt;
    // Clamping to the record count and then from to stop turns a range past the end into an empty
    // pass with zero runs.
    const uint64_t stop = std::min(range.stop, records.count());
    const uint64_t from = std::min(range.first, stop);
    ColumnRunsBuilder first(records, x, summary, maxRuns);
    // Two halves, split where the coarsest blocks that fit into a half begin.
    uint64_t split = stop;
    // Two threads only for at least 65536 records and at least two hardware threads.
    if (stop - from >= kParallelRecords && std::thread::hardware_concurrency() >= 2) {
        uint64_t align = summary.blockRecords();
        while (align * BlockSummary::kFanOut * 2 <= stop - from) align *= BlockSummary::kFanOut;
        split = (from + (stop - from) / 2) / align * align;
        // A split rounded down to from or below leaves the whole range to one thread.
        if (split <= from) split = stop;
    }
    if (split == stop) {
        if (!first.cut(from, stop)) return std::nullopt;
        return std::move(first.runs);
    }
    ColumnRunsBuilder second(records, x, summary, maxRuns);
    bool secondCut = false;
    // secondCut is written by the helper and read only after the join.
    std::thread helper([&] { secondCut = second.cut(split, stop); });
    const bool firstCut = first.cut(from, split);
    helper.join();
    if (!firstCut || !secondCut) return std::nullopt;
    // Appending may merge the runs at the seam, and the joined count can exceed maxRuns although
    // neither half did, hence the second check.
    first.runs.append(second.runs);
    if (first.runs.size() > maxRuns) return std::nullopt;
    return std::move(first.runs);
}

bool drawRunCurves(const RecordSpan& records, const ColumnRuns& runs, std::span<const CurveSeries> series,
                   const PlotClip& clip, CurveSink& sink) {
    std::vector<uint32_t> values;
    for (const CurveSeries& s : series) {
        // A series whose offset is not a summarised value fails here, before any curve is begun.
        const int64_t v = BlockSummary::valueIndexAt(s.offset, runs.values());
        if (v < 0) return false;
        values.push_back(uint32_t(v));
    }
    for (size_t j = 0; j < series.size(); ++j) {
        const CurveSeries& s = series[j];
        sink.beginCurve(s.curve);
        CurveRun r;
        for (size_t k = 0; k < runs.size(); ++k) {
            const ColumnRuns::Run& run = runs.run(k);
            const float* e = runs.entry(k, values[j]);
            // A NaN lowest marks a run with a non-finite value: its records are drawn one by one;
            // otherwise the run is one block with first, lowest, highest, last and its record
            // count.
            if (std::isnan(e[0])) {
                for (uint64_t i = run.first; i < run.stop; ++i)
                    addPoint(r, run.column, s.y(records.value(i, s.offset)), clip, sink);
            } else {
                addBlock(r, run.column, e[2], e[0], e[1], e[3], run.stop - run.first, s.y, clip, sink);
            }
        }
        closeRun(r, clip, sink);
    }
    return true;
}

void drawRunRainStrip(const ColumnRuns& runs, uint32_t flagValue, const PlotClip& clip, StripSink& sink) {
    // A flag that is not a summarised value paints nothing, not even the unpainted fill.
    if (flagValue >= runs.values()) return;
    // The last record of a run paints from its column on; the others paint only that
    // column, which the last one has painted already.
    StripPainter painter(clip);
    int64_t next = 0;
    bool haveNext = false;
    // Runs are walked from the last one back, so a column keeps the colour of the latest run that
    // reaches it; the walk stops once every column is painted.
    for (size_t k = runs.size(); k-- > 0 && !painter.full();) {
        const int64_t column = runs.run(k).column;
        painter.paint(stripStretch(column, haveNext ? &next : nullptr), isRaining(runs.entry(k, flagValue)[3]));
        next = column;
        haveNext = true;
    }
    painter.finish(sink);
}

const ColumnRuns* ColumnRunsCache::runsFor(const RecordSpan& records, RecordRange range, const LinearMap& x,
                                           const BlockSummary& summary) {
    // The key is the record range and the exact offset and factor of the time map; any change of
    // width or view makes a new entry.
    const auto same = [&](const Entry& e) {
        return e.range == range && e.x.offset == x.offset && e.x.factor == x.factor;
    };
    auto hit = std::find_if(entries_.begin(), entries_.end(), same);
    if (hit != entries_.end()) {
        // A hit moves to the back, marking it most recently used.
        std::rotate(hit, hit + 1, entries_.end());
    } else {
        // With both slots taken, the front entry, the least recently used, is dropped.
        if (entries_.size() == kEntries) entries_.erase(entries_.begin());
        // A Run holds three 8-byte fields and each value four floats: with 10 values a run costs
        // 24 + 160 = 184 bytes, allowing 8388608 / 184 = 45590 runs.
        const size_t perRun = sizeof(ColumnRuns::Run) + 16 * size_t(summary.values());
        // A failed cut is cached as nullopt too, so an unchanged view is not cut again just to
        // fail.
        entries_.push_back({range, x, ColumnRuns::of(records, range, x, summary, kColumnRunsBudgetBytes / perRun)});
    }
    const Entry& e = entries_.back();
    // The pointer is into entries_, which the next call may erase or grow.
    return e.runs ? &*e.runs : nullptr;
}

} // namespace kalto
