/*
 * Checks the text and tick helpers of the live charts: padded values shown beside the chart, the
 * time and date of a sample, tick positions on the time, temperature and angle axes, and tick
 * labels whose number of decimals follows the step.
 */
#include <gtest/gtest.h>

#include "common/timestamp.h"
#include "datafiles/live/chart_texts.h"

namespace kalto {
namespace {

TEST(ChartTexts, NewestValuesBesideTheChart) {
    EXPECT_EQ(brtTemperatureText(283.14f), "283.1 K");
    // Values are padded to a fixed width, so 5.0 gets two leading spaces and lines up under 283.1.
    EXPECT_EQ(brtTemperatureText(5.0f), "  5.0 K");
    EXPECT_EQ(brtAngleText(-9.96f), "-10.0\u00B0");
    EXPECT_EQ(brtAngleText(45.0f), " 45.0\u00B0");
}

TEST(ChartTexts, TimeAndDateOfASample) {
    const int32_t t = encodeTimestamp({2024, 5, 6, 7, 8, 9});
    EXPECT_EQ(chartTimeText(t), "07:08:09");
    EXPECT_EQ(chartDateText(t), "06.05.2024");
    // Fractions of a second are dropped, not rounded: 0.99 s later still prints the same second.
    EXPECT_EQ(chartTimeText(t + 0.99), "07:08:09");
}

TEST(ChartTexts, TimeTicksAreWholeMultiplesSpacedForTheWidth) {
    TimeWindow w;
    w.startAt(1005, 100);
    // 1000 pixels for 100 s: 10 px per second, 100 px wanted -> every 10 s.
    const std::vector<int64_t> ticks = timeTicks(w, 1050, 100);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), 1010);
    EXPECT_EQ(ticks.back(), 1100);
    EXPECT_EQ(ticks[1] - ticks[0], 10);
    w.startAt(0, 100000);
    // 1650 px over 100000 s is about 60.6 s per pixel, so 100 px span about 6061 s; the tick after
    // 0 is expected at 7200, a coarser whole step.
    EXPECT_EQ(timeTicks(w, 1650, 100)[1], 7200);
}

TEST(ChartTexts, LinearTicksOfTheTemperatureAxis) {
    const LinearTicks t = linearTicks(0.0, 200.0);
    EXPECT_EQ(t.step, 50.0);
    EXPECT_EQ(t.values, (std::vector<double>{0, 50, 100, 150, 200}));
    EXPECT_EQ(brtTickLabel(150.0, t.step), "150");
    const LinearTicks pd = linearTicks(-3.0, 7.2);
    EXPECT_EQ(pd.step, 2.0);
    // Ticks stay inside the range: -3.0 .. 7.2 with a step of 2 gives -2 .. 6.
    EXPECT_EQ(pd.values.front(), -2.0);
    EXPECT_EQ(pd.values.back(), 6.0);
    EXPECT_EQ(brtTickLabel(60.5, 0.5), "60.5");
}

TEST(ChartTexts, AngleAxisTicks) {
    const std::vector<int> ticks = angleTicks();
    EXPECT_EQ(ticks.front(), -90);
    EXPECT_EQ(ticks.back(), 360);
    // -90 to 360 in 11 ticks is a spacing of 45 degrees.
    EXPECT_EQ(ticks.size(), 11u);
}

} // namespace
} // namespace kalto
