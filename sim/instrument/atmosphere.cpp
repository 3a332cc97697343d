/*
 * Computes brightness temperatures from a simple absorption model. Zenith opacity is summed from
 * dry, vapour and liquid terms and scaled by airmass. The result is then blended with ground
 * emission, side-lobe spill, the sun or moon in the beam and a wet radome. Each stage of
 * brightness adds to or mixes the temperature of the stage before, so their order matters.
 */
#include "instrument/atmosphere.h"
#include <algorithm>
#include <cmath>

namespace kalto::sim {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

// The line shape is 1 at the centre and 0.5 at centre plus or minus width.
double lorentz(double f, double centre, double width) {
    return width * width / ((f - centre) * (f - centre) + width * width);
}

// Great-circle angle in degrees from the spherical law of cosines; the clamp keeps rounding from
// pushing acos outside [-1, 1].
double angularDistance(double el1, double az1, double el2, double az2) {
    const double c = std::sin(el1 * kDeg) * std::sin(el2 * kDeg) +
                     std::cos(el1 * kDeg) * std::cos(el2 * kDeg) * std::cos((az1 - az2) * kDeg);
    return std::acos(std::clamp(c, -1.0, 1.0)) / kDeg;
}
}

double Atmosphere::airmass(double elevation) {
    // Kasten and Young: finite at the horizon, 1/sin(el) higher up.
    const double el = std::max(0.0, elevation);
    // At 0 degrees this gives about 38, at 90 degrees about 1.
    return 1.0 / (std::sin(el * kDeg) + 0.50572 * std::pow(el + 6.07995, -1.6364));
}

// 3.5 degrees at 23.8 GHz, inversely with frequency; 1.4 GHz would give 59.5 and is clamped to 20.
double Atmosphere::beamWidth(double frequency) { return std::clamp(3.5 * 23.8 / frequency, 1.0, 20.0); }

double Atmosphere::zenithOpacity(double f, const WeatherState& w) const {
    const double dry = 0.0085 + 0.00001 * f * f + 25 * std::exp(-std::pow((f - 60) / 4.5, 2)) +
                       2 * std::exp(-std::pow((f - 118.75) / 2, 2));
    const double perVapour = 0.0055 * lorentz(f, 22.235, 3.5) + 0.0004 * std::pow(f / 22.235, 2) +
                             0.08 * lorentz(f, 183.31, 4);
    const double perLiquid = 0.0006 * std::pow(f, 1.9);
    // The dry term scales with pressure relative to 1013; the vapour and liquid terms are per unit
    // of water vapour and liquid water.
    return dry * w.pressure / 1013.0 + perVapour * w.waterVapour + perLiquid * w.liquidWater;
}

double Atmosphere::clearSky(double f, double elevation, const WeatherState& w) const {
    const double attenuation = std::exp(-zenithOpacity(f, w) * airmass(elevation));
    // Emission of an isothermal layer: the background times the transmission plus the layer
    // temperature times the absorption.
    return kCosmicBackground * attenuation + meanRadiatingTemperature(w) * (1 - attenuation);
}

double Atmosphere::groundEmissivity(int polarisation, double elevation) const {
    const double s = std::sin(std::fabs(elevation) * kDeg);
    const double h = 0.78 + 0.18 * s;
    const double v = 0.95 + 0.03 * s;
    // Circular polarisation sees the mean of h and v.
    if (circular_) return (h + v) / 2;
    return polarisation == 0 ? h : v;
}

double Atmosphere::sourceContribution(double f, const Pointing& p, const BrightSource& s, const WeatherState& w) const {
    // Sources more than a degree below the horizon, or more than four beam widths off, add
    // nothing.
    if (s.position.elevation < -1) return 0;
    const double width = beamWidth(f);
    const double offset = angularDistance(p.elevation, p.azimuth, s.position.elevation, s.position.azimuth);
    if (offset > 4 * width) return 0;
    const double disc = s.isSun ? 0.53 : 0.52;
    const double discTemperature = s.isSun ? 6000 + 1.5e5 / std::pow(f, 1.5) : 230;
    // A disc smaller than the beam is diluted by the area ratio: at 23.8 GHz the sun gives
    // (0.53/3.5)^2, about 0.023.
    const double dilution = std::min(1.0, (disc / width) * (disc / width));
    // Gaussian beam with width as full width at half power: an offset of width/2 gives 0.5.
    const double beam = std::exp(-4 * std::log(2.0) * (offset / width) * (offset / width));
    const double attenuation = std::exp(-zenithOpacity(f, w) * airmass(s.position.elevation));
    return discTemperature * dilution * beam * attenuation;
}

double Atmosphere::brightness(double f, int polarisation, const Pointing& p, const WeatherState& w) const {
    const double ground = w.temperature + 2;
    double tb;
    if (p.elevation < 0) {
        // The ground, and the sky reflected by it.
        const double e = groundEmissivity(polarisation, p.elevation);
        // The reflected sky is taken at the mirrored elevation above the horizon.
        tb = e * ground + (1 - e) * clearSky(f, -p.elevation, w);
    } else {
        tb = clearSky(f, p.elevation, w);
        // Side lobes touch the ground when the beam nears the horizon.
        const double spill = 0.12 * std::exp(-p.elevation / 2.5);
        const double e = groundEmissivity(polarisation, 0);
        tb = (1 - spill) * tb + spill * (e * ground + (1 - e) * tb);
    }
    if (p.sun) tb += sourceContribution(f, p, *p.sun, w);
    if (p.moon) tb += sourceContribution(f, p, *p.moon, w);
    if (w.raining) {
        // At 23.8 GHz this is 0.135; the 0.3 cap is reached at 65 GHz.
        const double wet = std::min(0.3, 0.04 + 0.004 * f); // water film on the radome
        tb = (1 - wet) * tb + wet * w.temperature;
    }
    return tb;
}

} // namespace kalto::sim
