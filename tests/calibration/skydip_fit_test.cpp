/*
 * Checks the view model of one sky-dip channel. skyDipFitView takes a record, a channel index, the
 * log header and the circular flag. It yields date, status and fit texts, a channel name from the
 * header frequency, plotted points, an optional fit line and axis limits widened by ten percent of
 * their span. A channel whose status is interference shows detector voltages in millivolts.
 * Success and failed fits show opacities times 1000 together with the fit line.
 */
#include <gtest/gtest.h>

#include "calibration/skydip_fit.h"
#include "common/timestamp.h"
#include "skytip_samples.h"

namespace kalto {
namespace {

// One receiver at 31.4 GHz, so channel 0 is its first polarisation and channel 1 its second.
CalLogHeader header() {
    CalLogHeader h;
    h.receivers = 1;
    h.frequencies[0] = 31.4f;
    return h;
}

TEST(SkyDipFit, AFittedChannelShowsOpacitiesTimesThousandAndTheFitLine) {
    SkyTipRecord r = testing::sampleResult(encodeTimestamp({2024, 5, 6, 7, 8, 9}), 1, 3, kSkyTipSuccess);
    // airmass 1, 2, 3; opacities 0.02, 0.04, 0.06; fit 0.001 + 0.02 * airmass
    r.linearCorrelation[1] = 0.998765f;
    r.chi2[1] = 0.25f;
    // The line runs over the airmass range of the points: 1000 * (0.001 + 0.02 * 1) = 21 at
    // airmass 1 and 61 at airmass 3.
    const SkyDipFitView v = skyDipFitView(r, 1, header(), false);
    EXPECT_EQ(v.dateTimeText, " 06|05|2024   07:08:09");
    EXPECT_EQ(v.statusText, " SUCCESS");
    EXPECT_EQ(v.linCorrText, " 0.998765");
    EXPECT_EQ(v.chiText, " 0.250000");
    EXPECT_EQ(v.channelText, "31.400 GHz (v)");
    EXPECT_EQ(v.yAxisTitle, "Tau * 1000");
    EXPECT_EQ(v.xAxisTitle, "Airmass");
    ASSERT_EQ(v.points.size(), 3u);
    EXPECT_NEAR(v.points[2].value, 60.0, 1e-4);
    ASSERT_TRUE(v.hasLine);
    EXPECT_DOUBLE_EQ(v.lineFrom.airmass, 1.0);
    EXPECT_NEAR(v.lineFrom.value, 21.0, 1e-4);
    EXPECT_DOUBLE_EQ(v.lineTo.airmass, 3.0);
    EXPECT_NEAR(v.lineTo.value, 61.0, 1e-4);
    // airmass 1 .. 3 widened by 0.2; values 20 .. 61 widened by 4.1
    EXPECT_NEAR(v.xMin, 0.8, 1e-9);
    EXPECT_NEAR(v.xMax, 3.2, 1e-9);
    EXPECT_NEAR(v.yMin, 15.9, 1e-4);
    EXPECT_NEAR(v.yMax, 65.1, 1e-4);
}

TEST(SkyDipFit, WithoutFitTheDetectorVoltagesAreShownInMillivolts) {
    // Voltages 0.1, 0.2, 0.3 V show as 100 to 300 mV. The span of 200 widens by 20 on each side,
    // giving 80..320.
    SkyTipRecord r = testing::sampleResult(0, 1, 3, kSkyTipInterference);
    const SkyDipFitView v = skyDipFitView(r, 0, header(), true);
    EXPECT_EQ(v.statusText, " FAILED");
    EXPECT_EQ(v.channelText, "31.400 GHz (lcp)");
    EXPECT_EQ(v.yAxisTitle, "Detector Voltage [mV]");
    EXPECT_FALSE(v.hasLine);
    ASSERT_EQ(v.points.size(), 3u); // the fourth voltage is carried along, not shown
    EXPECT_NEAR(v.points[0].value, 100.0, 1e-4);
    EXPECT_NEAR(v.points[2].value, 300.0, 1e-4);
    EXPECT_NEAR(v.yMin, 80.0, 1e-4);
    EXPECT_NEAR(v.yMax, 320.0, 1e-4);
}

TEST(SkyDipFit, AFailedFitStillShowsItsOpacities) {
    // A failed fit keeps the opacity axis and the line, unlike the interference case above.
    SkyTipRecord r = testing::sampleResult(0, 1, 2, kSkyTipFailed);
    const SkyDipFitView v = skyDipFitView(r, 0, header(), false);
    EXPECT_EQ(v.statusText, " FAILED");
    EXPECT_EQ(v.yAxisTitle, "Tau * 1000");
    EXPECT_TRUE(v.hasLine);
}

TEST(SkyDipFit, RangesOfEqualValuesAreOpenedBeforeWidening) {
    // A range of zero span is opened first, since ten percent of zero would leave it empty. For
    // 0..10 the widening is 1 on each side.
    double low = 5.0, high = 5.0;
    widenByTenPercent(low, high);
    EXPECT_LT(low, 5.0);
    EXPECT_GT(high, 5.0);
    low = 0.0;
    high = 10.0;
    widenByTenPercent(low, high);
    EXPECT_DOUBLE_EQ(low, -1.0);
    EXPECT_DOUBLE_EQ(high, 11.0);
}

} // namespace
} // namespace kalto
