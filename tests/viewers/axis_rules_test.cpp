/*
 * Tests the tick rules for chart axes. temperatureAxisTicks picks a step from a table by range and
 * chart height and puts the first tick on the next multiple at or above the bottom. timeAxisTicks
 * does the same for whole seconds. angleAxisTicks is a fixed list. valueAxisTicks applies a
 * ValueAxisRule that widens small ranges and also provides the step and the label format.
 */
#include <gtest/gtest.h>

#include "viewers/axis_rules.h"

namespace kalto {
namespace {

// One temperature range on a chart of the given pixel height, with the step and first tick it must
// get.
struct TemperatureCase {
    double bottom, top;
    int height;
    double step;
    double first;
};

// The "rough" notes give the step before it becomes a table entry; a lower chart gives a larger
// rough step, as 0..1000 gets 50 on 400 px but 100 on 200 px.
TEST(TemperatureAxis, StepComesFromTheTableByChartHeight) {
    const TemperatureCase cases[] = {
        {0, 0.5, 400, 1, 0},        // rough 0.025
        {0, 2000, 400, 100, 0},     // rough 100
        {0, 3000, 400, 500, 0},     // rough 150: no table entry, and never 200
        {100, 140, 400, 2, 100},    // rough 2
        {99, 159, 400, 3, 99},      // rough 3
        {0, 1000, 400, 50, 0},      // rough 50
        {0, 1000, 200, 100, 0},     // ten intervals
        {0, 900, 400, 50, 0},       // rough 45
        {12.3, 40, 400, 2, 14},     // first tick: next multiple above the bottom
        {20.0004, 60, 400, 2, 20.0004}, // within 0.001 of a multiple: the bottom itself
        {-7, 93, 400, 5, -5},       // a negative bottom still gets its first multiple above
        {50, 50, 400, 1, 50},       // empty range: taken as 1
    };
    for (const auto& c : cases) {
        const AxisTicks t = temperatureAxisTicks(c.bottom, c.top, c.height);
        EXPECT_EQ(t.step, c.step) << c.bottom << ".." << c.top << " on " << c.height;
        ASSERT_FALSE(t.values.empty()) << c.bottom << ".." << c.top;
        EXPECT_DOUBLE_EQ(t.values.front(), c.first) << c.bottom << ".." << c.top;
        // The last tick may not pass the top beyond a tiny tolerance.
        EXPECT_LE(t.values.back(), c.top + 1e-9);
    }
}

TEST(TemperatureAxis, TwoHundredKelvinIsNeverChosen) {
    // Ranges grow by 7% at each step from 0.1 to 20000, so rough steps pass through every part of
    // the table.
    for (double range = 0.1; range < 20000; range *= 1.07)
        EXPECT_NE(temperatureAxisTicks(0, range, 400).step, 200) << range;
}

// Even a 12-pixel chart over 0..10 gets both ends ticked with step 10.
TEST(TemperatureAxis, LowChartStillGetsTicks) {
    const AxisTicks t = temperatureAxisTicks(0, 10, 12);
    EXPECT_EQ(t.step, 10);
    EXPECT_EQ(t.values, (std::vector<double>{0, 10}));
}

// A huge range is capped at kMaxTicks, and an inverted range gives no ticks at all.
TEST(TemperatureAxis, DamagedRangesStayBounded) {
    EXPECT_LE(temperatureAxisTicks(-1e30, 1e30, 400).values.size(), kMaxTicks);
    EXPECT_TRUE(temperatureAxisTicks(100000, -100000, 400).values.empty());
}

// A time range in seconds, with the integer step and first tick it must get.
struct TimeCase {
    double start, end;
    int64_t step;
    int64_t first;
};

TEST(TimeAxis, StepAndFirstTick) {
    const TimeCase cases[] = {
        {0, 10800, 3600, 0},          // 3 hours: rough 2160 s gives 1-hour ticks
        {100, 10900, 3600, 3600},     // not on a multiple: the next multiple above
        {0, 3, 1, 0},                 // rough 0 counts as 1
        {0, 50, 10, 0},
        {5, 55, 10, 10},
        {0, 600, 120, 0},
        {0, 86400 * 2, 36000, 0},     // rough 34560
        {0, 86400 * 30, 86400, 0},    // a month: beyond the table
        {3600.5, 3700, 20, 3620},
    };
    for (const auto& c : cases) {
        const TimeTicks t = timeAxisTicks(c.start, c.end);
        EXPECT_EQ(t.step, c.step) << c.start << ".." << c.end;
        ASSERT_FALSE(t.values.empty());
        EXPECT_EQ(t.values.front(), c.first) << c.start << ".." << c.end;
        // Every tick lies on a multiple of the step and none passes the end.
        for (int64_t v : t.values) EXPECT_EQ(v % t.step, 0);
        EXPECT_LE(double(t.values.back()), c.end);
    }
    // With step 3600 the end 10800 is itself a multiple, so all four ticks appear, the end
    // included.
    EXPECT_EQ(timeAxisTicks(0, 10800).values, (std::vector<int64_t>{0, 3600, 7200, 10800}));
}

TEST(AngleAxis, MinusNinetyToThreeSixtyEveryFortyFive) {
    EXPECT_EQ(angleAxisTicks(), (std::vector<int>{-90, -45, 0, 45, 90, 135, 180, 225, 270, 315, 360}));
    // The constants span 460 degrees, ten more than the 450 the ticks cover.
    EXPECT_EQ(kAngleTop - kAngleBottom, 460);
}

struct ValueCase {
    // rule is a function returning a reference, so each case can name housekeepingValueRule or
    // stabilityRule.
    const ValueAxisRule& (*rule)();
    double bottom, top;
    double shownTop;
    double step;
    std::vector<double> ticks;
};

// A range below the rule's minimum is widened upward: 1013..1013.5 is shown to 1015 and 0..0 to
// 0.01. Cases with no ticks listed check only the top and the step.
TEST(HousekeepingAxes, MinimumRangesStepsAndTicks) {
    const ValueCase cases[] = {
        {&housekeepingValueRule, 1012, 1014, 1014, 1, {1012, 1013, 1014}},
        {&housekeepingValueRule, 1013, 1013.5, 1015, 1, {1013, 1014, 1015}}, // widened to 2
        {&housekeepingValueRule, 280, 320, 320, 5, {280, 285, 290, 295, 300, 305, 310, 315, 320}},
        {&housekeepingValueRule, 0, 140, 140, 15, {0, 15, 30, 45, 60, 75, 90, 105, 120, 135}},
        {&housekeepingValueRule, 0, 3000, 3000, 200, {}},
        {&stabilityRule, 0, 0.01, 0.01, 0.01, {0, 0.01}},
        {&stabilityRule, 0, 0, 0.01, 0.01, {0, 0.01}}, // widened to 0.01
        {&stabilityRule, 0, 0.3, 0.3, 0.04, {0, 0.04, 0.08, 0.12, 0.16, 0.2, 0.24, 0.28}},
        {&stabilityRule, 0, 50, 50, 4, {}},
    };
    for (const auto& c : cases) {
        const AxisTicks t = valueAxisTicks(c.rule(), c.bottom, c.top);
        EXPECT_DOUBLE_EQ(t.top, c.shownTop) << c.bottom << ".." << c.top;
        EXPECT_DOUBLE_EQ(t.step, c.step) << c.bottom << ".." << c.top;
        if (c.ticks.empty()) continue;
        ASSERT_EQ(t.values.size(), c.ticks.size()) << c.bottom << ".." << c.top;
        // EXPECT_NEAR because decimal steps such as 0.04 pile up rounding over several ticks.
        for (size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(t.values[i], c.ticks[i], 1e-9);
    }
    EXPECT_STREQ(housekeepingValueRule().labelFormat, "%4.0f");
    EXPECT_STREQ(stabilityRule().labelFormat, "%5.3f");
}

} // namespace
} // namespace kalto
