/*
 * Builds each channel's electronics from the instrument config and applies the corrections the
 * radiometer asks for. Channels come in h/v pairs, so channel c belongs to receiver c / 2 and
 * polarisation c % 2. The constructor draws every channel's spread from one noise stream made from
 * the config seed. The correction methods then overwrite those values in place, for one receiver
 * or for all of them.
 */
#include "instrument/receiver_electronics.h"
#include <cmath>

namespace kalto::sim {

namespace {
constexpr double kGainPerKelvin = -0.004; // relative change of the detector gain per kelvin
}

// L band is any frequency within 0.1 of 1.4 in the units of config.frequencies, so 1.41 counts and
// 1.55 does not.
bool isLBand(double frequency) { return std::fabs(frequency - 1.4) <= 0.1; }

ReceiverElectronics::ReceiverElectronics(const InstrumentConfig& config)
    : channelCount_(config.channels()), setPoint_(config.receiverSetPoint) {
    // The XOR gives the spread its own seed, so it does not reuse config.seed unchanged.
    NoiseSource spread(config.seed ^ 0xE1EC);
    for (int c = 0; c < channelCount_; ++c) {
        const double f = config.frequencies[c / 2];
        const int pol = c % 2;
        auto& ch = channels_[c];
        ch.noiseTemperature = 180 + 9 * f + 10 * pol + 5 * spread.gaussian();
        ch.gain = 0.0035 + 0.00002 * f + 0.0001 * spread.gaussian();
        ch.noiseDiode = 120 + 4 * f + 3 * pol + 2 * spread.gaussian();
        ch.dickeCorrection = 0.8 + 0.05 * (c / 2) + 0.1 * spread.gaussian();
        // For L-band receivers this field holds the antenna loss factor, near one (0.96 for h,
        // 0.955 for v). Other receivers get a small true leakage, e.g. 0.0025 + 0.0004 × 2 =
        // 0.0033 for the third receiver.
        ch.leakage = isLBand(f) ? 0.96 - 0.005 * pol : 0.0025 + 0.0004 * (c / 2);
        ch.dickeLeakage = 1.2 + 0.3 * spread.uniform();
    }
}

double ReceiverElectronics::detectorVoltageAt(int c, double sceneTemperature, double receiverTemperature) const {
    // Example: 3 K above the set point scales the voltage by 1 − 0.004 × 3 = 0.988.
    return detectorVoltage(c, sceneTemperature) * (1 + kGainPerKelvin * (receiverTemperature - setPoint_));
}

void ReceiverElectronics::determineDickeCorrections(int target, NoiseSource& noise) {
    for (int c = 0; c < channelCount_; ++c) {
        // target is 1-based and receiver r owns channels 2(r−1) and 2(r−1)+1, so target 2 touches
        // channels 2 and 3.
        if (target != 0 && c / 2 != target - 1) continue;
        channels_[c].dickeCorrection = 0.8 + 0.3 * noise.uniform();
        channels_[c].dickeLeakage = 1.2 + 0.3 * noise.uniform();
    }
}

void ReceiverElectronics::zeroPolarisationDifference(int target) {
    // The c + 1 bound skips a trailing unpaired channel when the count is odd.
    for (int c = 0; c + 1 < channelCount_; c += 2) {
        if (target != 0 && c / 2 != target - 1) continue;
        // Both channels get the mean, e.g. 124 K and 130 K each become 127 K.
        const double mean = (channels_[c].noiseDiode + channels_[c + 1].noiseDiode) / 2;
        channels_[c].noiseDiode = channels_[c + 1].noiseDiode = mean;
    }
}

} // namespace kalto::sim
