/*
 * Checks axis ticks for calibration plots. niceTicks picks a step of 1, 2 or 5 times a power of
 * ten, near the span divided by the target count, and returns the whole multiples of that step
 * inside the range together with the decimals needed to print them. calTimeTicks picks hourly,
 * daily, weekly or longer spacing so that neighbouring ticks on an axis of the given pixel width
 * are at least the given number of pixels apart.
 */
#include <gtest/gtest.h>

#include "calibration/plot_ticks.h"
#include "common/timestamp.h"

namespace kalto {
namespace {

// Span 0.0068 over 5 is about 0.00136, which rounds up to 0.002. Its multiples in range are 0.014,
// 0.016 and 0.018, printed with three decimals.
TEST(PlotTicks, StepsOfOneTwoOrFiveAtWholeMultiples) {
    const PlotTicks gain = niceTicks(0.0123, 0.0191, 5);
    EXPECT_DOUBLE_EQ(gain.step, 0.002);
    EXPECT_EQ(gain.decimals, 3);
    EXPECT_EQ(tickLabel(gain.values.front(), gain.decimals), "0.014");
    EXPECT_EQ(tickLabel(gain.values.back(), gain.decimals), "0.018");

    const PlotTicks tsys = niceTicks(280.0, 620.0, 5);
    EXPECT_DOUBLE_EQ(tsys.step, 100.0);
    EXPECT_EQ(tsys.values, (std::vector<double>{300, 400, 500, 600}));
    EXPECT_EQ(tsys.decimals, 0);

    // An empty range gives no ticks. For -1..1 with 4 ticks the step is 0.5, and both endpoints
    // are whole multiples, so both are kept.
    EXPECT_TRUE(niceTicks(5.0, 5.0, 5).values.empty());
    EXPECT_EQ(niceTicks(-1.0, 1.0, 4).values, (std::vector<double>{-1.0, -0.5, 0.0, 0.5, 1.0}));
}

TEST(PlotTicks, TimeTicksByHoursOrDays) {
    const int32_t t0 = encodeTimestamp({2024, 5, 6, 10, 20, 0});
    // Six hours over 600 pixels puts one hour at 100 pixels, which meets the 90-pixel minimum. The
    // first tick is the first full hour after 10:20.
    const auto hours = calTimeTicks(t0, t0 + 6 * 3600, 600, 90);
    ASSERT_FALSE(hours.empty());
    EXPECT_EQ(hours.front().label, "06.05. 11:00");
    EXPECT_EQ(hours[1].time - hours[0].time, 3600);
    const auto days = calTimeTicks(t0, t0 + 20 * 86400, 600, 90);
    // Two days would be 60 pixels apart: weeks, counted from Monday 2001-01-01.
    EXPECT_EQ(days.front().label, "13.05.2024");
    EXPECT_EQ(days[1].time - days[0].time, 7 * 86400);
}

// Over 3 and 20 years the first gap must still be at least 90 pixels, and a whole number of 91-day
// steps.
TEST(PlotTicks, TimeTicksKeepTheirSpacingOverYears) {
    const int32_t t0 = encodeTimestamp({2002, 1, 1, 0, 0, 0});
    for (const double years : {3.0, 20.0}) {
        const double t1 = t0 + years * 365 * 86400;
        const auto ticks = calTimeTicks(t0, t1, 600, 90);
        ASSERT_GE(ticks.size(), 2u) << years;
        EXPECT_GE((ticks[1].time - ticks[0].time) * 600 / (t1 - t0), 90.0) << years;
        EXPECT_EQ((ticks[1].time - ticks[0].time) % (91 * 86400), 0) << years;
    }
}

} // namespace
} // namespace kalto
