/*
 * Tests the sky query helpers: strict parsing of UTC time text, range checks on station and star
 * coordinates, and the ten-line position report.
 */
#include <gtest/gtest.h>
#include "positioner/astronomy/sky_query.h"

namespace kalto::astro {
namespace {

TEST(SkyQuery, readsOnlyRealUtcTimes) {
    const auto t = parseUtcTime("2024-02-29T23:59:58");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->year, 2024);
    EXPECT_EQ(t->day, 29);
    EXPECT_EQ(t->second, 58);
    // The rejected inputs are, in order: February 29 in a common year, month 13, a space as
    // separator, hour 24, a trailing Z, unpadded fields, empty text, a word, and minute 60.
    for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-05-06 07:08:09", "2024-05-06T24:00:00",
                            "2024-05-06T07:08:09Z", "2024-5-6T7:8:9", "", "yesterday", "2024-05-06T07:60:00"})
        EXPECT_FALSE(parseUtcTime(bad)) << bad;
}

// The fields are checked in the order latitude, longitude, right ascension, declination. An empty
// string means every value is in range.
TEST(SkyQuery, namesTheFirstCoordinateOutOfRange) {
    EXPECT_EQ(coordinateProblem({50, 7}, {}), "");
    EXPECT_EQ(coordinateProblem({90.5, 7}, {}), "latitude 90.5 is outside -90 .. 90");
    EXPECT_EQ(coordinateProblem({50, -181}, {}), "longitude -181 is outside -180 .. 180");
    EXPECT_EQ(coordinateProblem({50, 7}, {360.5, 0}), "right ascension 360.5 is outside 0 .. 360");
    EXPECT_EQ(coordinateProblem({50, 7}, {10, -91}), "declination -91 is outside -90 .. 90");
}

// Each line is the body name, a colon and panelText of the matching position. The Sun comes first,
// Neptune ninth and the star tenth.
TEST(SkyQuery, reportsTenBodiesWithTheirPanelTexts) {
    const CalendarTime t{2024, 5, 6, 7, 8, 9};
    const auto lines = skyReport(t, {50, 7}, {});
    ASSERT_EQ(lines.size(), 10u);
    const auto positions = skyPositions(t, {50, 7});
    EXPECT_EQ(lines[0], "Sun:" + panelText(positions[0]));
    EXPECT_EQ(lines[0], "Sun: 28.66\u00b0 /  98.13\u00b0");
    EXPECT_EQ(lines[9].substr(0, 5), "Star:");
    EXPECT_EQ(lines[8].substr(0, 8), "Neptune:");
}

} // namespace
} // namespace kalto::astro
