/*
 * Computes each receiver's temperature, fluctuation and stability state as a pure function of
 * time, config seed and power-up time, so there is no state to advance and any moment can be asked
 * for. The temperature is the set point, plus a warm-up offset from ambient that decays
 * exponentially, plus smooth drift, plus now and then a twenty-minute excursion.
 */
#include "instrument/receiver_thermal.h"
#include <cmath>
#include "instrument/noise.h"

namespace kalto::sim {

namespace {
constexpr double kWarmUpTime = 150; // s, time constant of the warm-up
constexpr double kExcursionBlock = 6 * 3600;
}

uint8_t stabilityState(double stability) {
    // Fluctuations below 0.02 K map to green (2), below 0.06 K to yellow (0), and larger ones to
    // red (1).
    if (stability < 0.02) return 2;
    if (stability < 0.06) return 0;
    return 1;
}

ReceiverTemperatures ReceiverThermal::at(double t, double ambient) const {
    ReceiverTemperatures out;
    const uint64_t seed = config_.seed;
    // Times before power-up count as zero elapsed, so they get the full ambient difference.
    const double sinceUp = std::max(0.0, t - powerUp_);
    // warmUp falls from 1 at power-up to about 0.37 after 150 s and 0.05 after 450 s.
    const double warmUp = std::exp(-sinceUp / kWarmUpTime);
    for (int r = 0; r < config_.receivers() && r < kMaxReceivers; ++r) {
        const double setPoint = config_.receiverSetPoint + 0.02 * r;
        double offset = (ambient - setPoint) * warmUp;
        double stability = 0.004 + 0.008 * std::fabs(smoothNoise(seed, 40 + r, t, 900)) + std::fabs(offset) * 0.05;
        // A rare excursion: the controller loses the set point for about twenty minutes.
        const auto block = static_cast<int64_t>(std::floor(t / kExcursionBlock));
        // About 4% of six-hour blocks hold an excursion for a given receiver. The start is drawn
        // so that the 1200 s window ends inside its block.
        if (hashUniform(seed, 60 + r, block) < 0.04) {
            const double start = block * kExcursionBlock + hashUniform(seed, 70 + r, block) * (kExcursionBlock - 1200);
            if (t >= start && t < start + 1200) {
                // Half a sine over the window: the offset peaks at 0.35 K halfway through and is
                // back to zero at the end.
                const double phase = std::sin(3.14159265358979323846 * (t - start) / 1200);
                offset += 0.35 * phase;
                stability += 0.09 * phase;
            }
        }
        const double drift = 0.03 * smoothNoise(seed, 20 + r, t, 600) + 0.008 * smoothNoise(seed, 30 + r, t, 45);
        out.temperature[r] = static_cast<float>(setPoint + offset + drift);
        out.stability[r] = static_cast<float>(stability);
        out.state[r] = stabilityState(stability);
    }
    return out;
}

} // namespace kalto::sim
