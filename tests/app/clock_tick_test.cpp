/*
 * Checks which wall-clock second starts archiving and how local time and date are shown. The cases
 * probe the start second, the seconds on either side, a minute that is a multiple of five, and the
 * first and last matching minutes of the day.
 */
#include <gtest/gtest.h>
#include "app/clock_tick.h"

using namespace kalto;

TEST(ClockTick, ArchivingStartsThirtySecondsPastEveryFifthMinutePlusTwo) {
    const struct {
        int h, m, s;
        bool starts;
    } cases[] = {
        {10, 7, 30, true}, {10, 7, 31, false}, {10, 5, 30, false}, {10, 7, 29, false},
        {0, 2, 30, true},  {23, 57, 30, true}, {0, 0, 0, false},   {12, 52, 30, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isArchivingTick(CalendarTime{2024, 3, 5, c.h, c.m, c.s}), c.starts)
            << c.h << ":" << c.m << ":" << c.s;
}

TEST(ClockTick, LocalTimeAndDateTexts) {
    // Single-digit hour, minute, second, day and month are zero-padded to two places.
    const CalendarTime t{2024, 3, 5, 9, 5, 3};
    EXPECT_EQ(localTimeText(t), "L.Time: 09:05:03");
    EXPECT_EQ(localDateText(t), "L.Date: 05.03.2024");
}
