#pragma once
// The housekeeping sensors' linear law, value = (A + V) x G, and its calibration by two
// reference points. Sensors are numbered 1..8: receivers 1..6, 7 the environment
// temperature, 8 the pressure. Point i belongs to sensor i / 2 + 1; its partner is the
// other point of the same sensor.
#include <array>
#include <cstdint>
#include "link/command_arguments.h"
#include "link/link_records.h"

namespace kalto {

constexpr int kSensorCount = 8;
constexpr int kEnvironmentSensor = 7;
constexpr int kPressureSensor = 8;
constexpr int kCalibrationPoints = 2 * kSensorCount;
constexpr double kKelvinOffset = 273.15;

// What the page holds and exchanges with the radiometer.
struct SensorCoefficients {
    std::array<int32_t, kSensorCount> calibrated{};
    std::array<float, 7> offsets{}; // sensors 1..7, V
    std::array<float, 7> gains{};
    float pressureOffset = 0.0f;
    float pressureGain = 1.0f;

    float offset(int sensor) const { return sensor == kPressureSensor ? pressureOffset : offsets[sensor - 1]; }
    float gain(int sensor) const { return sensor == kPressureSensor ? pressureGain : gains[sensor - 1]; }
    void set(int sensor, float offset, float gain);
    // Kelvin for temperature sensors, hPa for the pressure sensor.
    double convert(int sensor, double volts) const { return (offset(sensor) + volts) * gain(sensor); }
};

SensorCalibrationUpload uploadOf(const SensorCoefficients& c);
// LOAD_SENS_CAL: the flags of all eight sensors, the offsets and gains of the receivers
// the radiometer has, the environment and the pressure pair.
void applyLoaded(SensorCoefficients& c, const SensorCalibrationReply& reply);

// The measured points. Acquired flags are never cleared, so measuring one point again
// recomputes at once with its partner's last measurement.
struct CalibrationPoints {
    std::array<float, kCalibrationPoints> volts{};
    std::array<float, kCalibrationPoints> references{}; // K or hPa
    std::array<int32_t, kCalibrationPoints> acquired{};
};

// Noted when a Measure button is pressed; the reply uses these values even when the
// reference field has changed meanwhile.
struct PendingPoint {
    int point = 0;
    int partner = 1;
    int sensor = 1;
    bool temperature = true;
    float reference = 0.0f; // as typed: °C or hPa
};
PendingPoint notePoint(int point, float referenceAsTyped);

enum class PointOutcome { WaitingForPartner, Conflict, Calibrated };

struct PointResult {
    PointOutcome outcome = PointOutcome::WaitingForPartner;
    int sensor = 1;
    bool temperature = true;
};

// The ACQU_SENS_DAT reply for a noted point: records it and, once both points of the
// sensor are known and their references differ, sets the sensor's coefficients and
// marks it calibrated.
PointResult acquirePoint(CalibrationPoints& points, SensorCoefficients& coefficients, const PendingPoint& pending,
                         float volts);

} // namespace kalto
