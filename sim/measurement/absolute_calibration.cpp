/*
 * Runs the liquid-nitrogen calibration as a phase machine driven by time. start enters the first
 * integrating phase, advanceTo moves through every phase whose time has run out, and proceed and
 * cancel carry out the operator's actions. start, proceed and cancel first call advanceTo(t), so
 * phases that ended between calls take effect at their own end times before the action is applied.
 * Results are copied from the receiver's simulated electronics when the calculation ends, and
 * proceed in the results phase stores them as a calibration record.
 */
#include "measurement/absolute_calibration.h"
#include <algorithm>
#include <cmath>

namespace kalto::sim {

namespace {
constexpr double kCalculationSeconds = 3;
}

float AbsoluteCalibration::nitrogenBoilingPoint(float pressure) {
    // A linear fit around standard pressure: 77.355 K at 1013.25 hPa. For example, 1000 hPa gives
    // 77.355 − 0.105 ≈ 77.25 K.
    return static_cast<float>(77.355 + 0.0079 * (pressure - 1013.25));
}

float AbsoluteCalibration::start(bool manualPressure, float pressure, int32_t receiver, int32_t seconds, double t) {
    advanceTo(t);
    // Manual pressure is clamped to 200..1200 hPa; otherwise the pressure comes from the site
    // weather at t.
    pressure_ = manualPressure ? std::clamp(pressure, 200.0f, 1200.0f)
                               : static_cast<float>(instrument_.weather(t).pressure);
    nitrogen_ = nitrogenBoilingPoint(pressure_);
    // The boiling point is returned even when no run starts, as for an invalid receiver or a run
    // already under way.
    if (!store_.validReceiver(receiver) || active()) return nitrogen_;
    receiver_ = receiver;
    // The integration time for each phase is held to 1..600 s.
    seconds_ = std::clamp(seconds, 1, 600);
    enter(kInternalAmbient, t);
    return nitrogen_;
}

void AbsoluteCalibration::enter(int32_t phase, double t) {
    phase_ = phase;
    phaseStart_ = t;
}

bool AbsoluteCalibration::active() const {
    // Active covers every phase except idle and the four end states, so it includes the two waits
    // for a target change and the results phase.
    return phase_ != kIdle && phase_ != kNoColdResponse && phase_ != kNoNoiseResponse && phase_ != kSaved &&
           phase_ != kCancelled;
}

void AbsoluteCalibration::advanceTo(double t) {
    // Integrating phases end by themselves; the others wait for the operator.
    for (;;) {
        // Calculating lasts a fixed 3 s and every other phase lasts the integration time. Each
        // next phase starts at the previous one's end, so one call can pass several phases.
        // Waiting phases hit the default case and stop the loop. Example: with 10 s phases started
        // at 0, advanceTo(25) enters kChangeToAmbient at 10 and stops there.
        const double end = phaseStart_ + (phase_ == kCalculating ? kCalculationSeconds : seconds_);
        if (t < end) return;
        switch (phase_) {
        case kInternalAmbient: enter(kChangeToAmbient, end); break;
        case kExternalAmbient:
            // The external target's temperature is taken as the air temperature at the moment the
            // phase ended.
            hotLoad_ = static_cast<float>(instrument_.weather(end).temperature);
            enter(kChangeToCold, end);
            break;
        // The Abort setting turns the cold or noise-diode phase into its failure end state instead
        // of the next phase.
        case kCold: enter(abort_ == Abort::Cold ? kNoColdResponse : kColdNoise, end); break;
        case kColdNoise: enter(abort_ == Abort::NoiseDiode ? kNoNoiseResponse : kCalculating, end); break;
        case kCalculating:
            computeResults();
            enter(kResults, end);
            break;
        default: return;
        }
    }
}

void AbsoluteCalibration::proceed(double t) {
    advanceTo(t);
    switch (phase_) {
    case kChangeToAmbient: enter(kExternalAmbient, t); break;
    case kChangeToCold: enter(kCold, t); break;
    case kResults: {
        CalibrationRecord rec;
        rec.type = kAbsolute;
        // The record time is t truncated to whole seconds.
        rec.time = static_cast<int32_t>(t);
        rec.pressure = pressure_;
        rec.hotLoad = hotLoad_;
        rec.coldLoad = nitrogen_;
        rec.gain = results_.gain;
        rec.noiseDiode = results_.noiseDiode;
        rec.systemTemperature = results_.systemTemperature;
        rec.dickeCorrection = results_.dickeCorrection;
        rec.leakage = results_.leakage;
        store_.add(receiver_, rec, true);
        enter(kSaved, t);
        break;
    }
    default: break;
    }
}

void AbsoluteCalibration::cancel(double t) {
    advanceTo(t);
    // Cancelling outside an active run does nothing, so end states are kept.
    if (active()) enter(kCancelled, t);
}

std::array<float, 2> AbsoluteCalibration::voltages(double scene, bool noiseDiode) const {
    std::array<float, 2> v{};
    const auto& e = instrument_.electronics();
    for (int pol = 0; pol < 2; ++pol) {
        // Receiver r's h and v channels are 2(r−1) and 2(r−1)+1.
        const int c = 2 * (receiver_ - 1) + pol;
        // With the noise diode on, its temperature adds to the scene, e.g. 77 K plus a 130 K diode
        // gives 207 K.
        v[pol] = static_cast<float>(e.detectorVoltage(c, scene + (noiseDiode ? e.channel(c).noiseDiode : 0)));
    }
    return v;
}

void AbsoluteCalibration::computeResults() {
    const auto& e = instrument_.electronics();
    for (int pol = 0; pol < 2; ++pol) {
        const auto& ch = e.channel(2 * (receiver_ - 1) + pol);
        results_.systemTemperature[pol] = static_cast<float>(ch.noiseTemperature);
        results_.gain[pol] = static_cast<float>(ch.gain);
        results_.noiseDiode[pol] = static_cast<float>(ch.noiseDiode);
        results_.dickeCorrection[pol] = static_cast<float>(ch.dickeCorrection);
        results_.leakage[pol] = static_cast<float>(ch.leakage);
        // The brightness is the nitrogen temperature 0.1 K lower for h and 0.1 K higher for v.
        results_.brightness[pol] = nitrogen_ + 0.1f * static_cast<float>(pol ? 1 : -1);
    }
}

AbsoluteCalibration::Status AbsoluteCalibration::status(double t) const {
    Status s;
    s.phase = phase_;
    // Phases 1 to 4 integrate, and seconds counts up from phase entry, capped at the integration
    // time. status does not advance the phases, so a phase whose end has passed is still reported,
    // with its seconds at the cap.
    const bool integrating = phase_ >= kInternalAmbient && phase_ <= kColdNoise;
    s.seconds = integrating ? static_cast<int32_t>(std::min<double>(seconds_, t - phaseStart_)) : 0;
    const double ambient = instrument_.ambientLoad(t);
    const double environment = instrument_.weather(t).temperature;
    std::array<float, 2> v{};
    switch (phase_) {
    // Each integrating phase shows the detector voltages for its own load; every other phase
    // reports zero.
    case kInternalAmbient: v = voltages(ambient, false); break;
    case kExternalAmbient: v = voltages(environment, false); break;
    case kCold: v = voltages(nitrogen_, false); break;
    case kColdNoise: v = voltages(nitrogen_, true); break;
    default: break;
    }
    s.voltageH = v[0];
    s.voltageV = v[1];
    s.ambientTarget = static_cast<float>(ambient);
    s.environment = static_cast<float>(environment);
    return s;
}

} // namespace kalto::sim
