/*
 * Checks the two-point calibration of the sensor page. notePoint turns a point number and a
 * reference value into a pending point that names its partner and sensor. acquirePoint stores the
 * measured volts in CalibrationPoints and, once the partner has a measurement, fits offset and
 * gain into SensorCoefficients. The coefficients follow T = gain * (volts + offset), with
 * temperatures in kelvin, and travel to and from the radiometer through uploadOf and applyLoaded.
 */
#include <gtest/gtest.h>

#include "link/command_codes.h"
#include "link/lan_frame.h"
#include "positioner/sensors/sensor_texts.h"
#include "positioner/sensors/two_point.h"

namespace kalto {
namespace {

// Stands in for the page's state; measure parses a typed reference field the way the page does and
// acquires one point.
struct Page {
    CalibrationPoints points;
    SensorCoefficients coefficients;
    PointResult measure(int point, const char* field, float volts) {
        return acquirePoint(points, coefficients, notePoint(point, referenceValue(field)), volts);
    }
};

TEST(TwoPoint, PointsPartnersAndSensors) {
    struct Case {
        int point, partner, sensor;
        bool temperature;
    };
    // In the listed cases, points pair as 2k and 2k+1 and belong to sensor k+1. Points 14 and 15
    // of sensor 8 are pressure, and the rest are temperatures.
    for (const Case& c : {Case{0, 1, 1, true}, Case{1, 0, 1, true}, Case{11, 10, 6, true}, Case{12, 13, 7, true},
                          Case{13, 12, 7, true}, Case{14, 15, 8, false}, Case{15, 14, 8, false}}) {
        const PendingPoint p = notePoint(c.point, 1.0f);
        EXPECT_EQ(p.partner, c.partner) << c.point;
        EXPECT_EQ(p.sensor, c.sensor) << c.point;
        EXPECT_EQ(p.temperature, c.temperature) << c.point;
    }
}

TEST(TwoPoint, TwoTemperaturesGiveOffsetAndGainInEitherOrder) {
    for (bool reversed : {false, true}) {
        Page page;
        // Worked fit: 20 °C (293.15 K) at 1.000 V and 40 °C (313.15 K) at 1.100 V give gain 20 /
        // 0.1 = 200 and offset 293.15 / 200 - 1.000 = 0.46575. Then 1.050 V converts to 200 *
        // 1.51575 = 303.15 K, which is 30.0 °C.
        const PointResult first = reversed ? page.measure(1, " 40.0°C", 1.100f) : page.measure(0, " 20.0°C", 1.000f);
        EXPECT_EQ(first.outcome, PointOutcome::WaitingForPartner);
        // calibrated is indexed by sensor - 1, so index 0 is sensor 1.
        EXPECT_EQ(page.coefficients.calibrated[0], 0);
        const PointResult second = reversed ? page.measure(0, " 20.0°C", 1.000f) : page.measure(1, " 40.0°C", 1.100f);
        ASSERT_EQ(second.outcome, PointOutcome::Calibrated);
        EXPECT_NEAR(page.coefficients.offset(1), 0.46575, 1e-5);
        EXPECT_NEAR(page.coefficients.gain(1), 200.0, 1e-3);
        EXPECT_EQ(offsetText(page.coefficients.offset(1)), " 0.466 V");
        EXPECT_EQ(gainText(page.coefficients.gain(1)), " 200.0");
        EXPECT_EQ(page.coefficients.calibrated[0], 1);
        EXPECT_EQ(resultText(page.coefficients.convert(1, 1.050), true), " 30.0°C");
    }
}

TEST(TwoPoint, EqualReferencesAreAConflictAndChangeNothing) {
    Page page;
    // set alone does not mark the sensor as calibrated; its flag stays 0.
    page.coefficients.set(kEnvironmentSensor, 0.5f, 100.0f);
    page.measure(12, " 25.0°C", 1.0f);
    const PointResult r = page.measure(13, " 25.0°C", 1.2f);
    EXPECT_EQ(r.outcome, PointOutcome::Conflict);
    EXPECT_TRUE(r.temperature);
    EXPECT_EQ(page.coefficients.offset(kEnvironmentSensor), 0.5f);
    EXPECT_EQ(page.coefficients.gain(kEnvironmentSensor), 100.0f);
    EXPECT_EQ(page.coefficients.calibrated[kEnvironmentSensor - 1], 0);
    // The conflicting point is still recorded as acquired.
    EXPECT_EQ(page.points.acquired[13], 1);
    // Measuring one point again later recomputes with the partner's last measurement.
    EXPECT_EQ(page.measure(12, " 5.0°C", 0.9f).outcome, PointOutcome::Calibrated);
}

TEST(TwoPoint, PressureInHectopascalAndItsOwnPair) {
    Page page;
    page.measure(14, "900 hPa", 3.6f);
    // 900 hPa at 3.6 V and 1100 hPa at 4.4 V give gain 200 / 0.8 = 250 and offset 900 / 250 - 3.6
    // = 0, so 4.0 V converts to 1000 hPa.
    ASSERT_EQ(page.measure(15, "1100 hPa", 4.4f).outcome, PointOutcome::Calibrated);
    EXPECT_NEAR(page.coefficients.pressureGain, 250.0, 1e-3);
    EXPECT_NEAR(page.coefficients.pressureOffset, 0.0, 1e-5);
    EXPECT_EQ(page.coefficients.calibrated[7], 1);
    EXPECT_EQ(resultText(page.coefficients.convert(kPressureSensor, 4.0), false), " 1000.0 hPa");
    // Re-measuring point 15 with point 14's reference is a conflict.
    EXPECT_EQ(page.measure(15, "900 hPa", 4.4f).outcome, PointOutcome::Conflict);
}

TEST(TwoPoint, UploadIsARequestOf101Bytes) {
    SensorCoefficients c;
    c.calibrated = {1, 0, 1, 0, 0, 0, 1, 1};
    c.set(7, 0.25f, 101.0f);
    c.set(8, 0.5f, 240.0f);
    CommandArguments args;
    args.sensorCalibration = uploadOf(c);
    std::vector<uint8_t> request;
    EXPECT_EQ(buildRequest(SEND_SENS_CAL, 0, args, request), 101u);
    // The upload arrays are indexed by sensor - 1, so sensor 7's offset sits at index 6; the
    // pressure sensor has its own gain field.
    EXPECT_EQ(args.sensorCalibration.offsets[6], 0.25f);
    EXPECT_EQ(args.sensorCalibration.pressureGain, 240.0f);
}

TEST(TwoPoint, LoadedCoefficientsFillTheReceiversThereAreAndBothSpecialSensors) {
    SensorCalibrationReply reply;
    reply.calibrated = {1, 1, 0, 0, 0, 0, 1, 0};
    // Only the first receivers entries are taken, so sensor 3 keeps 0 even though the reply
    // carries 9.0 for it.
    reply.receivers = 2;
    reply.offsets = {0.1f, 0.2f, 9.0f};
    reply.gains = {100.0f, 110.0f, 9.0f};
    reply.environmentOffset = 0.3f;
    reply.environmentGain = 120.0f;
    reply.pressureOffset = 0.4f;
    reply.pressureGain = 250.0f;
    SensorCoefficients c;
    applyLoaded(c, reply);
    EXPECT_EQ(c.calibrated, reply.calibrated);
    EXPECT_EQ(c.offset(2), 0.2f);
    EXPECT_EQ(c.gain(2), 110.0f);
    EXPECT_EQ(c.offset(3), 0.0f);
    EXPECT_EQ(c.gain(kEnvironmentSensor), 120.0f);
    EXPECT_EQ(c.offset(kPressureSensor), 0.4f);
}

} // namespace
} // namespace kalto
