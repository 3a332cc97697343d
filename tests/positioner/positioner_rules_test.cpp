/*
 * Tests the positioner rules kept outside the GUI. They cover relative move targets, normalisation
 * of typed angle fields, driver parameter clamping, the random move button toggle, and the
 * radiometer configuration lists with their default positions.
 */
#include <gtest/gtest.h>
#include "link/command_codes.h"
#include "positioner/angle_fields.h"
#include "positioner/driver_parameters.h"
#include "positioner/manual_control.h"
#include "positioner/radiometer_configuration.h"
#include "positioner/relative_move.h"

namespace kalto {
namespace {

TEST(RelativeMove, AzimuthDoesNotWrapRound) {
    // Going below 0 or past 360 yields 0 rather than wrapping: 10 - 20 and 350 + 20 both give 0.
    // The flag set means the step is added.
    EXPECT_FLOAT_EQ(relativeAzimuthTarget(10, 20, false), 0.0f);
    EXPECT_FLOAT_EQ(relativeAzimuthTarget(350, 20, true), 0.0f);
    EXPECT_FLOAT_EQ(relativeAzimuthTarget(340, 19.5f, true), 359.5f);
    EXPECT_FLOAT_EQ(relativeAzimuthTarget(30, 20, false), 10.0f);
    EXPECT_FLOAT_EQ(relativeAzimuthTarget(20, 20, false), 0.0f);
}

TEST(RelativeMove, ElevationIsHeldAtTheEnds) {
    // Targets past either end are held at +90 or -90.
    EXPECT_FLOAT_EQ(relativeElevationTarget(85, 10, true), 90.0f);
    EXPECT_FLOAT_EQ(relativeElevationTarget(-85, 10, false), -90.0f);
    EXPECT_FLOAT_EQ(relativeElevationTarget(30, 10, false), 20.0f);
}

TEST(AngleFields, ClampsAndWriteBack) {
    const struct {
        AngleField field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {AngleField::ElevSteps, "120", "  90.00\xC2\xB0"},
        {AngleField::ElevSteps, "-3", "  0.00\xC2\xB0"},
        {AngleField::AziSteps, "200", "  150.00\xC2\xB0"},
        {AngleField::AziSteps, " 10 DEG", "  10.00\xC2\xB0"},
        {AngleField::MAStepAzi, "400", "  0.00\xC2\xB0"},
        {AngleField::MAStepAzi, "360", "  0.00\xC2\xB0"},
        {AngleField::MAStepAzi, "359.99", "  359.99\xC2\xB0"},
        {AngleField::MAStepAzi, "-1", "  0.00\xC2\xB0"},
        {AngleField::MAStepElev, "-95", "  -90.00\xC2\xB0"},
        {AngleField::MAStepElev, "abc", "  0.00\xC2\xB0"},
        {AngleField::RefElev, "91", "  90.00\xC2\xB0"},
        {AngleField::RefAzi, "361", "  0.00\xC2\xB0"},
        {AngleField::AziOffset, "400", "   0.00\xC2\xB0"},
        {AngleField::AziOffset, "-359.99", " -359.99\xC2\xB0"},
        {AngleField::AziOffset, "-360", "   0.00\xC2\xB0"},
        {AngleField::AziOffset, "12.5", "  12.50\xC2\xB0"},
    };
    // Each field has its own range. Elevation steps are held to 0 to 90 and azimuth steps stop at
    // 150. MAStepAzi and RefAzi fall to 0 outside 0 up to, but not including, 360. AziOffset falls
    // to 0 unless it lies strictly between -360 and 360. Text after the number and leading spaces
    // are ignored, and text that is not a number reads as 0. Output has two decimals and the UTF-8
    // degree sign.
    for (const auto& c : cases) EXPECT_EQ(normaliseAngleField(c.field, c.typed), c.shown) << c.typed;
    EXPECT_DOUBLE_EQ(angleFieldValue(AngleField::AziOffset, "-359.99"), -359.99);
    // 12.345 is shown rounded to two decimals with a leading space.
    EXPECT_EQ(positionText(12.345), " 12.35\xC2\xB0");
}

TEST(DriverParameters, ClampedIntoTheirRanges) {
    // Each parameter index has a minimum and maximum: index 0 rises to 50, index 4 drops to 220,
    // index 1 to 120 and index 3 rises to 150. Text that is not a number falls to index 5's
    // minimum of 150.
    EXPECT_EQ(driverParameterValue(0, "30"), 50);   // Az. Slow
    EXPECT_EQ(driverParameterValue(4, "250"), 220); // El. Fast Up
    EXPECT_EQ(driverParameterValue(1, "121"), 120);
    EXPECT_EQ(driverParameterValue(3, "149"), 150);
    EXPECT_EQ(driverParameterValue(5, "abc"), 150);
    EXPECT_EQ(driverParameterValue(2, " 77"), 77);
    EXPECT_EQ(driverParameterText(50), " 50");
    EXPECT_STREQ(driverParameterRules()[4].caption, "El. Fast Up:");
    const PositionerParameters p = driverParametersFrom({1, 2, 3, 4, 5, 6});
    // The array order matches the structure's fields, e.g. index 2 is elSlowDown and index 3 is
    // azFast.
    EXPECT_EQ(driverParameterArray(p), (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(p.elSlowDown, 3);
    EXPECT_EQ(p.azFast, 4);
}

TEST(RandomMove, CaptionIsTheState) {
    const RandomMoveStep start = nextRandomMove(kStartRandomMove);
    EXPECT_STREQ(start.caption, "Stop Random Move");
    EXPECT_EQ(start.command, POSI_START_RAND);
    const RandomMoveStep stop = nextRandomMove(start.caption);
    EXPECT_STREQ(stop.caption, "Start Random Move");
    EXPECT_EQ(stop.command, POSI_STOP_RAND);
    // Any caption other than the start caption stops the random move.
    EXPECT_EQ(nextRandomMove("anything").command, POSI_STOP_RAND);
}

TEST(RadiometerConfiguration, ListsAndPositions) {
    const auto& lists = configurationLists();
    EXPECT_EQ(lists[0].entries.size(), 10u);
    EXPECT_EQ(lists[0].entries[0], "      0 ms");
    EXPECT_EQ(lists[0].entries[9], "    900 ms");
    EXPECT_EQ(lists[3].entries[0], "      1");
    EXPECT_EQ(lists[4].entries[8], "    90%");
    EXPECT_EQ(lists[2].entries[2], " New Version (NL-422MP)");
    // Nothing picked: the defaults, the GPS list at the entry it shows.
    EXPECT_EQ(configurationPositions({-1, -1, -1, -1, -1}), (std::array<int32_t, 5>{1, 0, 2, 2, 2}));
    EXPECT_EQ(configurationPositions({9, 1, 0, 4, 8}), (std::array<int32_t, 5>{9, 1, 0, 4, 8}));
    // Each of these indices lies outside its list, so the defaults are used.
    EXPECT_EQ(configurationPositions({10, 2, 3, 5, 9}), (std::array<int32_t, 5>{1, 0, 2, 2, 2}));
}

} // namespace
} // namespace kalto
