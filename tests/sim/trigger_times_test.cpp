/*
 * Tests how startTimeFor and stopTimeFor turn a measurement Definition's start and stop settings
 * into absolute times, measured against a given now or start.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "measurement/trigger_times.h"
#include "sim_test_support.h"

using namespace kalto::sim;
using kalto::sim::test::kMorning;

// With startMode 1, option 0 uses the full time and starts at once when it is already past, 1
// keeps only the time of day, 2 keeps only the minute and second within the hour, and larger
// values are a raster interval in seconds.
TEST(TriggerTimes, StartTimesByStartOption) {
    struct Case {
        const char* what;
        int32_t startTime;
        int32_t option;
        double expected;
    };
    // now is half a second past kMorning, so a start that falls "at once" returns now and not
    // kMorning.
    const double now = kMorning + 0.5; // 10:00:00.5
    const int32_t elevenYesterday = static_cast<int32_t>(kMorning - 86400 + 3600);
    const Case cases[] = {
        {"in the future", static_cast<int32_t>(kMorning + 600), 0, kMorning + 600},
        {"already past: at once", static_cast<int32_t>(kMorning - 600), 0, now},
        {"date ignored: today at that time", elevenYesterday, 1, kMorning + 3600},
        {"date ignored, time past: tomorrow", static_cast<int32_t>(kMorning - 86400 - 60), 1, kMorning + 86400 - 60},
        {"hour ignored: that minute this hour", static_cast<int32_t>(kMorning - 5 * 3600 + 1500), 2, kMorning + 1500},
        {"raster of 10 min from the start time", static_cast<int32_t>(kMorning + 61), 600, kMorning + 600},
        {"raster from now when the start is past", static_cast<int32_t>(kMorning - 7200), 900, kMorning + 900},
    };
    for (const auto& c : cases) {
        Definition d;
        d.startMode = 1;
        d.startTime = c.startTime;
        d.startOption = c.option;
        EXPECT_DOUBLE_EQ(startTimeFor(d, now), c.expected) << c.what;
    }
    // A default Definition starts immediately, at now.
    Definition immediate;
    EXPECT_DOUBLE_EQ(startTimeFor(immediate, now), now);
}

// stopMode 0 adds durationOrStop to the start; stopMode 1 takes it as a stop time, with stopOption
// 1 keeping only the time of day and 2 only the minute and second within the hour; termination 1
// gives an infinite stop.
TEST(TriggerTimes, StopTimesByStopModeAndOption) {
    Definition d;
    d.termination = 0;
    d.stopMode = 0;
    d.durationOrStop = 900;
    EXPECT_DOUBLE_EQ(stopTimeFor(d, kMorning), kMorning + 900);
    d.stopMode = 1;
    d.durationOrStop = static_cast<int32_t>(kMorning - 86400 * 3 + 7200);
    EXPECT_DOUBLE_EQ(stopTimeFor(d, kMorning), kMorning) << "a stop time already past ends at once";
    d.stopOption = 1;
    EXPECT_DOUBLE_EQ(stopTimeFor(d, kMorning), kMorning + 7200);
    d.stopOption = 2;
    d.durationOrStop = static_cast<int32_t>(kMorning - 86400 + 300);
    // A stop time 300 s past an hour becomes kMorning + 300, which still lies after the start at
    // kMorning + 10.
    EXPECT_DOUBLE_EQ(stopTimeFor(d, kMorning + 10), kMorning + 300);
    d.termination = 1;
    EXPECT_TRUE(std::isinf(stopTimeFor(d, kMorning)));
}
