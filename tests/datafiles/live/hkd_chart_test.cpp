/*
 * Checks how the housekeeping charts choose their value axes and when they redraw. hkdAxis falls
 * back to a per-chart default range when the values are too narrow and inside it or reach below
 * -0.1, builds an axis around narrow values beyond it, and otherwise adds a margin of a twentieth
 * on both sides; hkdTickStep and hkdFirstTick then place the ticks and hkdTickLabel prints them.
 * LiveCharts recomputes the axes from the samples inside its time window and tells listeners which
 * charts must be redrawn whole.
 */
#include <gtest/gtest.h>

#include <vector>

#include "datafiles/live/hkd_axis.h"
#include "datafiles/live/hkd_charts.h"
#include "datafiles/live/live_charts.h"

namespace kalto {
namespace {

// Prints every tick of the axis, passing the axis step so the label gets enough decimals.
std::vector<std::string> labels(const ValueAxis& axis) {
    std::vector<std::string> out;
    for (double t : axis.ticks()) out.push_back(hkdTickLabel(t, axis.step));
    return out;
}

TEST(HkdAxis, AConstantValueFallsBackToTheChartsDefaultRange) {
    // A range of zero width inside the default gives 0 .. 320 with ticks every 100.
    const ValueAxis t = hkdAxis(HkdChart::Temperature, 293.15, 293.15);
    EXPECT_EQ(t.low, 0.0);
    EXPECT_EQ(t.high, 320.0);
    EXPECT_EQ(t.step, 100.0);
    EXPECT_EQ(t.firstTick, 0.0);
    EXPECT_EQ(labels(t), (std::vector<std::string>{"   0.0", " 100.0", " 200.0", " 300.0"}));

    // 0.005 wide is still too narrow, so pressure falls back to the same default top.
    const ValueAxis p = hkdAxis(HkdChart::Pressure, 100.0, 100.005);
    EXPECT_EQ(p.high, 320.0);

    const ValueAxis s = hkdAxis(HkdChart::Stability, 0.02, 0.02);
    EXPECT_EQ(s.low, 0.0);
    EXPECT_EQ(s.high, 0.1);
    EXPECT_EQ(s.step, 0.02);
    // One decimal would print 0.0 0.0 0.0 0.1 0.1 0.1: small steps get the decimals they need.
    EXPECT_EQ(labels(s), (std::vector<std::string>{"  0.00", "  0.02", "  0.04", "  0.06", "  0.08", "  0.10"}));
    // A step of 0.005 needs three decimals; the label keeps its width of six characters.
    EXPECT_EQ(hkdTickLabel(0.005, 0.005), " 0.005");
}

TEST(HkdAxis, NarrowValuesBeyondTheDefaultRangeGetAnAxisAroundThem) {
    // The station's pressure drawn against 0 .. 320 hPa would leave the chart blank.
    const ValueAxis p = hkdAxis(HkdChart::Pressure, 1006.8, 1006.8);
    // The axis spans 5 below and 5 above the value, and the step is 2, the first table entry not
    // below 10 / 6.
    EXPECT_DOUBLE_EQ(p.low, 1001.8);
    EXPECT_DOUBLE_EQ(p.high, 1011.8);
    EXPECT_EQ(p.step, 2.0);
    // Labels start at 1002, the first multiple of 2 above the low end.
    EXPECT_EQ(labels(p), (std::vector<std::string>{"1002.0", "1004.0", "1006.0", "1008.0", "1010.0"}));
    const ValueAxis t = hkdAxis(HkdChart::Temperature, 330.0, 330.005);
    EXPECT_LE(t.low, 330.0);
    EXPECT_GE(t.high, 330.005);
}

TEST(HkdAxis, ARangeReachingBelowMinusAPointOneFallsBack) {
    EXPECT_EQ(hkdAxis(HkdChart::Stability, -0.2, 0.5).high, 0.1);
    // From -0.1 the range is kept: it is 0.6 wide, a twentieth is 0.03, so the top is 0.53.
    EXPECT_DOUBLE_EQ(hkdAxis(HkdChart::Stability, -0.1, 0.5).high, 0.53);
    EXPECT_EQ(hkdAxis(HkdChart::Temperature, 1.0, 0.0).high, 320.0); // no values at all
}

TEST(HkdAxis, StepIsTheFirstTableEntryNotBelowASixthOfTheRange) {
    const std::pair<double, double> cases[] = {
        {0.0059, 0.001}, {0.0061, 0.002}, {0.059, 0.01}, {0.59, 0.1}, {3.0, 0.5}, {3.1, 1},
        {60.0, 10},     {100.0, 20},     {1200.0, 200}, {2400.0, 400}, {6000.0, 400},
    };
    // Each range is divided by six: 0.0059 / 6 is just under 0.001 and keeps it, 0.0061 / 6 is
    // just above and moves to 0.002. Both 2400 and 6000 give 400, the largest step these cases
    // reach.
    for (auto [range, step] : cases) EXPECT_DOUBLE_EQ(hkdTickStep(range / 6.0), step) << range;
}

TEST(HkdAxis, FirstTickRoundsDownOnlyWithinTwoHundredthsOfAStep) {
    struct Case {
        double low, step, first;
    };
    const Case cases[] = {
        {1000.5, 5.0, 1005.0}, {1000.05, 5.0, 1000.0}, {1000.0, 5.0, 1000.0}, {1000.1, 5.0, 1005.0},
        {0.3, 0.1, 0.3},       {0.301, 0.1, 0.3},      {0.303, 0.1, 0.4},     {-0.05, 0.02, -0.04},
    };
    // Within two hundredths of a step a low end rounds down to the tick below, else up: 1000.05 is
    // 0.01 of a step above 1000 and gives 1000, while 1000.1 is exactly 0.02 above and already
    // goes to 1005; -0.05 is half a step above -0.06 and gives -0.04.
    for (const Case& c : cases) EXPECT_NEAR(hkdFirstTick(c.low, c.step), c.first, 1e-9) << c.low;
}

TEST(HkdAxis, PressureAxisOfARealRange) {
    // The lowest label is the first multiple of the step 2 at or above the axis low end, 1002, and
    // the highest is 1012.
    const ValueAxis p = hkdAxis(HkdChart::Pressure, 1001.3, 1013.0);
    EXPECT_EQ(p.step, 2.0);
    EXPECT_DOUBLE_EQ(p.firstTick, 1002.0);
    EXPECT_EQ(labels(p).front(), "1002.0");
    EXPECT_EQ(labels(p).back(), "1012.0");
}

TEST(HkdCharts, SeriesOfEachChart) {
    // With two receivers the temperature chart draws series 0 to 2, the stability chart 3 and 4
    // and the pressure chart 5, following the order of the values in a sample.
    const HkdLayout layout{2};
    auto list = [](const HkdSeries& s) { return std::vector<int>(s.begin(), s.end()); };
    EXPECT_EQ(list(hkdChartSeries(HkdChart::Pressure, layout)), (std::vector<int>{5}));
    EXPECT_EQ(list(hkdChartSeries(HkdChart::Temperature, layout)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list(hkdChartSeries(HkdChart::Stability, layout)), (std::vector<int>{3, 4}));
}

// n = 1: environment T, receiver T, receiver stability, pressure, rain, spare.
std::vector<float> hkd(float env, float receiver, float stability, float pressure) {
    // Rain and the spare value are left at zero.
    return {env, receiver, stability, pressure, 0.0f, 0.0f};
}

TEST(HkdCharts, AxesFollowTheValuesInsideTheTimeWindow) {
    LiveCharts charts;
    // The first argument true starts a new file; later samples pass false.
    charts.addHkdSample(true, 0, hkd(280.0f, 300.0f, 0.01f, 1000.0f));
    // One value: pressure range too narrow, and beyond the fallback: an axis around it.
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Pressure).low, 995.0);
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Pressure).high, 1005.0);
    // A range of values gets a margin of a twentieth of it on both sides.
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Temperature).low, 279.0);
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Temperature).high, 301.0);

    charts.addHkdSample(false, 10, hkd(270.0f, 300.0f, 0.01f, 990.0f));
    // The pressures 990 and 1000 give a range of 10 and margins of 0.5; temperatures 270 .. 300
    // get 1.5, so the low end is 268.5.
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Pressure).low, 989.5);
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Pressure).high, 1000.5);
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Temperature).low, 268.5);

    for (int t = 20; t <= 100; t += 10) charts.addHkdSample(false, t, hkd(285.0f, 300.0f, 0.01f, 995.0f));
    // 270 K is still inside the window, so the low end does not move.
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Temperature).low, 268.5);
    // The next sample scrolls the window to 30 .. 130: the 270 K and 990 hPa values drop out.
    charts.addHkdSample(false, 110, hkd(285.0f, 300.0f, 0.01f, 995.0f));
    EXPECT_EQ(charts.hkdCharts().window().start, 30);
    // Left with 285 .. 300 the margin is 0.75, giving 284.25; pressure, now a single 995, again
    // gets 5 on either side.
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Temperature).low, 284.25);
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Pressure).low, 990.0);
    EXPECT_EQ(charts.hkdCharts().axis(HkdChart::Pressure).high, 1000.0);
}

