/*
 * Checks the polarisation difference charts, where each receiver shows its second channel minus
 * its first. The axis keeps 3 K beyond the extreme differences: the first sample of a file fits
 * it, a later sample outside it widens it and makes listeners redraw the chart whole, and a whole
 * redraw or a zoom of the temperature chart refits it to the samples in the time window. Tracking
 * blocks take the same path under a separate source.
 */
#include <gtest/gtest.h>

#include <vector>

#include "datafiles/live/live_charts.h"
#include "datafiles/live/pol_diff_monitor.h"

namespace kalto {
namespace {

// A BRT sample of two receivers with the given differences (second minus first channel).
std::vector<float> withDiffs(float pd1, float pd2, float base = 100.0f) {
    // The channel pairs of two receivers, then elevation 45 and azimuth 180; the base cancels in
    // the difference.
    return {base, base + pd1, base, base + pd2, 45.0f, 180.0f};
}

class PdRecorder : public LiveChartsListener {
public:
    // Keeps the source and whether the chart must be redrawn whole.
    void polDiffChanged(PolDiffSource source, bool whole) override { calls.push_back({source, whole}); }
    std::vector<std::pair<PolDiffSource, bool>> calls;
};

TEST(PolDiff, IsTheSecondPolarisationMinusTheFirst) {
    LiveCharts charts;
    // h (or lcp) = 100, v (or rcp) = 110: +10 K; the file does not say which pair it is.
    charts.addBrtSample(true, 10, std::vector<float>{100.0f, 110.0f, 50.0f, 40.0f, 0.0f, 0.0f});
    const SampleRing& ring = charts.brt().ring();
    EXPECT_EQ(polDiff(ring, 0, 0), 10.0f);
    // Receiver 1 reads channels 2 and 3: 40 - 50 = -10.
    EXPECT_EQ(polDiff(ring, 1, 0), -10.0f);
}

TEST(PolDiff, AFirstSampleWithoutDifferenceLeavesMinusThreeToThree) {
    LiveCharts charts;
    charts.addBrtSample(true, 10, withDiffs(0.0f, 0.0f));
    // The span is top minus bottom.
    EXPECT_EQ(charts.polDiff(PolDiffSource::Brt).axis(), (PolDiffAxis{-3.0f, 3.0f, 6.0f}));
}

TEST(PolDiff, TheFirstSampleOfAFileFitsTheAxisToItsDifferences) {
    LiveCharts charts;
    charts.addBrtSample(true, 10, withDiffs(1.0f, -0.5f));
    // The top is the largest difference plus 3 (1 + 3 = 4), the bottom the smallest minus 3 (-0.5
    // - 3 = -3.5).
    EXPECT_EQ(charts.polDiff(PolDiffSource::Brt).axis(), (PolDiffAxis{-3.5f, 4.0f, 7.5f}));
}

TEST(PolDiff, ADifferenceAboveTheTopRaisesItAndRedraws) {
    LiveCharts charts;
    PdRecorder rec;
    charts.addListener(&rec);
    charts.addBrtSample(true, 10, withDiffs(0.0f, 0.0f));
    charts.addBrtSample(false, 11, withDiffs(2.0f, -2.5f)); // inside: only the new sample
    // 4.2 exceeds the top of 3, so the top becomes 4.2 + 3 while the bottom stays.
    charts.addBrtSample(false, 12, withDiffs(4.2f, 0.0f));
    const PolDiffAxis axis = charts.polDiff(PolDiffSource::Brt).axis();
    EXPECT_NEAR(axis.top, 7.2f, 1e-4); // 104.2 - 100 in single precision
    EXPECT_FLOAT_EQ(axis.bottom, -3.0f);
    EXPECT_NEAR(axis.span, 10.2f, 1e-4);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_TRUE(rec.calls[0].second);
    EXPECT_FALSE(rec.calls[1].second);
    EXPECT_TRUE(rec.calls[2].second);
    charts.removeListener(&rec);
}

TEST(PolDiff, ASampleLeavingBothEndsWidensBoth) {
    LiveCharts charts;
    charts.addBrtSample(true, 10, withDiffs(0.0f, 0.0f));
    charts.addBrtSample(false, 11, withDiffs(5.0f, -6.0f));
    // Both ends move: 5 + 3 = 8 and -6 - 3 = -9.
    EXPECT_EQ(charts.polDiff(PolDiffSource::Brt).axis(), (PolDiffAxis{-9.0f, 8.0f, 17.0f}));
}

TEST(PolDiff, AfterAWholeRedrawOfTheChartTheAxisFitsTheWindow) {
    LiveCharts charts;
    charts.addBrtSample(true, 1000, withDiffs(0.0f, 0.0f));
    charts.addBrtSample(false, 1001, withDiffs(9.0f, 0.0f)); // top 12
    for (int t = 1002; t <= 1100; ++t) charts.addBrtSample(false, t, withDiffs(1.0f, -1.0f));
    EXPECT_FLOAT_EQ(charts.polDiff(PolDiffSource::Brt).axis().top, 12.0f);
    // 1101 scrolls the window to 1021 .. 1121: the 9 K difference is no longer shown.
    charts.addBrtSample(false, 1101, withDiffs(1.0f, -1.0f));
    // Only differences of +1 and -1 remain in the window, giving -4 .. 4.
    EXPECT_EQ(charts.polDiff(PolDiffSource::Brt).axis(), (PolDiffAxis{-4.0f, 4.0f, 8.0f}));
}

TEST(PolDiff, AZoomOfTheTemperatureChartRefitsWithTheNextSample) {
    LiveCharts charts;
    charts.addBrtSample(true, 1000, withDiffs(0.0f, 0.0f));
    charts.addBrtSample(false, 1001, withDiffs(2.0f, 0.0f));
    // No rebuild is pending until the zoom marks one.
    EXPECT_FALSE(charts.polDiff(PolDiffSource::Brt).rebuildMarked());
    const VerticalScale rows{0.0, 120.0, 0.0, 120.0};
    ASSERT_EQ(charts.zoomBrt({60, 10, 120, 60}, rows), BrtChartScale::ZoomResult::Zoomed);
    EXPECT_TRUE(charts.polDiff(PolDiffSource::Brt).rebuildMarked());
    charts.addBrtSample(false, 1002, withDiffs(0.5f, 0.0f));
    EXPECT_FALSE(charts.polDiff(PolDiffSource::Brt).rebuildMarked());
    // The refit covers all samples in the window: the largest difference, 2, gives a top of 5 and
    // the smallest, 0, a bottom of -3.
    EXPECT_EQ(charts.polDiff(PolDiffSource::Brt).axis(), (PolDiffAxis{-3.0f, 5.0f, 8.0f}));
}

TEST(PolDiff, TrackingSubSamplesAreChartedTheSameWay) {
    LiveCharts charts;
    PdRecorder rec;
    charts.addListener(&rec);
    // One receiver: 100 sub-samples of two channels each, where only sub-sample 42 differs, by 1.5
    // K.
    std::vector<float> block(200);
    for (int k = 0; k < 100; ++k) {
        block[2 * k] = 200.0f;
        block[2 * k + 1] = 200.0f + (k == 42 ? 1.5f : 0.0f);
    }
    charts.addTrkBlock(true, 5000, block);
    EXPECT_EQ(charts.polDiff(PolDiffSource::Trk).axis(), (PolDiffAxis{-3.0f, 4.5f, 7.5f}));
    // The first block is placed in the second before its time.
    EXPECT_EQ(charts.trkWindow().start, 4999);
    block[2 * 7 + 1] = 205.0f; // one sub-sample of the next block above the top
    charts.addTrkBlock(false, 5001, block);
    // 205 - 200 = 5, plus 3, gives a top of 8, and the second call asks for a whole redraw.
    EXPECT_FLOAT_EQ(charts.polDiff(PolDiffSource::Trk).axis().top, 8.0f);
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[1], std::make_pair(PolDiffSource::Trk, true));
    EXPECT_EQ(charts.brt().ring().size(), 0); // the BRT history is not touched
    charts.removeListener(&rec);
}

TEST(PolDiff, PanelTexts) {
    // One decimal in a padded field: positive values get a leading space, while -12.0 fills it.
    EXPECT_EQ(polDiffValueText(4.25f), " 4.2 K");
    EXPECT_EQ(polDiffValueText(-12.0f), "-12.0 K");
    EXPECT_EQ(polDiffTickLabel(7.2f), " 7.2");
}

} // namespace
} // namespace kalto
