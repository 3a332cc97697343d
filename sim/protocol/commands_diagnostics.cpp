/*
 * Serves the diagnostic commands: sensor voltages and their calibration, Dicke and noise-diode
 * corrections, and the switching of noise diodes and Dicke switches. Switching state lives in
 * world.diagnostics, indexed by element 1 (noise diodes) or 2 (Dicke switches). channelVoltages
 * combines it with the instrument model. When an element is set to switch, elementOn derives its
 * on/off state from the time. Otherwise the static state stored by setSwitchStates is used.
 * Per-channel values come from the electronics model; housekeeping sensors 7 and 8 follow the
 * receiver sensors in every reply that lists sensors.
 */
#include <cmath>
#include "protocol/command_codes.h"
#include "protocol/commands.h"
#include "radiometer_world.h"

namespace kalto::sim::commands {

namespace {
// Whether a switched element (1 noise diodes, 2 Dicke switches) is on at time t.
bool elementOn(const World& world, int element, int32_t staticState, double t) {
    if (world.diagnostics.switching[element]) {
        // Period in milliseconds, clamped to at least 1, turned into seconds.
        const double period = std::max(1, world.diagnostics.switchingPeriod[element]) / 1000.0;
        // Odd half-periods are on: with 250 ms and t = 0.6 s, floor(2.4) = 2 gives off, and t =
        // 0.8 s gives 3, which is on.
        return static_cast<int64_t>(std::floor(t / period)) % 2 == 1;
    }
    return staticState != 0;
}

int validTarget(const World& world, int32_t target) {
    // Accepts 0 through the receiver count; anything else becomes -1, which the callers treat as
    // "do nothing".
    return target >= 0 && target <= world.config().receivers() ? target : -1;
}
}

void sensorVoltage(World& world, const ParsedRequest& request, ByteWriter& reply) {
    reply.f32(world.sensorVoltage(request.ints[0]));
}

void loadSensorCalibration(World& world, const ParsedRequest&, ByteWriter& reply) {
    const auto& s = world.sensors;
    const int n = world.config().receivers();
    // Every calibrated flag goes out, then only as many offsets and gains as there are configured
    // receivers.
    for (int32_t flag : s.calibrated) reply.i32(flag);
    for (int r = 0; r < n; ++r) reply.f32(s.receiverOffset[r]);
    for (int r = 0; r < n; ++r) reply.f32(s.receiverGain[r]);
    reply.f32(s.environmentOffset).f32(s.environmentGain).f32(s.pressureOffset).f32(s.pressureGain);
}

void storeSensorCalibration(World& world, const ParsedRequest& request, ByteWriter&) {
    for (float v : request.floats)
        if (!std::isfinite(v)) return; // a calibration with a broken number is not stored
    auto& s = world.sensors;
    // The eight ints are the calibrated flags; any nonzero value counts as calibrated.
    for (int i = 0; i < 8; ++i) s.calibrated[i] = request.ints[i] != 0;
    // Offsets of sensors 1..7, gains of sensors 1..7, then the pressure pair.
    for (int i = 0; i < 6; ++i) {
        s.receiverOffset[i] = request.floats[i];
        s.receiverGain[i] = request.floats[7 + i];
    }
    s.environmentOffset = request.floats[6];
    s.environmentGain = request.floats[13];
    s.pressureOffset = request.floats[14];
    s.pressureGain = request.floats[15];
}

void sensorVoltages(World& world, const ParsedRequest&, ByteWriter& reply) {
    const int n = world.config().receivers();
    for (int r = 0; r < n; ++r) reply.f32(world.sensorVoltage(r + 1));
    // Sensors 7 and 8 are always appended after the per-receiver sensors.
    reply.f32(world.sensorVoltage(7)).f32(world.sensorVoltage(8));
}

void dickeCorrections(World& world, const ParsedRequest&, ByteWriter& reply) {
    const auto& e = world.instrument.electronics();
    // All corrections first, then all leakages, each in channel order.
    for (int c = 0; c < e.channels(); ++c) reply.f32(static_cast<float>(e.channel(c).dickeCorrection));
    for (int c = 0; c < e.channels(); ++c) reply.f32(static_cast<float>(e.channel(c).dickeLeakage));
}

void noiseDiodeTemperatures(World& world, const ParsedRequest&, ByteWriter& reply) {
    const auto& e = world.instrument.electronics();
    for (int c = 0; c < e.channels(); ++c) reply.f32(static_cast<float>(e.channel(c).noiseDiode));
}

void determineDickeCorrections(World& world, const ParsedRequest& request, ByteWriter&) {
    const int target = validTarget(world, request.ints[0]);
    // Nothing changes for a target outside 0..receivers.
    if (target >= 0) world.instrument.electronics().determineDickeCorrections(target, world.noise);
}

void determineNoiseDiodeCorrections(World& world, const ParsedRequest& request, ByteWriter&) {
    const int target = validTarget(world, request.ints[0]);
    if (target >= 0) world.instrument.electronics().zeroPolarisationDifference(target);
}

void storeCalibrationParameters(World& world, const ParsedRequest& request, ByteWriter&) {
    // Both values are clamped to at least 1, so zero or negative input stores 1.
    world.diagnostics.smoothing = std::max(1, request.ints[0]);
    world.diagnostics.calibrationPeriod = std::max(1, request.ints[1]);
}

void calibrationParameters(World& world, const ParsedRequest&, ByteWriter& reply) {
    reply.i32(world.diagnostics.smoothing).i32(world.diagnostics.calibrationPeriod);
}

void startSwitching(World& world, const ParsedRequest& request, ByteWriter&) {
    const int32_t element = request.ints[0];
    // Elements other than 1 and 2 are ignored, which keeps the index inside the switching arrays.
    if (element != 1 && element != 2) return;
    world.diagnostics.switching[element] = true;
    world.diagnostics.switchingPeriod[element] = std::max(1, request.ints[1]);
}

void stopSwitching(World& world, const ParsedRequest& request, ByteWriter&) {
    const int32_t element = request.ints[0];
    if (element == 1 || element == 2) world.diagnostics.switching[element] = false;
}

void startChannelVoltages(World& world, const ParsedRequest&, ByteWriter&) { world.diagnostics.channelVoltages = true; }

void stopChannelVoltages(World& world, const ParsedRequest&, ByteWriter&) { world.diagnostics.channelVoltages = false; }

void switchStates(World& world, const ParsedRequest&, ByteWriter& reply) {
    reply.i32(world.diagnostics.noiseDiode).i32(world.diagnostics.dickeSwitch);
}

void channelVoltages(World& world, const ParsedRequest&, ByteWriter& reply) {
    const double t = world.now();
    const int n = world.config().receivers();
    const auto& e = world.instrument.electronics();
    const WeatherState w = world.instrument.weather(t);
    const Pointing p = world.instrument.pointing(world.positioner.elevation(), world.positioner.azimuth(), t);
    const bool diode = elementOn(world, 1, world.diagnostics.noiseDiode, t);
    const bool dicke = elementOn(world, 2, world.diagnostics.dickeSwitch, t);
    const auto receivers = world.instrument.receivers(t);
    // Two channels per receiver: channel c uses the temperature of receiver c/2, so channel 5
    // reads receiver index 2.
    for (int c = 0; c < 2 * n; ++c) {
        // With the Dicke switch on, the detector sees the ambient load instead of the sky
        // brightness.
        double scene = dicke ? world.instrument.ambientLoad(t) : world.instrument.brightness(c, p, w);
        if (diode) scene += e.channel(c).noiseDiode;
        const double volts = e.detectorVoltageAt(c, scene, receivers.temperature[c / 2]);
        // About 0.5 mV of Gaussian noise is added to each reading.
        reply.f32(static_cast<float>(volts + 0.0005 * world.noise.gaussian()));
    }
    // The housekeeping values as the radiometer converts them.
    for (int r = 0; r < n; ++r) reply.f32(world.sensorReading(r + 1));
    reply.f32(world.sensorReading(7)).f32(world.sensorReading(8));
}

void setSwitchStates(World& world, const ParsedRequest& request, ByteWriter&) {
    // Only the static states; an element that is switching ignores them until it is stopped.
    world.diagnostics.noiseDiode = request.ints[0] != 0;
    world.diagnostics.dickeSwitch = request.ints[1] != 0;
}

} // namespace kalto::sim::commands
