#pragma once
#include <vector>
#include "instrument/astronomy.h"
#include "instrument/atmosphere.h"
#include "instrument/instrument_config.h"
#include "instrument/noise.h"
#include "instrument/receiver_electronics.h"
#include "instrument/receiver_thermal.h"
#include "instrument/weather.h"

namespace kalto::sim {

// The physical instrument at its site: what it would measure looking in a direction at a
// time, and what its housekeeping sensors read.
class InstrumentModel {
public:
    InstrumentModel(const InstrumentConfig& config, double powerUpTime);

    const InstrumentConfig& config() const { return config_; }
    Site site() const { return {config_.latitude, config_.longitude}; }
    WeatherState weather(double t) const { return weather_.at(t); }
    ReceiverTemperatures receivers(double t) const { return thermal_.at(t, weather_.at(t).temperature); }
    const Atmosphere& atmosphere() const { return atmosphere_; }
    ReceiverElectronics& electronics() { return electronics_; }
    const ReceiverElectronics& electronics() const { return electronics_; }

    // Where the antenna looks, with the sun and the moon when they are above the horizon.
    Pointing pointing(double elevation, double azimuth, double t) const;
    // Where the beam really looks when the positioner reports these angles: its azimuth
    // scale is off by the configured misalignment (its elevation scale by a third of it).
    Pointing beam(double reportedElevation, double reportedAzimuth, double t) const;
    double brightness(int channel, const Pointing& p, const WeatherState& w) const;
    // 2n brightness temperatures integrated for `seconds`, with the radiometric noise.
    std::vector<float> brightnessSample(const Pointing& p, double t, double seconds, NoiseSource& noise) const;
    // Environment, n receiver temperatures, n stabilities, pressure, rain flag, ambient load.
    std::vector<float> housekeeping(double t) const;
    // Temperature of the internal ambient (Dicke switch) load.
    double ambientLoad(double t) const;

private:
    const InstrumentConfig& config_;
    Weather weather_;
    ReceiverThermal thermal_;
    Atmosphere atmosphere_;
    ReceiverElectronics electronics_;
};

} // namespace kalto::sim
