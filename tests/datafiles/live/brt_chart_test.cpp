/*
 * Tests the live brightness temperature chart: its vertical scale, its time window, the window
 * span selector, and how `LiveCharts` combines them. The scale raises its top to a table value
 * above the highest temperature seen, but only while not zoomed. Zooms are pushed on a stack of
 * limited depth and undone in reverse. The time window maps times to pixels and scrolls so the
 * newest sample sits four fifths of the way along. `LiveCharts` tells its listeners whether a
 * whole redraw is needed or only the new sample.
 */
#include <gtest/gtest.h>

#include <vector>

#include "datafiles/live/brt_chart_scale.h"
#include "datafiles/live/live_charts.h"
#include "datafiles/live/time_window.h"

namespace kalto {
namespace {

TEST(BrtAxisTop, FirstTableEntryNotBelowTheHighestTemperature) {
    const std::pair<int, int> cases[] = {{0, 2},     {2, 2},     {3, 5},     {41, 50},   {200, 200},
                                         {201, 230}, {231, 260}, {799, 800}, {800, 800}, {801, 800}, {5000, 800}};
    // The top is the first table entry at or above the highest temperature, and nothing above 800
    // raises it past 800.
    for (auto [highest, top] : cases) EXPECT_EQ(brtAxisTopFor(highest), top) << highest;
}

TEST(BrtChartScale, HighestTemperatureIsTheFloorOfValuePlusOne) {
    BrtChartScale scale;
    scale.reset();
    const float sample[] = {199.5f, 120.0f};
    // After `reset` the axis is 0..200. A value of 199.5 gives highest 200, which fits, so
    // `noteSample` reports no change.
    EXPECT_FALSE(scale.noteSample(sample)); // highest 200: the top stays 200
    EXPECT_EQ(scale.highestSeen(), 200);
    const float warmer[] = {200.0f, 120.0f};
    EXPECT_TRUE(scale.noteSample(warmer)); // highest 201: 200 -> 230
    EXPECT_EQ(scale.axis(), (TemperatureAxis{0.0f, 230.0f}));
    const float hot[] = {800.5f, 0.0f};
    EXPECT_TRUE(scale.noteSample(hot)); // highest 801 keeps 800
    EXPECT_EQ(scale.highestSeen(), 801);
    EXPECT_EQ(scale.axis().top, 800.0f);
    EXPECT_FALSE(scale.noteSample(hot));
}

TEST(BrtChartScale, TheAxisFollowsTheHighestTemperatureOnlyWhileNotZoomed) {
    BrtChartScale scale;
    scale.reset();
    const float first[] = {100.0f};
    // Highest 101 picks the table entry 120, so the axis drops from 0..200 to 0..120.
    EXPECT_TRUE(scale.noteSample(first)); // 0..200 -> 0..120
    const VerticalScale rows{0.0, 120.0, 0.0, 120.0};
    // With 120 rows for 0..120 K, pixel y reads 120 − y: the drag from y 20 to y 60 selects 100
    // down to 60 K.
    ASSERT_EQ(scale.zoom({60, 20, 100, 60}, rows, true), BrtChartScale::ZoomResult::Zoomed);
    EXPECT_EQ(scale.axis(), (TemperatureAxis{60.0f, 100.0f}));
    const float hot[] = {300.0f};
    EXPECT_FALSE(scale.noteSample(hot));
    EXPECT_EQ(scale.axis(), (TemperatureAxis{60.0f, 100.0f}));
    EXPECT_TRUE(scale.zoomOut());
    EXPECT_EQ(scale.axis(), (TemperatureAxis{0.0f, 120.0f}));
    EXPECT_TRUE(scale.noteSample(hot)); // unzoomed again: the next sample rescales
    // Once unzoomed, 300 gives highest 301, and the table entry 350 becomes the top.
    EXPECT_EQ(scale.axis().top, 350.0f);
}

TEST(BrtChartScale, ZoomIsRefusedForSmallDragsNarrowRangesAndAnEmptyChart) {
    struct Case {
        DragRect drag;
        bool haveSamples;
        BrtChartScale::ZoomResult result;
    };
    // 200 rows for 0..200 K: one row per kelvin.
    const VerticalScale rows{0.0, 200.0, 0.0, 200.0};
    // The drag corners may be given in either order. Five pixels in either direction is too small,
    // and so is a 3-pixel height however wide the drag.
    const Case cases[] = {
        {{100, 100, 105, 150}, true, BrtChartScale::ZoomResult::TooSmall},  // 5 px wide
        {{100, 100, 150, 105}, true, BrtChartScale::ZoomResult::TooSmall},  // 5 px high
        {{150, 150, 100, 100}, false, BrtChartScale::ZoomResult::NoSamples},
        {{100, 100, 106, 103}, true, BrtChartScale::ZoomResult::TooSmall},
        {{100, 100, 150, 103}, true, BrtChartScale::ZoomResult::TooSmall},
        {{100, 100, 106, 106}, true, BrtChartScale::ZoomResult::Zoomed},    // 6 K
    };
    for (const Case& c : cases) {
        BrtChartScale scale;
        scale.reset();
        EXPECT_EQ(scale.zoom(c.drag, c.haveSamples ? rows : rows, c.haveSamples), c.result);
    }
    // 3 K exactly over 6 pixels: refused; a little more is accepted.
    const VerticalScale halfKelvin{0.0, 100.0, 0.0, 200.0};
    BrtChartScale scale;
    scale.reset();
    // At half a kelvin per row, 6 pixels span exactly 3 K and are refused, while 6.2 pixels give
    // 3.1 K and are accepted. A refused zoom leaves the depth at 0.
    EXPECT_EQ(scale.zoom({10, 10, 20, 16}, halfKelvin, true), BrtChartScale::ZoomResult::TooNarrow);
    EXPECT_EQ(scale.depth(), 0);
    EXPECT_EQ(scale.zoom({10, 10, 20, 16.2}, halfKelvin, true), BrtChartScale::ZoomResult::Zoomed);
    EXPECT_EQ(scale.depth(), 1);
}

TEST(BrtChartScale, ZoomOutWalksTheStackBackAndEndsDisabledAtDepthZero) {
    BrtChartScale scale;
    scale.reset();
    VerticalScale rows{0.0, 200.0, 0.0, 200.0};
    // On 0..200 K over 200 rows, y 0..100 selects 200 down to 100 K. The next zoom then works on
    // the new 100..200 scale, where y 100..200 selects 150..100.
    ASSERT_EQ(scale.zoom({0, 0, 50, 100}, rows, true), BrtChartScale::ZoomResult::Zoomed); // 100..200
    rows = {100.0, 200.0, 0.0, 200.0};
    ASSERT_EQ(scale.zoom({0, 100, 50, 200}, rows, true), BrtChartScale::ZoomResult::Zoomed); // 100..150
    EXPECT_EQ(scale.axis(), (TemperatureAxis{100.0f, 150.0f}));
    EXPECT_TRUE(scale.zoomOutEnabled());
    EXPECT_TRUE(scale.zoomOut());
    EXPECT_EQ(scale.axis(), (TemperatureAxis{100.0f, 200.0f}));
    EXPECT_TRUE(scale.zoomOutEnabled());
    EXPECT_TRUE(scale.zoomOut());
    EXPECT_EQ(scale.axis(), (TemperatureAxis{0.0f, 200.0f}));
    EXPECT_EQ(scale.depth(), 0);
    EXPECT_FALSE(scale.zoomOutEnabled());
    EXPECT_FALSE(scale.zoomOut());
}

TEST(BrtChartScale, AFullStackRefusesFurtherZooms) {
    BrtChartScale scale;
    scale.reset();
    const VerticalScale rows{0.0, 200.0, 0.0, 200.0};
    // A stack of `kZoomLevels` entries holds the unzoomed axis plus kZoomLevels − 1 zooms.
    for (int i = 1; i < kZoomLevels; ++i)
        ASSERT_EQ(scale.zoom({0, 0, 50, 100}, rows, true), BrtChartScale::ZoomResult::Zoomed);
    EXPECT_EQ(scale.zoom({0, 0, 50, 100}, rows, true), BrtChartScale::ZoomResult::StackFull);
    EXPECT_EQ(scale.depth(), kZoomLevels - 1);
}

// x = 50 + (t − start) / span · (width − 50). With width 1050 and span 100, t = 1050 gives 50 +
// 0.5 · 1000 = 550.
TEST(TimeWindow, HorizontalPositionKeepsTheFiftyPixelMargin) {
    TimeWindow w;
    w.startAt(1000, 100);
    EXPECT_DOUBLE_EQ(w.xOf(1000, 1050), 50.0);
    EXPECT_DOUBLE_EQ(w.xOf(1050, 1050), 550.0);
    EXPECT_DOUBLE_EQ(w.xOf(1100, 1050), 1050.0);
    EXPECT_DOUBLE_EQ(w.timeAtX(550.0, 1050), 1050.0);
}

TEST(TimeWindow, ScrollPutsTheNewestSampleAtFourFifths) {
    TimeWindow w;
    w.startAt(1000, 100);
    EXPECT_FALSE(w.isBeyond(1100)); // x = width: still on the chart
    EXPECT_TRUE(w.isBeyond(1101));
    // The newest time lands at four fifths of the span: 1101 − 80 = 1021, and the end is 1021 +
    // 100 = 1121.
    w.scrollTo(1101, 1000);
    EXPECT_EQ(w.start, 1021);
    EXPECT_EQ(w.end, 1121);
    // A start before the oldest sample moves up to it.
    w.span = 1000;
    // 1150 − 800 = 350 would start before the oldest sample at 1000, so the start is raised to
    // 1000.
    w.scrollTo(1150, 1000);
    EXPECT_EQ(w.start, 1000);
    EXPECT_EQ(w.end, 2000);
}

TEST(WindowSelector, ItemsAndTheirSpans) {
    const char* texts[] = {"100 s", "200 s", "500 s", "1000 s", "2000 s", "5000 s", "10000 s", "20000 s", "50000 s", "100000 s"};
    for (size_t i = 0; i < kWindowSpans.size(); ++i) {
        EXPECT_EQ(windowSpanText(kWindowSpans[i]), texts[i]);
        EXPECT_EQ(windowSpanFromText(texts[i]), kWindowSpans[i]);
    }
    // Empty text falls back to the shortest span, 100 s.
    EXPECT_EQ(windowSpanFromText(""), 100);
}

// Records the whole-redraw flag of every change notice, keeping only the pol-diff notices that
// come from BRT samples.
class Recorder : public LiveChartsListener {
public:
    void brtChanged(bool whole) override { brt.push_back(whole); }
    void polDiffChanged(PolDiffSource source, bool whole) override {
        if (source == PolDiffSource::Brt) pd.push_back(whole);
    }
    std::vector<bool> brt, pd;
};

// A sample of two temperatures per receiver, then the two trailing values of the BRT sample's
// base.
std::vector<float> flat(float t, int receivers) {
    std::vector<float> v(2 * receivers, t);
    v.push_back(45.0f);
    v.push_back(180.0f);
    return v;
}

TEST(LiveCharts, DrawsOnlyTheNewSampleUntilAScrollOrANewAxis) {
    LiveCharts charts;
    Recorder rec;
    charts.addListener(&rec);
    charts.addBrtSample(true, 5000, flat(150.0f, 2)); // new file: whole, axis 0..170
    charts.addBrtSample(false, 5001, flat(160.0f, 2)); // same top
    charts.addBrtSample(false, 5002, flat(175.0f, 2)); // 170 -> 200
    charts.addBrtSample(false, 5100, flat(175.0f, 2)); // at the window end: still inside
    charts.addBrtSample(false, 5101, flat(175.0f, 2)); // beyond: scroll
    // Highest 151 gives the axis 0..170. Then 161 fits, and 176 raises the top to 200, a whole
    // redraw. 5100 still equals the window end, while 5101 scrolls to 5021..5121, another whole
    // redraw.
    EXPECT_EQ(rec.brt, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(charts.brtWindow().start, 5021);
    EXPECT_EQ(charts.brtWindow().end, 5121);
    EXPECT_EQ(charts.brtScale().axis().top, 200.0f);
    charts.removeListener(&rec);
}

TEST(LiveCharts, ANewFileResetsScaleWindowAndZoom) {
    LiveCharts charts;
    charts.addBrtSample(true, 100, flat(500.0f, 1));
    ASSERT_EQ(charts.brtScale().axis().top, 600.0f);
    const VerticalScale rows{0.0, 600.0, 0.0, 600.0};
    ASSERT_EQ(charts.zoomBrt({60, 100, 200, 300}, rows), BrtChartScale::ZoomResult::Zoomed);
    // A new file resets everything: the zoom depth, the ring of samples and the window start. 20 K
    // gives highest 21, so the top becomes 25.
    charts.addBrtSample(true, 9000, flat(20.0f, 1));
    EXPECT_EQ(charts.brtScale().depth(), 0);
    EXPECT_EQ(charts.brtScale().axis().top, 25.0f);
    EXPECT_EQ(charts.brtScale().highestSeen(), 21);
    EXPECT_EQ(charts.brt().ring().counter(), 0);
    EXPECT_EQ(charts.brtWindow().start, 9000);
}

TEST(LiveCharts, TheWindowSelectorAppliesAtOnce) {
    LiveCharts charts;
    for (int t = 0; t <= 150; ++t) charts.addBrtSample(t == 0, 1000 + t, flat(100.0f, 1));
    charts.setWindowSpan(1000);
    // The new span is applied at once with the newest sample, 1150, at four fifths. For span 100
    // that gives 1150 + 20 − 100 = 1070..1170.
    EXPECT_EQ(charts.brtWindow().start, 1000); // 1150 + 200 - 1000 would start before the file
    EXPECT_EQ(charts.brtWindow().end, 2000);
    charts.setWindowSpan(100);
    EXPECT_EQ(charts.brtWindow().start, 1070);
    EXPECT_EQ(charts.brtWindow().end, 1170);
}

} // namespace
} // namespace kalto
