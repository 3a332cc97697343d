#pragma once
#include <array>
#include <cstdint>
#include "instrument/instrument_model.h"
#include "measurement/calibration_store.h"

namespace kalto::sim {

// The liquid-nitrogen calibration of one receiver as the radiometer runs it: integrate on
// the internal ambient load, ask for the external ambient target, integrate, ask for the
// cold target, integrate on it without and with the noise diode, compute, and wait for the
// operator to save or cancel.
class AbsoluteCalibration {
public:
    enum Phase : int32_t {
        kIdle = 0, kInternalAmbient = 1, kExternalAmbient = 2, kCold = 3, kColdNoise = 4, kCalculating = 5,
        kResults = 6, kNoColdResponse = 7, kNoNoiseResponse = 8, kSaved = 9, kCancelled = 10,
        kChangeToAmbient = 11, kChangeToCold = 12,
    };
    enum class Abort { None, Cold, NoiseDiode };

    struct Status {
        int32_t seconds = 0;
        int32_t phase = kIdle;
        float voltageH = 0, voltageV = 0;
        float ambientTarget = 0, environment = 0;
    };
    struct Results {
        std::array<float, 2> systemTemperature{}, gain{}, noiseDiode{}, dickeCorrection{}, leakage{}, brightness{};
    };

    AbsoluteCalibration(InstrumentModel& instrument, CalibrationStore& store, Abort abort)
        : instrument_(instrument), store_(store), abort_(abort) {}

    // Starts a run; returns the liquid-nitrogen temperature at the pressure used.
    float start(bool manualPressure, float pressure, int32_t receiver, int32_t seconds, double t);
    void proceed(double t); // the operator's "Continue"
    void cancel(double t);
    void advanceTo(double t);
    bool active() const;    // the radiometer is in absolute-calibration mode
    Status status(double t) const;
    const Results& results() const { return results_; }

    static float nitrogenBoilingPoint(float pressure);

private:
    void enter(int32_t phase, double t);
    void computeResults();
    std::array<float, 2> voltages(double scene, bool noiseDiode) const;

    InstrumentModel& instrument_;
    CalibrationStore& store_;
    Abort abort_;
    int32_t phase_ = kIdle;
    double phaseStart_ = 0;
    int32_t receiver_ = 1;
    int32_t seconds_ = 10;
    float pressure_ = 1013, nitrogen_ = 77.36f, hotLoad_ = 290;
    Results results_;
};

} // namespace kalto::sim
