/*
 * Keeps the eight sensors' offsets and gains and exchanges them with the radiometer's upload and
 * load records. It also solves a sensor's coefficients once both of its reference points are
 * measured. notePoint fixes a point's sensor, partner and kind when Measure is pressed.
 * acquirePoint later stores the reply's voltage, converting temperature references to kelvin, and
 * solves the linear law through the two points.
 */
#include "positioner/sensors/two_point.h"

namespace kalto {

void SensorCoefficients::set(int sensor, float offset, float gain) {
    // The pressure pair has its own fields; sensors 1..7 index the seven-element arrays at sensor
    // - 1, so sensor must lie in 1..8.
    if (sensor == kPressureSensor) {
        pressureOffset = offset;
        pressureGain = gain;
    } else {
        offsets[sensor - 1] = offset;
        gains[sensor - 1] = gain;
    }
}

SensorCalibrationUpload uploadOf(const SensorCoefficients& c) {
    SensorCalibrationUpload u;
    u.calibrated = c.calibrated;
    u.offsets = c.offsets;
    u.gains = c.gains;
    u.pressureOffset = c.pressureOffset;
    u.pressureGain = c.pressureGain;
    return u;
}

void applyLoaded(SensorCoefficients& c, const SensorCalibrationReply& reply) {
    c.calibrated = reply.calibrated;
    // Only the receivers the reply reports are taken, at most kMaxReceivers; the other receiver
    // entries keep their previous values.
    for (int r = 0; r < reply.receivers && r < kMaxReceivers; ++r) c.set(r + 1, reply.offsets[r], reply.gains[r]);
    c.set(kEnvironmentSensor, reply.environmentOffset, reply.environmentGain);
    c.set(kPressureSensor, reply.pressureOffset, reply.pressureGain);
}

PendingPoint notePoint(int point, float referenceAsTyped) {
    PendingPoint p;
    p.point = point;
    // Points pair as 0/1, 2/3 and so on: point 5 gives partner 4 and sensor 3.
    p.partner = point % 2 == 0 ? point + 1 : point - 1;
    p.sensor = point / 2 + 1;
    // Points 0..13 belong to temperature sensors 1..7; points 14 and 15 belong to the pressure
    // sensor.
    p.temperature = point < 2 * (kPressureSensor - 1);
    p.reference = referenceAsTyped;
    return p;
}

PointResult acquirePoint(CalibrationPoints& points, SensorCoefficients& coefficients, const PendingPoint& pending,
                         float volts) {
    PointResult result;
    result.sensor = pending.sensor;
    result.temperature = pending.temperature;
    const int i = pending.point;
    const int j = pending.partner;
    points.volts[i] = volts;
    points.references[i] = pending.temperature ? static_cast<float>(pending.reference + kKelvinOffset) : pending.reference;
    points.acquired[i] = 1;
    // The first point of a pair only records; the partner may have been measured long before, and
    // its values are reused.
    if (!points.acquired[j]) return result;
    // Equal references would make r equal 1 below and divide by zero.
    if (points.references[i] == points.references[j]) {
        result.outcome = PointOutcome::Conflict;
        return result;
    }
    // The law through both points: T = (A + V) x G for (V1, T1) and (V2, T2).
    const int lo = points.references[i] < points.references[j] ? i : j;
    const int hi = lo == i ? j : i;
    const double t1 = points.references[lo], v1 = points.volts[lo];
    const double t2 = points.references[hi], v2 = points.volts[hi];
    // Take T1 = 273.15 K at 1 V and T2 = 373.15 K at 2 V. Then r ≈ 0.732, a = (1 - 1.464) / -0.268
    // ≈ 1.732 and g = 373.15 / 3.732 ≈ 100. The check (1.732 + 1) x 100 ≈ 273.15 gives back T1.
    const double r = t1 / t2;
    const double a = (v1 - r * v2) / (r - 1);
    const double g = t2 / (v2 + a);
    coefficients.set(pending.sensor, static_cast<float>(a), static_cast<float>(g));
    coefficients.calibrated[pending.sensor - 1] = 1;
    result.outcome = PointOutcome::Calibrated;
    return result;
}

} // namespace kalto
