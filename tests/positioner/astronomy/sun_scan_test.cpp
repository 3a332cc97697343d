/*
 * Tests the sun scan used to find positioner misalignment. scanGeometry derives step and point
 * count from a span. scanRefusal checks connection, sun elevation and positioner in that order.
 * misalignmentText formats a result with its turn direction. SunScan must be started with a mode
 * and geometry before takePoint stores values by index. Each receiver owns two values, and its H
 * channel sits at index 2 × receiver. misalignment compares the real and positioner angles at the
 * first H channel maximum.
 */
#include <gtest/gtest.h>
#include <vector>
#include "positioner/astronomy/sun_scan.h"
#include "common/leading_number.h"

namespace kalto::astro {
namespace {

// The cases fit step 0.5 from span 15 up, 0.3 from 10, 0.2 from 5 and 0.1 below. The point count
// is the whole steps in the span plus one, e.g. 10 / 0.3 = 33.3, so 33 + 1 = 34, and 14.9 / 0.3 =
// 49.7, so 49 + 1 = 50.
TEST(ScanGeometry, stepAndPointsFollowTheSpan) {
    struct Case {
        float span, step;
        int32_t points;
    };
    for (const Case c : {Case{15, 0.5f, 31}, Case{10, 0.3f, 34}, Case{5, 0.2f, 26}, Case{2, 0.1f, 21},
                         Case{70, 0.5f, 141}, Case{14.9f, 0.3f, 50}, Case{4.9f, 0.1f, 50}}) {
        const auto g = scanGeometry(c.span);
        EXPECT_FLOAT_EQ(g.step, c.step) << c.span;
        EXPECT_EQ(g.points, c.points) << c.span;
    }
}

TEST(ScanGeometry, everySpanItemLeadsWithItsSpan) {
    const auto items = spanItems();
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(leadingInt(items[0]), 2);
    EXPECT_EQ(leadingInt(items[1]), 5);
    // The items run 2, 5, 10, 15 … 70. Their spans must all fit within kMaxScanPoints.
    for (size_t i = 2; i < items.size(); ++i) EXPECT_EQ(leadingInt(items[i]), 5 * static_cast<int>(i));
    for (const auto& item : items) EXPECT_LE(scanGeometry(static_cast<float>(leadingInt(item))).points, kMaxScanPoints);
}

TEST(ScanRefusal, connectionThenSunThenPositioner) {
    EXPECT_EQ(scanRefusal(false, 3, false), "Not connected to radiometer!| |No Connection");
    // Exactly 5.0 degrees is refused and 5.1 passes, so the sun must be above 5 degrees.
    EXPECT_EQ(scanRefusal(true, 5.0, false),
              "The sun's elevation angle is too low for scanning.|Operation aborted...|Sun out of Range");
    EXPECT_EQ(scanRefusal(true, 5.1, false), "No positioner found!| |No Positioner");
    EXPECT_EQ(scanRefusal(true, 30, true), "");
}

TEST(MisalignmentText, signAndModeChooseTheTurn) {
    // Negative azimuth results turn CW, and zero or positive turn CCW. Elevation uses up and dwn.
    // Values are right-aligned to seven characters with two decimals.
    EXPECT_EQ(misalignmentText(ScanMode::Azimuth, -0.6f), "  -0.60\u00b0 (turn CW)");
    EXPECT_EQ(misalignmentText(ScanMode::Azimuth, 0.6f), "   0.60\u00b0 (turn CCW)");
    EXPECT_EQ(misalignmentText(ScanMode::Azimuth, 0.0f), "   0.00\u00b0 (turn CCW)");
    EXPECT_EQ(misalignmentText(ScanMode::Elevation, -1.25f), "  -1.25\u00b0 (turn up)");
    EXPECT_EQ(misalignmentText(ScanMode::Elevation, 1.25f), "   1.25\u00b0 (turn dwn)");
    EXPECT_STREQ(scanModeTexts(ScanMode::Azimuth).resultLabel, "(Real Azimuth -- Pos. Azimuth)");
    EXPECT_STREQ(scanModeTexts(ScanMode::Elevation).caption, "Adjust Elevation");
}

// A scan of two receivers whose H channel of receiver `peakReceiver` peaks at `peaks`.
SunScan scanWithPeaks(const ScanGeometry& g, float sunAngle, std::vector<int> peaks, int peakReceiver = 0) {
    SunScan scan;
    scan.start(ScanMode::Azimuth, g);
    for (int i = 0; i < g.points; ++i) {
        std::vector<float> values(4, 10.0f);
        for (int p : peaks)
            if (i == p) values[2 * peakReceiver] = 500.0f;
        scan.takePoint(i, sunAngle + 0.01f * i, values);
    }
    return scan;
}

TEST(SunScan, misalignmentIsTheRealAngleLessThePositionerAngleAtTheFirstMaximum) {
    const auto g = scanGeometry(15);
    // The positioner looked at 180 - 7.5 + i * 0.5; the strongest point is i = 16.
    const auto scan = scanWithPeaks(g, 180.0f, {16, 20});
    ASSERT_TRUE(scan.misalignment(0));
    // Points 16 and 20 tie at 500, and the first one wins. The real angle is 180.16 and the
    // positioner angle is 172.5 + 8 = 180.5, so the misalignment is -0.34.
    const float expected = (180.0f + 0.16f) - (180.0f - 7.5f + 16 * 0.5f);
    EXPECT_NEAR(*scan.misalignment(0), expected, 1e-4);
    EXPECT_EQ(misalignmentText(ScanMode::Azimuth, *scan.misalignment(0)), "  -0.34\u00b0 (turn CW)");
}

TEST(SunScan, aReceiverWithoutAnyValueAboveZeroShowsNoMisalignment) {
    SunScan scan;
    scan.start(ScanMode::Elevation, scanGeometry(5));
    // The H channels are values 0 and 2, and they hold -1 and 0. The 3 sits in receiver 0's other
    // channel, so no receiver has an H value above zero.
    const std::vector<float> values{-1.0f, 3.0f, 0.0f, 0.0f};
    for (int i = 0; i < 26; ++i) scan.takePoint(i, 30.0f, values);
    EXPECT_FALSE(scan.misalignment(0));
    EXPECT_FALSE(scan.misalignment(1));
    EXPECT_FALSE(scan.misalignment(6));
}

TEST(SunScan, reEvaluatesForAnotherReceiver) {
    const auto scan = scanWithPeaks(scanGeometry(10), 100.0f, {3}, 1);
    // The expected values are written relative to 100. Receiver 0 has all values equal, so point 0
    // wins: 0 - (0 - 5) = 5. Receiver 1 peaks at point 3: 0.03 - (0.9 - 5) = 4.13.
    EXPECT_NEAR(*scan.misalignment(0), 0.0f - (0 - 5.0f), 1e-4); // all equal: the first point wins
    EXPECT_NEAR(*scan.misalignment(1), 0.03f - (3 * 0.3f - 5.0f), 1e-4);
}

TEST(SunScan, refusesPointsOutsideItsTables) {
    SunScan scan;
    scan.start(ScanMode::Azimuth, scanGeometry(70));
    const std::vector<float> twelve(12, 1.0f), thirteen(13, 1.0f);
    // Although span 70 gives 141 points, indices up to 199 are stored. Twelve values, six
    // receivers, is the largest accepted set.
    EXPECT_TRUE(scan.takePoint(199, 1.0f, twelve));
    EXPECT_FALSE(scan.takePoint(200, 1.0f, twelve));
    EXPECT_FALSE(scan.takePoint(-1, 1.0f, twelve));
    EXPECT_FALSE(scan.takePoint(5, 1.0f, thirteen));
    EXPECT_EQ(scan.lastIndex(), 199);
    EXPECT_EQ(scan.plot(0).size(), 1u);
    // isLast compares with the geometry's last index, 140, not with the highest stored index.
    EXPECT_TRUE(scan.isLast(140));
    EXPECT_FALSE(scan.isLast(139));
}

TEST(SunScan, plotsTheReceiversHChannelInIndexOrder) {
    SunScan scan;
    scan.start(ScanMode::Azimuth, scanGeometry(2));
    scan.takePoint(1, 11.0f, std::vector<float>{1, 2, 3, 4});
    // The points arrive out of order, yet plot returns them sorted by index. Receiver 1 reads
    // value 2 of each set.
    scan.takePoint(0, 10.0f, std::vector<float>{5, 6, 7, 8});
    const auto points = scan.plot(1);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].angle, 10.0f);
    EXPECT_EQ(points[0].value, 7.0f);
    EXPECT_EQ(points[1].value, 3.0f);
}

} // namespace
} // namespace kalto::astro
