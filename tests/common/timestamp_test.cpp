/*
 * Checks that stamps count seconds from 2001-01-01 00:00:00, that leap years are handled, that
 * negative stamps fall before 2001, and that encoding and decoding give each other back.
 */
#include <gtest/gtest.h>
#include "common/timestamp.h"

using namespace kalto;

struct StampCase {
    int32_t stamp;
    CalendarTime time;
};

TEST(Timestamp, KnownStampsDecodeAndEncode) {
    // 99792000 is 1155 days: 1095 days for 2001 to 2003, then 31 days of January and 29 of leap
    // February 2004, landing on 1 March. 1461 days make four years with one leap day.
    const StampCase cases[] = {
        {0, {2001, 1, 1, 0, 0, 0}},
        {86400, {2001, 1, 2, 0, 0, 0}},
        {86400 * 365, {2002, 1, 1, 0, 0, 0}},
        {99792000, {2004, 3, 1, 0, 0, 0}},
        {99792000 - 86400, {2004, 2, 29, 0, 0, 0}},
        {86400 * 1461 - 1, {2004, 12, 31, 23, 59, 59}},
        {86400 * 1461, {2005, 1, 1, 0, 0, 0}},
        {-1, {2000, 12, 31, 23, 59, 59}},
    };
    for (const auto& c : cases) {
        const CalendarTime t = decodeTimestamp(c.stamp);
        EXPECT_EQ(t.year, c.time.year) << c.stamp;
        EXPECT_EQ(t.month, c.time.month) << c.stamp;
        EXPECT_EQ(t.day, c.time.day) << c.stamp;
        EXPECT_EQ(t.hour, c.time.hour) << c.stamp;
        EXPECT_EQ(t.minute, c.time.minute) << c.stamp;
        EXPECT_EQ(t.second, c.time.second) << c.stamp;
        EXPECT_EQ(encodeTimestamp(c.time), c.stamp);
    }
}

TEST(Timestamp, RoundTripOverManyDays) {
    // The step of 43237 seconds moves the time of day on each pass. 40*366 days stays below the
    // int32 limit.
    for (int32_t s = 0; s < 40 * 366 * 86400; s += 86400 / 2 + 37) {
        ASSERT_EQ(encodeTimestamp(decodeTimestamp(s)), s) << s;
    }
}