// Records, for each call, which charts the listener is told to redraw whole.
class HkdRecorder : public LiveChartsListener {
public:
    void hkdChanged(const std::array<bool, kHkdChartCount>& whole) override { calls.push_back(whole); }
    std::vector<std::array<bool, kHkdChartCount>> calls;
};

TEST(HkdCharts, OnlyAChartWhoseAxisChangedIsDrawnAsAWhole) {
    LiveCharts charts;
    HkdRecorder rec;
    charts.addListener(&rec);
    charts.addHkdSample(true, 0, hkd(280.0f, 300.0f, 0.01f, 1000.0f));
    charts.addHkdSample(false, 1, hkd(290.0f, 300.0f, 0.01f, 1000.0f)); // inside 280..300
    charts.addHkdSample(false, 2, hkd(290.0f, 310.0f, 0.01f, 1000.0f)); // temperature widens
    ASSERT_EQ(rec.calls.size(), 3u);
    // The first sample redraws all three charts whole; a sample inside the axes redraws none
    // whole; the widened temperature redraws only the second entry whole.
    EXPECT_EQ(rec.calls[0], (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(rec.calls[1], (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(rec.calls[2], (std::array<bool, 3>{false, true, false}));
    // Unregistered while the recorder still exists, since it is destroyed before charts at the end
    // of the scope.
    charts.removeListener(&rec);
}

} // namespace
} // namespace kalto
