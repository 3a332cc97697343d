/*
 * Combines weather, receiver temperatures, atmosphere and sky positions into what the instrument
 * measures and reports. Every value is derived from the time t and the configured seed, plus any
 * draws from a caller's NoiseSource. The config is held by reference and must outlive the model.
 */
#include "instrument/instrument_model.h"
#include <cmath>

namespace kalto::sim {

InstrumentModel::InstrumentModel(const InstrumentConfig& config, double powerUpTime)
    : config_(config), weather_(config.seed, config.longitude, config.rain), thermal_(config, powerUpTime),
      atmosphere_(config.circular), electronics_(config) {}

Pointing InstrumentModel::pointing(double elevation, double azimuth, double t) const {
    Pointing p;
    p.elevation = elevation;
    p.azimuth = azimuth;
    const auto sun = skyPosition(SkyObject::Sun, t, site());
    // Sources are kept down to one degree below the horizon, matching the cut-off in
    // Atmosphere::sourceContribution.
    if (sun.elevation > -1) p.sun = BrightSource{sun, true};
    const auto moon = skyPosition(SkyObject::Moon, t, site());
    if (moon.elevation > -1) p.moon = BrightSource{moon, false};
    return p;
}

Pointing InstrumentModel::beam(double reportedElevation, double reportedAzimuth, double t) const {
    const double m = config_.azimuthMisalignment;
    // With the default misalignment of 0.6, a reported 30/180 really looks at 30.2/180.6.
    return pointing(reportedElevation + m / 3, reportedAzimuth + m, t);
}

double InstrumentModel::brightness(int channel, const Pointing& p, const WeatherState& w) const {
    // Channels come in pairs per receiver: channel 5 is receiver index 2, polarisation 1.
    return atmosphere_.brightness(config_.frequencies[channel / 2], channel % 2, p, w);
}

std::vector<float> InstrumentModel::brightnessSample(const Pointing& p, double t, double seconds,
                                                     NoiseSource& noise) const {
    const WeatherState w = weather_.at(t);
    std::vector<float> values(config_.channels());
    // Radiometric resolution: system temperature over the square root of bandwidth times time.
    const double sigma = 0.12 / std::sqrt(std::max(seconds, 0.01));
    for (int c = 0; c < config_.channels(); ++c)
        values[c] = static_cast<float>(brightness(c, p, w) + sigma * noise.gaussian());
    return values;
}

double InstrumentModel::ambientLoad(double t) const {
    // Sits 0.4 K below the set point and wanders by up to 0.05 K over 1800 s cells of noise
    // channel 90.
    return config_.receiverSetPoint - 0.4 + 0.05 * smoothNoise(config_.seed, 90, t, 1800);
}

std::vector<float> InstrumentModel::housekeeping(double t) const {
    const WeatherState w = weather_.at(t);
    const ReceiverTemperatures r = thermal_.at(t, w.temperature);
    const int n = config_.receivers();
    std::vector<float> values;
    // Environment, n temperatures, n stabilities, then pressure, rain and ambient load: 2n + 4
    // values.
    values.reserve(2 * n + 4);
    values.push_back(static_cast<float>(w.temperature));
    for (int i = 0; i < n; ++i) values.push_back(r.temperature[i]);
    for (int i = 0; i < n; ++i) values.push_back(r.stability[i]);
    values.push_back(static_cast<float>(w.pressure));
    values.push_back(w.raining ? 1.0f : 0.0f);
    values.push_back(static_cast<float>(ambientLoad(t)));
    return values;
}

} // namespace kalto::sim
