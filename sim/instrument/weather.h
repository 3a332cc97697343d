#pragma once
#include <cstdint>
#include "instrument/instrument_config.h"

namespace kalto::sim {

// The weather at the site: what the housekeeping sensors read and what the atmosphere
// model radiates. A smooth function of time and seed, so any moment can be asked for.
struct WeatherState {
    double temperature = 288; // K, near the ground
    double pressure = 1005;   // hPa
    bool raining = false;
    double waterVapour = 15;  // integrated water vapour, kg/m2
    double liquidWater = 0;   // cloud liquid water path, kg/m2
};

class Weather {
public:
    Weather(uint64_t seed, double longitude, RainSetting rain)
        : seed_(seed), longitude_(longitude), rain_(rain) {}
    WeatherState at(double t) const;
    bool raining(double t) const;

private:
    uint64_t seed_;
    double longitude_;
    RainSetting rain_;
};

} // namespace kalto::sim
