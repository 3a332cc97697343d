/*
 * Builds and steps the whole simulated radiometer PC. The constructor wires the models to
 * settings_ and to each other, seeds the remote files with weather history and writes the history
 * files. Time advances with the batch engine first, since it may stop short while it waits for its
 * host. The absolute calibration, the adjustment scan, the positioner and the clock then follow to
 * the time the engine reached. Status and identity reports are read from the models at the current
 * simulated time, and sensor values pass through the calibration coefficients last sent.
 */
#include "radiometer_world.h"
#include <cmath>
#include "measurement/history_files.h"
#include "protocol/command_codes.h"

namespace kalto::sim {

namespace {
constexpr double kHostSilence = 10; // real seconds without a request: the host is gone
}

World::World(const WorldSettings& settings)
    : settings_(settings), clock(settings.startTime, settings.speed),
      instrument(settings_.instrument, settings.instrument.coldStart ? settings.startTime : settings.startTime - 1e6),
      positioner(settings_.instrument.positionerPresent,
                                                                       settings.startTime),
      noise(settings_.instrument.seed), calibrations(settings_.instrument, instrument.electronics(), settings.startTime),
      files(settings.filesRoot), engine(instrument, positioner, noise),
      abscal(instrument, calibrations, settings.calibrationAbort), adjustment(instrument, positioner, noise),
      deliveries(settings.deliveryLog) {
    // For each time t, the seeding callback gives the modelled water vapour and the liquid water
    // multiplied by 1000.
    files.seed(settings.startTime, [this](double t) {
        const WeatherState w = instrument.weather(t);
        return std::make_pair(w.waterVapour, w.liquidWater * 1000);
    });
    writeHistoryFiles(files, calibrations, settings_.instrument.frequencies);
}

bool World::holdsForHost(double real) const {
    // Holding needs an accelerated clock, a batch synchronised with its host, and a host heard
    // from within 10 real seconds: with contact at 96, a call at 105 holds and one at 107 does
    // not.
    return clock.accelerated() && engine.synchronisedWithHost() && real - lastHostContact < kHostSilence;
}

void World::advanceTo(double t, bool mayHold) {
    // The engine may stop before t, so the other models follow to where it stopped and all of them
    // share one time.
    const double reached = engine.advanceTo(t, mayHold);
    abscal.advanceTo(reached);
    adjustment.advanceTo(reached);
    positioner.advanceTo(reached);
    clock.moveTo(reached);
}

void World::advance(double real) {
    const double target = clock.target(real);
    const double reached = engine.advanceTo(target, holdsForHost(real));
    abscal.advanceTo(reached);
    adjustment.advanceTo(reached);
    positioner.advanceTo(reached);
    clock.settle(reached, real);
}

uint8_t World::mode() const {
    // The absolute calibration outranks the adjustment scan, which outranks the engine's own mode.
    if (abscal.active()) return kAbsoluteCalibration;
    if (adjustment.active()) return kAdjustmentScan;
    return engine.mode();
}

float World::sensorVoltage(int sensor) const {
    const double t = now();
    const int n = config().receivers();
    if (sensor >= 1 && sensor <= 6) {
        // Receivers the configuration lacks read 0 V, e.g. with 4 receivers sensor 5 gives 0.
        if (sensor > n) return 0;
        // Dividing by the gain of 100 turns the model temperature into volts: 293 K reads 2.93 V.
        return static_cast<float>(instrument.receivers(t).temperature[sensor - 1] / kTemperatureSensorGain);
    }
    const WeatherState w = instrument.weather(t);
    if (sensor == 7) return static_cast<float>(w.temperature / kTemperatureSensorGain);
    // For example, 1013 hPa reads 4.052 V.
    if (sensor == 8) return static_cast<float>(w.pressure / kPressureSensorGain);
    // Sensor numbers outside 1..8 read 0 V.
    return 0;
}

float World::sensorReading(int sensor) const {
    const auto& s = sensors;
    const double v = sensorVoltage(sensor);
    // With the built-in coefficients (offset 0, gain 250), 4.052 V turns back into the 1013 hPa it
    // came from.
    if (sensor == 8) return static_cast<float>((s.pressureOffset + v) * s.pressureGain);
    if (sensor == 7) return static_cast<float>((s.environmentOffset + v) * s.environmentGain);
    // Sensors 1..6 use their own receiver coefficients, at index sensor - 1.
    return static_cast<float>((s.receiverOffset[sensor - 1] + v) * s.receiverGain[sensor - 1]);
}

StatusSnapshot World::status() const {
    StatusSnapshot s;
    const double t = now();
    s.time = static_cast<int32_t>(t);
    const auto& c = config();
    s.gpsPresent = c.gps != GpsSetting::Absent;
    if (c.gps == GpsSetting::Fix) {
        // The receiver sets the clock every quarter of an hour and fixes the position each second.
        s.gpsClockUpdate = static_cast<int32_t>(std::max(settings_.startTime, std::floor(t / 900) * 900));
        s.gpsPositionFix = s.time;
        s.longitude = static_cast<float>(c.longitude);
        s.latitude = static_cast<float>(c.latitude);
    }
    const WeatherState w = instrument.weather(t);
    s.environment = sensorReading(7);
    s.pressure = sensorReading(8);
    s.rain = w.raining ? 1 : 0;
    s.positioner = positioner.present() ? 1 : 0;
    s.azimuth = static_cast<float>(positioner.azimuth());
    s.elevation = static_cast<float>(positioner.elevation());
    const ReceiverTemperatures r = instrument.receivers(t);
    s.receivers = c.receivers();
    s.temperature = r.temperature;
    // Model temperatures are replaced by the calibrated readings, so the status reflects the
    // coefficients the host sent; slots past the receiver count keep the model values.
    for (int i = 0; i < s.receivers && i < 6; ++i) s.temperature[size_t(i)] = sensorReading(i + 1);
    s.stability = r.stability;
    s.state = r.state;
    // Free disk space shrinks by the recorded bytes at 1e6 per megabyte and never goes below 0.
    s.diskMegabytes = static_cast<int32_t>(std::max(0.0, c.diskMegabytes - engine.bytesRecorded() / 1e6));
    s.mode = mode();
    return s;
}

IdentityFacts World::identity() const {
    const auto& c = config();
    IdentityFacts id;
    id.model = static_cast<uint8_t>(c.model);
    id.frequencies = c.frequencies;
    id.calibrationMask = calibrations.absoluteMask();
    id.circular = c.circular;
    id.name = c.name;
    id.softwareVersion = c.softwareVersion;
    id.mainController = c.mainControllerResponding ? 1 : 0;
    id.driverParameters = positioner.driverParameters();
    const auto& cfg = diagnostics.configuration; // noise delay, embedded PC, GPS type, filter depth, overhead
    // Reordered for the reply as GPS type, noise delay, overhead, filter depth, embedded PC.
    id.configuration = {static_cast<uint8_t>(cfg[2]), static_cast<uint8_t>(cfg[0]), static_cast<uint8_t>(cfg[4]),
                        static_cast<uint8_t>(cfg[3]), static_cast<uint8_t>(cfg[1])};
    // Only whether a batch is active is reported: 2 while active, 0 otherwise.
    id.modeValue = engine.batchActive() ? 2 : 0;
    id.drives = files.drives();
    id.passwordCheck = passwords.checkEnabled;
    id.adminChecksum = passwords.admin;
    return id;
}

void World::shutDown(double offlineSeconds) {
    link.offlineSeconds = offlineSeconds;
    const uint8_t m = engine.mode();
    // Only a batch caught measuring or waiting for its trigger counts as running; a batch halted
    // in any other mode does not resume after restart.
    measuringWhenShutDown_ = engine.batchActive() && (m == kMeasuring || m == kWaitingForTrigger);
    engine.halt(now());
}

void World::restart() {
    // Without recovery the batch is dropped whatever its state; with recovery, a batch that was
    // running at shutdown resumes at the current time.
    if (!diagnostics.recovery) engine.abandon();
    else if (measuringWhenShutDown_) engine.resume(now());
    abscal.cancel(now());
    adjustment.terminate();
    // Diagnostic switching, channel voltages and the static switch states go back to off, and the
    // positioner is stopped, whatever they were before the shutdown.
    diagnostics.switching = {};
    diagnostics.channelVoltages = false;
    diagnostics.noiseDiode = diagnostics.dickeSwitch = 0;
    positioner.emergencyStop();
}

} // namespace kalto::sim
