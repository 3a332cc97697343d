/*
 * Tests CalInspection, the model behind the calibration log plot. It loads a CalLog, names the
 * channels, finds the value range for each channel and quantity, maps pixels of a CalPlotArea to
 * values and times for a cursor readout, keeps a stack of zoom views, places status marks along
 * the time axis and builds the details text of one calibration. Each test loads a CalLog built in
 * memory by logWith, picks a channel and quantity with setChannel and setQuantity, and queries the
 * view against the fixed area. The CalTexts test checks the formatting helpers used in those
 * texts.
 */
#include <gtest/gtest.h>

#include "calibration/cal_inspection.h"
#include "calibration/cal_texts.h"
#include "common/timestamp.h"
#include "skytip_samples.h"

namespace kalto {
namespace {

using testing::sampleResult;

// Two receivers by default, at 23.84 and 31.4 GHz; the header record count is set from the vector
// so that the two agree.
CalLog logWith(std::vector<SkyTipRecord> records, int receivers = 2) {
    CalLog log;
    log.state = CalLog::State::Loaded;
    log.header.receivers = receivers;
    log.header.frequencies[0] = 23.84f;
    log.header.frequencies[1] = 31.4f;
    log.header.records = static_cast<int32_t>(records.size());
    log.records = std::move(records);
    return log;
}

// Reference time for all tests; offsets in seconds are added to it.
const int32_t t0 = encodeTimestamp({2024, 5, 6, 10, 0, 0});
const CalPlotArea area{560, 330}; // plot 50 .. 550 wide, 10 .. 300 high

TEST(CalTexts, ChannelNamesFollowThePolarisationKind) {
    // Non-circular channels alternate h and v, circular ones lcp and rcp. The frequency has three
    // decimals in a six-character field, hence the leading space for 9.5.
    EXPECT_EQ(calChannelText(23.84f, 0, false), "23.840 GHz (h)");
    EXPECT_EQ(calChannelText(23.84f, 1, false), "23.840 GHz (v)");
    EXPECT_EQ(calChannelText(9.5f, 2, true), " 9.500 GHz (lcp)");
    EXPECT_EQ(calChannelText(9.5f, 3, true), " 9.500 GHz (rcp)");
    EXPECT_EQ(calTimeText(t0), "06|05|2024 || 10:00:00");
}

TEST(CalInspection, ChannelListAndHeaderTexts) {
    CalInspection insp;
    insp.setCircular(false);
    // The records are given out of time order, yet 10:00 is still reported as the first
    // calibration and 11:00 as the last.
    insp.load(logWith({sampleResult(t0 + 3600, 2, 3), sampleResult(t0, 2, 3)}));
    // Two receivers give four channels, h and v for each frequency.
    EXPECT_EQ(insp.channelTexts(),
              (std::vector<std::string>{"23.840 GHz (h)", "23.840 GHz (v)", "31.400 GHz (h)", "31.400 GHz (v)"}));
    EXPECT_EQ(insp.recordCountText(), "2");
    EXPECT_EQ(insp.firstCalibrationText(), "06|05|2024 || 10:00:00");
    EXPECT_EQ(insp.lastCalibrationText(), "06|05|2024 || 11:00:00");
}

TEST(CalInspection, BoundsStartAtThousandAndZeroWithStrictComparisons) {
    SkyTipRecord a = sampleResult(t0, 2, 3), b = sampleResult(t0 + 60, 2, 3);
    a.systemTemperature[1] = 1200.0f;
    b.systemTemperature[1] = 1100.0f;
    a.noiseTemperature[0] = -5.0f;
    b.noiseTemperature[0] = -7.0f;
    CalInspection insp;
    insp.load(logWith({a, b}));
    // The minimum starts at 1000 and the maximum at 0, and only strictly smaller or larger values
    // replace them, so values of 1100 and 1200 leave the minimum at 1000.
    const auto tsys = insp.bounds(1, CalQuantity::SystemTemperature);
    EXPECT_EQ(tsys.min, 1000.0f); // nothing below the start value
    EXPECT_EQ(tsys.max, 1200.0f);
    // Negative noise temperatures lower the minimum to -7, while the maximum stays at its starting
    // value of 0.
    const auto tnoise = insp.bounds(0, CalQuantity::NoiseTemperature);
    EXPECT_EQ(tnoise.min, -7.0f);
    EXPECT_EQ(tnoise.max, 0.0f);
    // Both records share one gain on channel 2, so the minimum and maximum coincide.
    const auto gain = insp.bounds(2, CalQuantity::Gain);
    EXPECT_FLOAT_EQ(gain.min, 0.03f);
    EXPECT_FLOAT_EQ(gain.max, 0.03f);
}

TEST(CalInspection, ASingleRecordShowsNoCursorReadout) {
    CalInspection insp;
    insp.load(logWith({sampleResult(t0, 2, 3)}));
    // A single record gives no readout, even at a point inside the plot.
    EXPECT_FALSE(insp.readoutAt(300, 150, area).has_value());
    ASSERT_EQ(insp.series().size(), 1u);
    // The lone value is still drawn inside the plot.
    const double y = insp.view().yOf(insp.series()[0].value, area);
    EXPECT_GT(y, area.top());
    EXPECT_LT(y, area.bottom());
    // ... in the hour around it, not in years around it.
    EXPECT_DOUBLE_EQ(insp.view().t0, t0 - 1800.0);
    EXPECT_DOUBLE_EQ(insp.view().t1, t0 + 1800.0);
}

TEST(CalInspection, CursorReadoutOfValueAndTime) {
    SkyTipRecord a = sampleResult(t0, 2, 3), b = sampleResult(t0 + 5000, 2, 3);
    a.systemTemperature[0] = 300.0f;
    b.systemTemperature[0] = 590.0f;
    CalInspection insp;
    insp.load(logWith({a, b}));
    insp.setQuantity(CalQuantity::SystemTemperature);
    // 300 .. 590 K over rows 300 .. 10: one kelvin per row.
    const auto r = insp.readoutAt(300, 100, area);
    ASSERT_TRUE(r.has_value());
    // Row 100 is 200 rows above the bottom row 300, so the value is 300 + 200 = 500 K. Column 300
    // is halfway from 50 to 550, which is 2500 s after t0, or 10:41:40.
    EXPECT_EQ(r->value, " 500.0 K");
    EXPECT_EQ(r->time, "06|05|2024 || 10:41:40"); // half of 5000 s
    EXPECT_FALSE(insp.readoutAt(40, 100, area).has_value());  // left of the plot
    EXPECT_FALSE(insp.readoutAt(300, 310, area).has_value()); // in the bottom band

    // Channel 1 has the gain 0.02 V/K in both records: the axis opens by 10 % around it.
    insp.setQuantity(CalQuantity::Gain);
    insp.setChannel(1);
    // With both values at 0.02, the axis spans 0.018 to 0.022, so bottom row 300 reads 0.018 and
    // row 155, midway between 10 and 300, reads 0.02.
    EXPECT_EQ(insp.readoutAt(300, 300, area)->value, "0.01800000 V/K");
    EXPECT_EQ(insp.readoutAt(300, 155, area)->value, "0.02000000 V/K");
}

TEST(CalInspection, ZoomAndZoomOut) {
    SkyTipRecord a = sampleResult(t0, 2, 3), b = sampleResult(t0 + 5000, 2, 3);
    a.systemTemperature[0] = 300.0f;
    b.systemTemperature[0] = 590.0f;
    CalInspection insp;
    insp.load(logWith({a, b}));
    insp.setQuantity(CalQuantity::SystemTemperature);
    EXPECT_FALSE(insp.zoomOutEnabled());
    // A rectangle 5 pixels wide is refused; the later zoom shows that the full view was kept.
    EXPECT_FALSE(insp.zoom(100, 100, 105, 200, area)); // 5 pixels wide
    // The corners may come in either order: columns 50 and 300 map to t0 and t0 + 2500, and rows
    // 200 and 100 map to 400 and 500 K at one kelvin per row.
    ASSERT_TRUE(insp.zoom(300, 100, 50, 200, area));
    EXPECT_DOUBLE_EQ(insp.view().t0, t0);
    EXPECT_DOUBLE_EQ(insp.view().t1, t0 + 2500.0);
    EXPECT_DOUBLE_EQ(insp.view().v0, 400.0);
    EXPECT_DOUBLE_EQ(insp.view().v1, 500.0);
    EXPECT_TRUE(insp.zoomOutEnabled());
    // A second zoom is stacked on the first, making the depth 2.
    ASSERT_TRUE(insp.zoom(50, 10, 300, 300, area));
    EXPECT_EQ(insp.depth(), 2);
    // Each zoomOut removes one level, first back to 400 .. 500 and then to the full 300 .. 590,
    // after which there is nothing left to undo.
    EXPECT_TRUE(insp.zoomOut());
    EXPECT_DOUBLE_EQ(insp.view().v1, 500.0);
    EXPECT_TRUE(insp.zoomOut());
    EXPECT_FALSE(insp.zoomOutEnabled());
    EXPECT_DOUBLE_EQ(insp.view().v1, 590.0);
    EXPECT_FALSE(insp.zoomOut());
}

TEST(CalInspection, StatusStripMarksSuccessAndFailureButNotInterference) {
    SkyTipRecord a = sampleResult(t0, 2, 3, kSkyTipSuccess);
    SkyTipRecord b = sampleResult(t0 + 2500, 2, 3, kSkyTipFailed);
    SkyTipRecord c = sampleResult(t0 + 5000, 2, 3, kSkyTipInterference);
    CalInspection insp;
    insp.load(logWith({a, b, c}));
    const auto marks = insp.statusMarks(area);
    // Interference records get no mark, so three records give two. Marks are placed by time: t0 at
    // column 50 and t0 + 2500 at column 300.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_DOUBLE_EQ(marks[0].x, 50.0);
    EXPECT_EQ(marks[0].status, kSkyTipSuccess);
    EXPECT_DOUBLE_EQ(marks[1].x, 300.0);
    EXPECT_EQ(marks[1].status, kSkyTipFailed);
    // A hit two pixels from the mark at 300 still counts; column 550, where only the interference
    // record lies, hits no mark.
    EXPECT_EQ(insp.markAt(302, area), 1);
    EXPECT_FALSE(insp.markAt(550, area).has_value());
}

TEST(CalInspection, DetailsTextOfACalibration) {
    SkyTipRecord r = sampleResult(t0, 1, 3, kSkyTipSuccess);
    r.status[1] = kSkyTipInterference;
    r.chi2[0] = 1.234f;
    r.linearCorrelation[1] = 0.5f;
    CalInspection insp;
    insp.load(logWith({r}, 1));
    // Chi^2 is shown with two decimals and the linear correlation with six, each followed by the
    // channel's status word; the values not set here come from sampleResult.
    EXPECT_EQ(insp.detailsLines(0),
              (std::vector<std::string>{"Tip Curve Calibration Details:", " ",
                                        "Date: 06|05|2024    Time: 10:00:00", " ", "Chi^2 Values:",
                                        "23.840 GHz (h):  1.23   SUCCESS", "23.840 GHz (v):  1.50   INTERF.", " ",
                                        "Linear Correlations:", "23.840 GHz (h): 0.990000   SUCCESS",
                                        "23.840 GHz (v): 0.500000   INTERF."}));
    // An index past the only record yields no lines.
    EXPECT_TRUE(insp.detailsLines(1).empty());
}

} // namespace
} // namespace kalto
