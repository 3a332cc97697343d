#pragma once
#include <optional>
#include "instrument/astronomy.h"
#include "instrument/weather.h"

namespace kalto::sim {

// A bright object near the beam.
struct BrightSource {
    HorizontalPosition position;
    bool isSun = true; // otherwise the moon
};

// Where the antenna looks and what it might see besides the atmosphere.
struct Pointing {
    double elevation = 90;
    double azimuth = 0;
    std::optional<BrightSource> sun;
    std::optional<BrightSource> moon;
};

// Brightness temperatures a ground-based radiometer would see: the cosmic background
// through a clear or cloudy atmosphere whose opacity grows with frequency (water vapour
// line at 22.235 GHz, oxygen band near 60 GHz, liquid water ~f^1.9) and with airmass; the
// warm ground below the horizon with a horizontal/vertical emissivity difference that also
// leaks into the side lobes near the horizon; a wet radome during rain; the sun or moon in
// the beam. `polarisation` is 0 for h (or lcp) and 1 for v (or rcp).
class Atmosphere {
public:
    explicit Atmosphere(bool circular) : circular_(circular) {}

    double brightness(double frequency, int polarisation, const Pointing& pointing, const WeatherState& w) const;
    double zenithOpacity(double frequency, const WeatherState& w) const;
    double meanRadiatingTemperature(const WeatherState& w) const { return w.temperature - 14; }
    double clearSky(double frequency, double elevation, const WeatherState& w) const;
    static double airmass(double elevation);
    static double beamWidth(double frequency);

private:
    double groundEmissivity(int polarisation, double elevation) const;
    double sourceContribution(double frequency, const Pointing& p, const BrightSource& s, const WeatherState& w) const;
    bool circular_;
};

constexpr double kCosmicBackground = 2.73;

} // namespace kalto::sim
