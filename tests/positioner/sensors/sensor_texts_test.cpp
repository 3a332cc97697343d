/*
 * Checks the sensor page's text helpers: reference fields rewritten into their shown form, panel
 * values, status words, and file names cut to what the page shows.
 */
#include <gtest/gtest.h>

#include "positioner/sensors/sensor_texts.h"

namespace kalto {
namespace {

TEST(SensorTexts, ReferenceFieldsAreRewritten) {
    struct Case {
        const char* typed;
        bool temperature;
        const char* shown;
    };
    // Unit text after the number is dropped, and a field with no number reads as 0. Pressure keeps
    // whole hPa (1013.7 shows as 1013), and -5 shows as 0.
    for (const Case& c : {Case{"20", true, " 20.0°C"}, Case{"-5.25 C", true, " -5.2°C"}, Case{"   in °C", true, "  0.0°C"},
                          Case{"-5", false, "0 hPa"}, Case{"1013.7", false, "1013 hPa"}, Case{"  in mbar", false, "0 hPa"}})
        EXPECT_EQ(normalisedReference(c.typed, c.temperature), c.shown) << c.typed;
}

TEST(SensorTexts, PanelsAndFileNames) {
    EXPECT_EQ(voltageText(1.05), " 1.050 V");
    EXPECT_EQ(fileGainText(200), " 200.00");
    EXPECT_EQ(resultText(303.15, true), " 30.0°C");
    EXPECT_STREQ(statusText(false), "UNCAL.");
    EXPECT_STREQ(statusText(true), "CALIB.");
    EXPECT_EQ(shownFileName("/data/cal/REC1.SCL"), "REC1.SCL");
    EXPECT_EQ(shownFileName("C:\\CAL\\ENV.SCL"), "ENV.SCL");
    // A long name with no separators is cut to 100 characters.
    EXPECT_EQ(shownFileName(std::string(150, 'x')).size(), 100u);
}

} // namespace
} // namespace kalto
