/*
 * Checks that the reduced ways of drawing curves give the same picture as drawing every point.
 * RecordingSink turns spans into a per-curve pixel mask and keeps segments in order, and
 * drawEveryPoint is the reference that joins each pair of consecutive finite points. Fixtures
 * build records of an int32 time followed by floats, with unsorted times and NaN gaps. The tests
 * compare drawCurves with and without a BlockSummary, ColumnRuns cut from summaries, and reuse
 * through ColumnRunsCache. They also check BlockSummary contents, span and segment clipping, and
 * rain-strip colouring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <algorithm>
#include <bit>
#include "common/byte_writer.h"
#include "viewers/column_runs.h"
#include "viewers/curve_drawing.h"

namespace kalto {
namespace {

// What reaches the screen, per curve: the pixels of the spans (order among spans of
// one colour does not matter, they are whole-pixel fills) and the segments in order.
constexpr size_t kWidth = 700, kHeight = 400;

// Two pictures are equal only when each curve has the same pixel set and the same segments in the
// same order.
struct Picture {
    struct Curve {
        // Column-major means index column * kHeight + row, the same layout span() writes.
        std::vector<uint8_t> spanPixels = std::vector<uint8_t>(kWidth * kHeight, 0); // column-major
        std::vector<std::array<double, 4>> segments;
        bool operator==(const Curve&) const = default;
    };
    std::map<int, Curve> curves;
    bool operator==(const Picture&) const = default;
};

class RecordingSink final : public CurveSink {
public:
    Picture picture;
    std::vector<int> curveOrder;
    // Counts every span and segment call, so the drawing work can be compared, not just the
    // result.
    size_t primitives = 0;
    void beginCurve(int curve) override {
        current_ = curve;
        curveOrder.push_back(curve);
    }
    void span(int column, int row0, int row1) override {
        // ASSERT in a void method only returns from span on failure; it does not stop the test.
        ASSERT_LE(row0, row1);
        ++primitives;
        auto& px = picture.curves[current_].spanPixels;
        // row1 is included, so a span covers rows row0 to row1 inclusive.
        for (int r = row0; r <= row1; ++r) px[size_t(column) * kHeight + size_t(r)] = 1;
    }
    void segment(double x0, double y0, double x1, double y1) override {
        ++primitives;
        picture.curves[current_].segments.push_back({x0, y0, x1, y1});
    }

private:
    // Stays -1 until beginCurve, so spans before any curve would land under key -1.
    int current_ = -1;
};

// Every point drawn: the rule applied to each pair of consecutive points.
void drawEveryPoint(const RecordSpan& records, RecordRange range, const LinearMap& x, const SubSampling& s,
                    std::span<const CurveSeries> series, const PlotClip& clip, CurveSink& sink) {
    // Each point takes its column from the time plus k * spacing and its value from offset + k *
    // strideBytes. A point in the same column as the one before adds a vertical span; in another
    // column it adds a segment.
    for (const CurveSeries& c : series) {
        sink.beginCurve(c.curve);
        bool have = false;
        int64_t lastColumn = 0;
        double lastY = 0;
        for (uint64_t i = range.first; i < range.stop; ++i)
            for (uint32_t k = 0; k < s.count; ++k) {
                const int64_t column = columnOf(x(records.time(i) + k * s.spacing));
                const double y = c.y(records.value(i, c.offset + k * s.strideBytes));
                // A non-finite value breaks the line: the next finite point is not joined to
                // anything before the gap.
                if (!std::isfinite(y)) {
                    have = false;
                    continue;
                }
                if (have) {
                    if (column == lastColumn) drawSpan(column, lastY, y, clip, sink);
                    else drawSegment(lastColumn, lastY, column, y, clip, sink);
                }
                have = true;
                lastColumn = column;
                lastY = y;
            }
    }
}

struct Fixture {
    std::vector<uint8_t> bytes;
    // records is built over bytes by RecordSpan::over, so the two are kept together.
    RecordSpan records;
};

// Records: time, then `values` floats.
Fixture makeRecords(const std::vector<int32_t>& times, uint32_t values, std::mt19937& rng, bool withGaps) {
    // Values are about 150, with a sine wave of amplitude 40 and noise of deviation 30. With gaps,
    // about one value in 201 is NaN.
    std::normal_distribution<float> noise(0, 30);
    std::uniform_int_distribution<int> gap(0, 200);
    ByteWriter w;
    for (size_t i = 0; i < times.size(); ++i) {
        w.i32(times[i]);
        for (uint32_t v = 0; v < values; ++v)
            w.f32(withGaps && gap(rng) == 0 ? NAN : 150.0f + 40.0f * std::sin(float(i) * 0.01f + v) + noise(rng));
    }
    Fixture f;
    f.bytes = w.take();
    // Stride 4 + 4 * values: the time, then each float in turn.
    f.records = *RecordSpan::over(f.bytes, 0, 4 + 4 * values, times.size());
    return f;
}

std::vector<int32_t> unsortedTimes(std::mt19937& rng, size_t count) {
    std::vector<int32_t> t(count);
    for (size_t i = 0; i < count; ++i) t[i] = int32_t(i);
    // A stretch joined out of order, and a few records that step back.
    for (size_t i = count / 2; i < count / 2 + count / 10; ++i) t[i] = int32_t(i - count / 3);
    std::uniform_int_distribution<size_t> at(0, count - 1);
    for (int j = 0; j < 20; ++j) t[at(rng)] -= 50;
    return t;
}

const ChartGeometry kChart{600, 330, 50, 30};

// The views cover all the data, a narrow slice, a middle stretch, a view wider than the data and a
// zero-length view at 100.
TEST(CurveDrawing, ReducedPictureEqualsEveryPointOnUnsortedTimes) {
    std::mt19937 rng(3);
    const auto times = unsortedTimes(rng, 20000);
    const Fixture f = makeRecords(times, 4, rng, true);
    const struct {
        double start, end;
    } views[] = {{0, 19999}, {5000, 5200}, {9000, 12000}, {-500, 40000}, {100, 100}};
    for (const auto& v : views) {
        const RecordRange range = walkViewRange(f.records, v.start, v.end);
        const LinearMap x = xMapOf(TimeScale{v.start, v.end, kChart});
        const LinearMap y = yMapOf(ValueScale{100, 200, kChart});
        // Offsets 4, 8, 12 and 16 are the four floats after the time, drawn as curves 0 to 3.
        const CurveSeries series[] = {{0, 4, y}, {1, 8, y}, {2, 12, y}, {3, 16, y}};
        RecordingSink reduced, full;
        drawCurves(f.records, range, x, SubSampling{}, series, plotClipOf(kChart), reduced);
        drawEveryPoint(f.records, range, x, SubSampling{}, series, plotClipOf(kChart), full);
        EXPECT_EQ(reduced.picture, full.picture) << v.start << ".." << v.end;
        EXPECT_EQ(reduced.curveOrder, (std::vector<int>{0, 1, 2, 3}));
        // Above 10000 records the reduced drawing must need fewer than a tenth of the primitives.
        if (range.size() > 10000) {
            EXPECT_LT(reduced.primitives * 10, full.primitives);
        }
        // Summaries in blocks of 4, 16 and 64 records must all leave the picture unchanged.
        for (uint64_t block : {4u, 16u, 64u}) {
            const BlockSummary summary(f.records, 4, block);
            RecordingSink summarised;
            drawCurves(f.records, range, x, SubSampling{}, series, plotClipOf(kChart), summarised, &summary);
            EXPECT_EQ(summarised.picture, full.picture) << v.start << ".." << v.end << " in blocks of " << block;
        }
    }
}

// A file long enough to be summarised on several threads, with coarser summary levels,
// and reduced on two threads: still the picture of every point.
TEST(CurveDrawing, LongFileSummarisedAndReducedInParallelGivesThePictureOfEveryPoint) {
    std::mt19937 rng(17);
    const auto times = unsortedTimes(rng, 480000);
    const Fixture f = makeRecords(times, 4, rng, true);
    const BlockSummary summary(f.records, 4, 64);
    // 480000 records are enough for the summary to build a coarser level.
    ASSERT_NE(summary.coarser(), nullptr);
    const struct {
        double start, end;
    } views[] = {{0, 479999}, {100000, 300000}, {-500, 600000}};
    for (const auto& v : views) {
        const RecordRange range = walkViewRange(f.records, v.start, v.end);
        const LinearMap x = xMapOf(TimeScale{v.start, v.end, kChart});
        const LinearMap y = yMapOf(ValueScale{100, 200, kChart});
        const CurveSeries series[] = {{0, 4, y}, {1, 8, y}, {2, 12, y}, {3, 16, y}};
        RecordingSink summarised, full;
        drawCurves(f.records, range, x, SubSampling{}, series, plotClipOf(kChart), summarised, &summary);
        drawEveryPoint(f.records, range, x, SubSampling{}, series, plotClipOf(kChart), full);
        EXPECT_EQ(summarised.picture, full.picture) << v.start << ".." << v.end;
        EXPECT_EQ(summarised.curveOrder, (std::vector<int>{0, 1, 2, 3}));
    }
}

// Column runs cut from the summaries (on two threads for the long file) draw the
// picture of every point, whatever the block size and the view.
TEST(ColumnRuns, DrawThePictureOfEveryPoint) {
    const struct {
        size_t count;
        double start, end;
    } cases[] = {{20000, 0, 19999},      {20000, 5000, 5200},      {20000, 9000, 12000},
                 {20000, -500, 40000},   {20000, 100, 100},        {480000, -500, 600000},
                 {480000, 100000, 300000}, {480000, 200000, 200600}};
    for (const auto& c : cases) {
        std::mt19937 rng(uint32_t(c.count));
        const auto times = unsortedTimes(rng, c.count);
        const Fixture f = makeRecords(times, 4, rng, true);
        const RecordRange range = walkViewRange(f.records, c.start, c.end);
        const LinearMap x = xMapOf(TimeScale{c.start, c.end, kChart});
        const LinearMap y = yMapOf(ValueScale{100, 200, kChart});
        const CurveSeries series[] = {{0, 4, y}, {1, 8, y}, {2, 12, y}, {3, 16, y}};
        RecordingSink full;
        drawEveryPoint(f.records, range, x, SubSampling{}, series, plotClipOf(kChart), full);
        for (uint64_t block : {4u, 64u}) {
            const BlockSummary summary(f.records, 4, block);
            // SIZE_MAX puts no limit on the number of runs.
            const auto runs = ColumnRuns::of(f.records, range, x, summary, SIZE_MAX);
            ASSERT_TRUE(runs);
            RecordingSink drawn;
            ASSERT_TRUE(drawRunCurves(f.records, *runs, series, plotClipOf(kChart), drawn));
            EXPECT_EQ(drawn.picture, full.picture) << c.count << ": " << c.start << ".." << c.end << " in blocks of "
                                                   << block;
            EXPECT_EQ(drawn.curveOrder, (std::vector<int>{0, 1, 2, 3}));
            // Runs are maximal: neighbours differ in column or are not adjacent records.
            for (size_t k = 1; k < runs->size(); ++k)
                EXPECT_NE(runs->run(k).column, runs->run(k - 1).column);
            // Together the runs cover the whole range: the first starts at range.first and the
            // last stops at range.stop.
            if (runs->size() > 0) {
                EXPECT_EQ(runs->run(0).first, range.first);
                EXPECT_EQ(runs->run(runs->size() - 1).stop, range.stop);
            }
        }
    }
}

TEST(ColumnRuns, TooManyRunsOrValuesOutsideTheSummaryAreLeftToTheRecords) {
    std::mt19937 rng(11);
    std::vector<int32_t> zigzag(5000);
    // Odd indices take 4000 - i % 4000 and even ones i, so neighbouring records jump across the
    // chart (1, 3999, 2, 3997, ...) and give more than 1000 runs.
    for (size_t i = 0; i < zigzag.size(); ++i) zigzag[i] = int32_t(i % 2 ? 4000 - i % 4000 : i);
    const Fixture f = makeRecords(zigzag, 3, rng, false);
    const BlockSummary summary(f.records, 3, 64);
    const LinearMap x = xMapOf(TimeScale{0, 5000, kChart});
    const RecordRange range{0, zigzag.size()};
    EXPECT_FALSE(ColumnRuns::of(f.records, range, x, summary, 1000));
    // An empty summary cannot give runs either.
    EXPECT_FALSE(ColumnRuns::of(f.records, range, x, BlockSummary(), SIZE_MAX));
    const auto runs = ColumnRuns::of(f.records, range, x, summary, SIZE_MAX);
    ASSERT_TRUE(runs);
    const LinearMap y = yMapOf(ValueScale{100, 200, kChart});
    // Offsets 0, 6 and 16 hit none of the three summarised floats at 4, 8 and 12. The whole
    // drawing is refused, with no beginCurve even for the valid first series.
    for (uint64_t offset : {0u, 6u, 16u}) {
        const CurveSeries series[] = {{0, 4, y}, {1, offset, y}};
        RecordingSink sink;
        EXPECT_FALSE(drawRunCurves(f.records, *runs, series, plotClipOf(kChart), sink)) << offset;
        EXPECT_EQ(sink.primitives, 0u);
        EXPECT_TRUE(sink.curveOrder.empty());
    }
}

TEST(ColumnRuns, CacheCutsAgainOnlyForAnotherViewOrMapping) {
    std::mt19937 rng(23);
    std::vector<int32_t> times(3000);
    for (size_t i = 0; i < times.size(); ++i) times[i] = int32_t(i);
    const Fixture f = makeRecords(times, 2, rng, false);
    const BlockSummary summary(f.records, 2, 64);
    const LinearMap x = xMapOf(TimeScale{0, 2999, kChart});
    // A width of 599 instead of 600 gives one run fewer over these 3000 records.
    const LinearMap narrower = xMapOf(TimeScale{0, 2999, ChartGeometry{599, 330, 50, 30}});
    ColumnRunsCache cache;
    const ColumnRuns* a = cache.runsFor(f.records, {0, 3000}, x, summary);
    ASSERT_NE(a, nullptr);
    const size_t columns = a->size();
    // The same records, range, mapping and summary give back the same object without cutting
    // again.
    EXPECT_EQ(cache.runsFor(f.records, {0, 3000}, x, summary), a);
    EXPECT_EQ(a->size(), columns);
    const ColumnRuns* b = cache.runsFor(f.records, {0, 3000}, narrower, summary);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size(), columns - 1);
    // Both mappings stay, so charts of different widths take their runs in turn: with no
    // summary given, only a kept cut can answer.
    const BlockSummary none;
    // With an empty summary runsFor can only return cuts it already holds.
    ASSERT_NE(cache.runsFor(f.records, {0, 3000}, x, none), nullptr);
    EXPECT_EQ(cache.runsFor(f.records, {0, 3000}, x, none)->size(), columns);
    ASSERT_NE(cache.runsFor(f.records, {0, 3000}, narrower, none), nullptr);
    EXPECT_EQ(cache.runsFor(f.records, {0, 3000}, narrower, none)->size(), columns - 1);
    // A third view pushes out the one used longest ago.
    const ColumnRuns* c = cache.runsFor(f.records, {0, 1500}, narrower, summary);
    ASSERT_NE(c, nullptr);
    // The cut ends exactly at the range stop, 1500.
    EXPECT_EQ(c->run(c->size() - 1).stop, 1500u);
    EXPECT_NE(cache.runsFor(f.records, {0, 3000}, narrower, none), nullptr);
    EXPECT_EQ(cache.runsFor(f.records, {0, 3000}, x, none), nullptr);
    cache.clear();
    // After clear nothing is kept, so with no summary there is nothing to return.
    EXPECT_EQ(cache.runsFor(f.records, {0, 3000}, x, BlockSummary()), nullptr);
}

TEST(CurveDrawing, SubSamplesAreDrawnAtTheirOwnTimes) {
    // TRK-like records: two series of 100 interleaved sub-samples, every 10th drawn.
    std::mt19937 rng(5);
    std::vector<int32_t> times(300);
    for (int i = 0; i < 300; ++i) times[size_t(i)] = 1000 + i;
    // The swap moves the record with time 1200, outside the view, to index 40 among in-view
    // records.
    std::swap(times[40], times[200]);
    const Fixture f = makeRecords(times, 200, rng, false);
    const SubSampling every10{10, 10 * 2 * 4, 0.1};
    const LinearMap x = xMapOf(TimeScale{1000, 1030, kChart});
    const LinearMap y = yMapOf(ValueScale{0, 300, kChart});
    const CurveSeries series[] = {{0, 4, y}, {1, 8, y}};
    const RecordRange range = walkViewRange(f.records, 1000, 1030);
    RecordingSink reduced, full;
    drawCurves(f.records, range, x, every10, series, plotClipOf(kChart), reduced);
    drawEveryPoint(f.records, range, x, every10, series, plotClipOf(kChart), full);
    EXPECT_EQ(reduced.picture, full.picture);
    EXPECT_GT(reduced.picture.curves[0].segments.size(), 250u); // 30 s * 10 points, 18 px apart
}

// The last argument limits buffering to 100 primitives, which the zigzag exceeds, so drawing goes
// curve by curve; the picture and the curve order must not change.
TEST(CurveDrawing, TooManyPrimitivesDrawsCurveByCurveWithTheSamePicture) {
    std::mt19937 rng(11);
    std::vector<int32_t> zigzag(5000);
    for (size_t i = 0; i < zigzag.size(); ++i) zigzag[i] = int32_t(i % 2 ? 4000 - i % 4000 : i);
    const Fixture f = makeRecords(zigzag, 3, rng, false);
    const LinearMap x = xMapOf(TimeScale{0, 5000, kChart});
    const LinearMap y = yMapOf(ValueScale{100, 200, kChart});
    const CurveSeries series[] = {{7, 4, y}, {8, 8, y}, {9, 12, y}};
    const RecordRange range{0, zigzag.size()};
    RecordingSink buffered, direct;
    drawCurves(f.records, range, x, SubSampling{}, series, plotClipOf(kChart), buffered);
    drawCurves(f.records, range, x, SubSampling{}, series, plotClipOf(kChart), direct, nullptr, 100);
    EXPECT_EQ(buffered.picture, direct.picture);
    EXPECT_EQ(direct.curveOrder, (std::vector<int>{7, 8, 9}));
}

TEST(BlockSummary, ExtremesAndTimesPerBlock) {
    ByteWriter w;
    const float values[] = {3, -1, 7, 2, NAN, 5, 4, 4, 9};
    const int32_t times[] = {10, 12, 11, 20, 19, 25, 30, 31, 29};
    // Each record is a time, the test value and its index as a second float: 12 bytes. Blocks of 3
    // give block 0 times 10..12 and values -1..7, while the NaN in block 1 makes that block's
    // lowest value NaN.
    for (int i = 0; i < 9; ++i) w.i32(times[i]).f32(values[i]).f32(float(i));
    const auto bytes = w.take();
    const RecordSpan records = *RecordSpan::over(bytes, 0, 12, 9);
    const BlockSummary s(records, 2, 3);
    ASSERT_EQ(s.blocks(), 3u);
    EXPECT_EQ(s.earliest(0), 10);
    EXPECT_EQ(s.latest(0), 12);
    EXPECT_EQ(s.lowest(0, 0), -1);
    EXPECT_EQ(s.highest(0, 0), 7);
    EXPECT_TRUE(std::isnan(s.lowest(1, 0)));
    EXPECT_EQ(s.lowest(1, 1), 3);
    EXPECT_EQ(s.highest(2, 0), 9);
    EXPECT_EQ(s.first(2, 0), 4);
    EXPECT_EQ(s.last(2, 0), 9);
    // first and last are the values at the block's ends even when a NaN lies between them: 2 and
    // 5.
    EXPECT_EQ(s.first(1, 0), 2);
    EXPECT_EQ(s.last(1, 0), 5);
    EXPECT_EQ(s.first(1, 1), 3);
    EXPECT_EQ(s.earliest(2), 29);
    // valueAt maps a byte offset to a value index: 4 gives 0 and 8 gives 1, while 12 (past the
    // record) and 6 (between values) give -1.
    EXPECT_EQ(s.valueAt(4), 0);
    EXPECT_EQ(s.valueAt(8), 1);
    EXPECT_EQ(s.valueAt(12), -1);
    EXPECT_EQ(s.valueAt(6), -1);
    EXPECT_EQ(BlockSummary::blockSizeFor(1000, 16, 1 << 20), 64u);
    EXPECT_EQ(BlockSummary::blockSizeFor(100000000, 16, 16 << 20), 2048u);
}

// Records of any number of values (taken in groups, the last group overlapping the one
// before, or value by value) summarise to what a walk over each block finds.
TEST(BlockSummary, EveryValueCountMatchesAWalkOverTheBlock) {
    // 20 full blocks of 64 plus 7 leftover records, which belong to no block, give 20 blocks.
    for (uint32_t values : {1u, 5u, 8u, 11u, 16u, 18u}) {
        std::mt19937 rng(values);
        std::uniform_int_distribution<int> odd(0, 300);
        std::uniform_real_distribution<float> value(-50.0f, 400.0f);
        const size_t count = 64 * 20 + 7;
        ByteWriter w;
        for (size_t i = 0; i < count; ++i) {
            // About one time in 301 steps back by 1000.
            w.i32(int32_t(i) - (odd(rng) == 0 ? 1000 : 0));
            for (uint32_t v = 0; v < values; ++v) {
                const int o = odd(rng);
                // About one value in 301 is NaN and another one in 301 is minus infinity.
                w.f32(o == 0 ? NAN : o == 1 ? -INFINITY : value(rng));
            }
        }
        const auto bytes = w.take();
        const RecordSpan records = *RecordSpan::over(bytes, 0, 4 + 4 * values, count);
        const BlockSummary s(records, values, 64);
        ASSERT_EQ(s.blocks(), 20u);
        for (uint64_t b = 0; b < s.blocks(); ++b) {
            int32_t earliest = INT32_MAX, latest = INT32_MIN;
            for (uint64_t i = b * 64; i < (b + 1) * 64; ++i) {
                earliest = std::min(earliest, records.time(i));
                latest = std::max(latest, records.time(i));
            }
            EXPECT_EQ(s.earliest(b), earliest);
            EXPECT_EQ(s.latest(b), latest);
            for (uint32_t v = 0; v < values; ++v) {
                float lo = INFINITY, hi = -INFINITY;
                bool finite = true;
                for (uint64_t i = b * 64; i < (b + 1) * 64; ++i) {
                    const float x = records.value(i, 4 + 4 * v);
                    finite = finite && std::isfinite(x);
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
                // Any non-finite value in the block makes both its lowest and its highest NaN.
                if (finite) {
                    EXPECT_EQ(s.lowest(b, v), lo) << values << " values, block " << b << ", value " << v;
                    EXPECT_EQ(s.highest(b, v), hi) << values << " values, block " << b << ", value " << v;
                } else {
                    EXPECT_TRUE(std::isnan(s.lowest(b, v)) && std::isnan(s.highest(b, v)));
                }
                // The same bits, a NaN included.
                const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
                EXPECT_EQ(bits(s.first(b, v)), bits(records.value(b * 64, 4 + 4 * v)));
                EXPECT_EQ(bits(s.last(b, v)), bits(records.value(b * 64 + 63, 4 + 4 * v)));
            }
        }
    }
}

TEST(CurveDrawing, SeriesOutsideTheRecordAreRefused) {
    std::mt19937 rng(1);
    // Records of a time and two floats are 12 bytes, so offsets 4 and 8 fit, while offset 10 runs
    // past the end.
    const Fixture f = makeRecords({1, 2, 3}, 2, rng, false);
    const LinearMap y{};
    const CurveSeries ok[] = {{0, 8, y}};
    const CurveSeries beyond[] = {{0, 8, y}, {1, 10, y}};
    RecordingSink sink;
    EXPECT_TRUE(drawCurves(f.records, {0, 3}, LinearMap{}, SubSampling{}, ok, plotClipOf(kChart), sink));
    EXPECT_FALSE(drawCurves(f.records, {0, 3}, LinearMap{}, SubSampling{}, beyond, plotClipOf(kChart), sink));
    // With two sub-samples 4 bytes apart, offset 8 reads a second value at 12, past the record.
    EXPECT_FALSE(drawCurves(f.records, {0, 3}, LinearMap{}, SubSampling{2, 4, 0.5}, ok, plotClipOf(kChart), sink));
}

struct SpanCase {
    int64_t column;
    double a, b;
    bool drawn;
    int row0, row1;
};

TEST(CurveDrawing, SpansAreClippedToThePlot) {
    // Columns 50 to 599 and rows 0 to 299 are drawable: 10.2..20.9 fills rows 10..20 in either
    // order, 290..1e300 stops at row 299, and anything wholly outside is not drawn.
    const PlotClip clip{50, 0, 600, 300};
    const SpanCase cases[] = {
        {100, 10.2, 20.9, true, 10, 20},
        {100, 20.9, 10.2, true, 10, 20},
        {100, -40, 5, true, 0, 5},
        {100, 290, 1e300, true, 290, 299},
        {100, -5, -1, false, 0, 0},
        {49, 10, 20, false, 0, 0},
        {600, 10, 20, false, 0, 0},
        {599, 300, 400, false, 0, 0},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        sink.beginCurve(0);
        drawSpan(c.column, c.a, c.b, clip, sink);
        ASSERT_EQ(sink.primitives, c.drawn ? 1u : 0u) << c.column << " " << c.a << " " << c.b;
        if (!c.drawn) continue;
        const auto& px = sink.picture.curves[0].spanPixels;
        const auto column = px.begin() + c.column * kHeight;
        const auto first = std::find(column, column + kHeight, 1);
        EXPECT_EQ(first - column, c.row0);
        EXPECT_EQ(std::find(first, column + kHeight, 0) - column - 1, c.row1);
    }
}

// clipSegment moves the endpoints onto the rectangle's borders. The last segment lies entirely
// left of x = 50, so it is refused.
TEST(CurveDrawing, SegmentsAreCutAtTheBorders) {
    double x0 = 0, y0 = 150, x1 = 200, y1 = 150;
    ASSERT_TRUE(clipSegment(x0, y0, x1, y1, 50, 0, 600, 300));
    EXPECT_EQ(x0, 50);
    EXPECT_EQ(x1, 200);
    x0 = 100, y0 = -100, x1 = 100, y1 = 400;
    ASSERT_TRUE(clipSegment(x0, y0, x1, y1, 50, 0, 600, 300));
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(y1, 300);
    x0 = 0, y0 = 0, x1 = 40, y1 = 300;
    EXPECT_FALSE(clipSegment(x0, y0, x1, y1, 50, 0, 600, 300));
}

class RecordingStrip final : public StripSink {
public:
    // -1 marks columns no record has filled, and fill covers c0 up to but not including c1.
    std::vector<int> columns = std::vector<int>(700, -1);
    void fill(int c0, int c1, bool raining) override {
        for (int c = c0; c < c1; ++c) columns[size_t(c)] = raining ? 1 : 0;
    }
};

// The reference walks every record in order, fills its column stretch up to the next record's
// column and clips it to the plot, so a later record overwrites an earlier one. The reduced,
// summarised and run-based strips must all match it.
TEST(RainStrip, LastRecordToReachAColumnDecidesItsColour) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> rain(0, 6);
    for (double span : {100.0, 3000.0, 60000.0}) {
        const auto times = unsortedTimes(rng, 30000);
        ByteWriter w;
        // About one record in 7 is rainy.
        for (int32_t t : times) w.i32(t).f32(rain(rng) == 0 ? 1.0f : 0.0f);
        const auto bytes = w.take();
        const RecordSpan records = *RecordSpan::over(bytes, 0, 8, times.size());
        const PlotClip clip = plotClipOf(kChart);
        const LinearMap x = xMapOf(TimeScale{1000, 1000 + span, kChart});
        const RecordRange range = walkViewRange(records, 1000, 1000 + span);
        RecordingStrip reduced, summarised, full;
        drawRainStrip(records, range, x, 4, clip, reduced);
        const BlockSummary summary(records, 1, 8);
        drawRainStrip(records, range, x, 4, clip, summarised, &summary);
        for (uint64_t i = range.first; i < range.stop; ++i) {
            const int64_t column = columnOf(x(records.time(i)));
            int64_t next = 0;
            const bool hasNext = i + 1 < range.stop;
            if (hasNext) next = columnOf(x(records.time(i + 1)));
            const ColumnStretch s = stripStretch(column, hasNext ? &next : nullptr);
            const int64_t from = std::max<int64_t>(s.from, clip.left), to = std::min<int64_t>(s.to, clip.right);
            if (from < to) full.fill(int(from), int(to), isRaining(records.value(i, 4)));
        }
        const auto runs = ColumnRuns::of(records, range, x, summary, SIZE_MAX);
        ASSERT_TRUE(runs);
        RecordingStrip fromRuns;
        drawRunRainStrip(*runs, 0, clip, fromRuns);
        EXPECT_EQ(reduced.columns, full.columns) << span;
        EXPECT_EQ(summarised.columns, full.columns) << span;
        EXPECT_EQ(fromRuns.columns, full.columns) << span;
    }
    EXPECT_TRUE(isRaining(1.0f));
    // 0.5 already counts as rain and 0.49 does not.
    EXPECT_TRUE(isRaining(0.5f));
    EXPECT_FALSE(isRaining(0.49f));
}

} // namespace
} // namespace kalto
