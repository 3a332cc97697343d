#pragma once
#include <array>
#include <cstdint>
#include "instrument/instrument_config.h"
#include "instrument/noise.h"

namespace kalto::sim {

constexpr int kMaxChannels = 2 * kMaxReceivers;

// The analogue side of one channel: detector voltage = gain x (noise temperature + scene).
struct ChannelElectronics {
    double gain = 0.004;           // V/K
    double noiseTemperature = 300; // K
    double noiseDiode = 150;       // K added by the noise diode
    double dickeCorrection = 1;    // K
    double leakage = 0.003;        // fraction; the antenna loss factor for an L-band receiver
    double dickeLeakage = 1.5;     // mK/K, what leaks through the Dicke switch
};

bool isLBand(double frequency);

// Per channel (receiver by receiver, h before v) electronics and the corrections the
// radiometer determines on request.
class ReceiverElectronics {
public:
    explicit ReceiverElectronics(const InstrumentConfig& config);

    const ChannelElectronics& channel(int c) const { return channels_[c]; }
    ChannelElectronics& channel(int c) { return channels_[c]; }
    int channels() const { return channelCount_; }

    double detectorVoltage(int c, double sceneTemperature) const {
        return channels_[c].gain * (channels_[c].noiseTemperature + sceneTemperature);
    }
    // The raw detector voltage with the receiver away from its set point: the amplifiers'
    // gain falls as they warm, which is what the detector voltage monitor lets one see.
    double detectorVoltageAt(int c, double sceneTemperature, double receiverTemperature) const;
    // New Dicke corrections (target 0: every receiver, else receiver 1..n).
    void determineDickeCorrections(int target, NoiseSource& noise);
    // New noise-diode temperatures that make the two polarisations of a receiver agree.
    void zeroPolarisationDifference(int target);

private:
    std::array<ChannelElectronics, kMaxChannels> channels_{};
    int channelCount_;
    double setPoint_;
};

} // namespace kalto::sim
