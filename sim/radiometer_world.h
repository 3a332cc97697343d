#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include "drives/remote_files.h"
#include "instrument/instrument_model.h"
#include "instrument/noise.h"
#include "instrument/positioner.h"
#include "measurement/absolute_calibration.h"
#include "measurement/adjustment_scan.h"
#include "measurement/batch_engine.h"
#include "measurement/calibration_store.h"
#include "measurement/delivery_log.h"
#include "measurement/status_records.h"
#include "sim_clock.h"

namespace kalto::sim {

struct NetworkSettings {
    uint32_t address = 0, mask = 0, gateway = 0; // IPv4 words, first octet lowest
    uint16_t port = 7777;
};

struct PasswordSettings {
    bool checkEnabled = false;
    int32_t user = 0;
    int32_t admin = 0;
};

// How the housekeeping sensors are converted: value = (offset + voltage) x gain.
// Sensors 1..6 are the receivers, 7 the environment, 8 the pressure.
struct SensorCalibration {
    std::array<int32_t, 8> calibrated{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<float, kMaxReceivers> receiverOffset{}, receiverGain{};
    float environmentOffset = 0, environmentGain = 100;
    float pressureOffset = 0, pressureGain = 250;
    SensorCalibration() { receiverGain.fill(100); }
};

// Gains of the housekeeping sensors as built: a temperature sensor gives 10 mV/K, the
// pressure sensor 4 mV/hPa.
constexpr double kTemperatureSensorGain = 100;
constexpr double kPressureSensorGain = 250;

struct DiagnosticsState {
    int32_t noiseDiode = 0, dickeSwitch = 0;       // static states
    std::array<bool, 3> switching{};                // index 1 noise diodes, 2 Dicke switches
    std::array<int32_t, 3> switchingPeriod{0, 200, 200};
    bool channelVoltages = false;
    std::array<int32_t, 5> configuration{1, 0, 2, 2, 2}; // noise delay, embedded PC, GPS type, filter depth, overhead
    int32_t smoothing = 20, calibrationPeriod = 30;
    bool recovery = false;
};

// What the link must do once the current reply has gone out.
struct LinkRequests {
    bool moveListener = false;    // the network settings changed
    double offlineSeconds = 0;    // the radiometer PC restarts
    bool shutdown = false;
};

struct WorldSettings {
    InstrumentConfig instrument;
    double startTime = 0; // radiometer time at start
    double speed = 1;
    std::filesystem::path filesRoot;
    AbsoluteCalibration::Abort calibrationAbort = AbsoluteCalibration::Abort::None;
    double offlineSeconds = 20;
    std::filesystem::path deliveryLog; // empty: none
};

// Everything the simulated radiometer PC is and keeps between commands. The command
// handlers work on it; the radiometer object around it adds the lock and the client slot.
class World {
    WorldSettings settings_; // first: the models below keep references into it

public:
    explicit World(const WorldSettings& settings);

    const InstrumentConfig& config() const { return settings_.instrument; }
    const WorldSettings& settings() const { return settings_; }
    double now() const { return clock.now(); }
    int32_t timestamp() const { return clock.timestamp(); }

    // Lets simulated time catch up with the real clock.
    void advance(double real);
    // Moves the world to simulated time t (tests drive it this way).
    void advanceTo(double t, bool mayHold);
    uint8_t mode() const;
    // Raw output of housekeeping sensor 1..8 (receivers 1..6, environment, pressure) in volts.
    float sensorVoltage(int sensor) const;
    // What the radiometer makes of a sensor's voltage with the coefficients it was last
    // sent: (A + V) x G, kelvin or hPa. With the coefficients as built it is the true value;
    // the status reports these readings.
    float sensorReading(int sensor) const;
    StatusSnapshot status() const;
    IdentityFacts identity() const;
    // The radiometer PC goes down for a reboot or a software restart: the measurement stops
    // where it is. When it comes up again, a batch survives only in recovery mode, and
    // continues then if it was running.
    void shutDown(double offlineSeconds);
    void restart();
    // Whether a measurement that waits for its host may hold the clock at real time `real`.
    bool holdsForHost(double real) const;

    SimClock clock;
    InstrumentModel instrument;
    Positioner positioner;
    NoiseSource noise;
    CalibrationStore calibrations;
    RemoteFiles files;
    BatchEngine engine;
    AbsoluteCalibration abscal;
    AdjustmentScan adjustment;
    NetworkSettings network;
    PasswordSettings passwords;
    SensorCalibration sensors;
    DiagnosticsState diagnostics;
    LinkRequests link;
    DeliveryLog deliveries;
    double lastHostContact = -1e9; // real seconds of the last request from the client

private:
    bool measuringWhenShutDown_ = false;
};

} // namespace kalto::sim
