/*
 * Checks the absolute calibration input fields: how typed text becomes a value and text when a
 * field is left, how angles are shown, and how integration times map to list items.
 */
#include <gtest/gtest.h>

#include "calibration/abscal_fields.h"

namespace kalto {
namespace {

// One field, the text typed into it, the value held before, and the value and text expected after
// leaving it.
struct FieldCase {
    const AbsCalField* field;
    const char* typed;
    float previous;
    float value;
    const char* text;
};

TEST(AbsCalFields, LeavingAFieldTakesTheLeadingNumberWithinItsRange) {
    // Text with no leading number reads as 0. Pressure is pulled into 200 to 1200 hPa, so "mbar"
    // and "nan" give 200 and 5000 gives 1200. An angle outside its range keeps the previous value:
    // elevation accepts -90 to 90, azimuth 0 up to but not 360.
    const FieldCase cases[] = {
        {&kPressureField, "mbar", 950, 200.0f, " 200.0 hPa"},
        {&kPressureField, "5000", 950, 1200.0f, "1200.0 hPa"},
        {&kPressureField, "  950 mbar", 1013, 950.0f, " 950.0 hPa"},
        {&kPressureField, "nan", 950, 200.0f, " 200.0 hPa"},
        {&kElevationField, "95", -90, -90.0f, " -90.0 DEG"},
        {&kElevationField, "90", -90, 90.0f, "  90.0 DEG"},
        {&kElevationField, "-90.0 DEG", 10, -90.0f, " -90.0 DEG"},
        {&kElevationField, "abc", 45, 0.0f, "   0.0 DEG"},
        {&kAzimuthField, "360", 180, 180.0f, " 180.0 DEG"},
        {&kAzimuthField, "359.9", 180, 359.9f, " 359.9 DEG"},
        {&kAzimuthField, "-1", 12.5f, 12.5f, "  12.5 DEG"},
        {&kAzimuthField, "0", 12.5f, 0.0f, "   0.0 DEG"},
    };
    for (const auto& c : cases) {
        const AbsCalFieldValue v = leaveAbsCalField(*c.field, c.typed, c.previous);
        EXPECT_FLOAT_EQ(v.value, c.value) << c.field->control << " " << c.typed;
        EXPECT_EQ(v.text, c.text) << c.field->control << " " << c.typed;
    }
}

// The text is not right-aligned, only preceded by one space; 5.25 shows as 5.2.
TEST(AbsCalFields, AnglesOpenWithoutPadding) {
    EXPECT_EQ(absCalAngleText(-90.0f), " -90.0 DEG");
    EXPECT_EQ(absCalAngleText(180.0f), " 180.0 DEG");
    EXPECT_EQ(absCalAngleText(5.25f), " 5.2 DEG");
}

// The loop checks that every list item round-trips through its seconds back to its own index.
TEST(AbsCalFields, IntegrationTimeItemsAndTheirSeconds) {
    EXPECT_EQ(integrationSecondsOf("30 Seconds"), 30);
    EXPECT_EQ(integrationItemIndex(60), 5);
    EXPECT_EQ(kIntegrationItems[static_cast<size_t>(integrationItemIndex(60))], std::string("60 Seconds"));
    EXPECT_EQ(integrationItemIndex(10), 0);
    EXPECT_EQ(integrationItemIndex(0), 0);
    EXPECT_EQ(integrationItemIndex(600), 5);
    for (size_t i = 0; i < kIntegrationItems.size(); ++i)
        EXPECT_EQ(integrationItemIndex(integrationSecondsOf(kIntegrationItems[i])), static_cast<int>(i));
}

} // namespace
} // namespace kalto
