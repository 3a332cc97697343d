#pragma once
#include <array>
#include <cstdint>
#include "instrument/instrument_config.h"

namespace kalto::sim {

// Thermal state of the receivers: each is held at a set point by its own controller.
// After power-up they warm from the ambient temperature; now and then one drifts off and
// its stability state turns red before it settles again.
struct ReceiverTemperatures {
    std::array<float, kMaxReceivers> temperature{}; // K
    std::array<float, kMaxReceivers> stability{};   // K
    std::array<uint8_t, kMaxReceivers> state{};     // 0 yellow, 1 red, 2 green
};

class ReceiverThermal {
public:
    ReceiverThermal(const InstrumentConfig& config, double powerUpTime)
        : config_(config), powerUp_(powerUpTime) {}
    ReceiverTemperatures at(double t, double ambient) const;

private:
    const InstrumentConfig& config_;
    double powerUp_;
};

// Stability states by the size of the temperature fluctuation.
uint8_t stabilityState(double stability);

} // namespace kalto::sim
