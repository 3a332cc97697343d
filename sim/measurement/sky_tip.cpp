/*
 * Schedules sky-tip calibrations on a period grid and turns the points a tip measured into the
 * reported result. For each channel, brightness becomes opacity, the opacity is fitted against
 * airmass by least squares, and the fit quality and thresholds set the status.
 */
#include "measurement/sky_tip.h"
#include <algorithm>
#include <cmath>

namespace kalto::sim {

namespace {
constexpr int32_t kPeriods[8] = {600, 1200, 1800, 3600, 7200, 21600, 43200, 86400};

struct LineFit {
    double intercept = 0, slope = 0, correlation = 0, chiSquare = 0;
    bool valid = false;
};

// Ordinary least squares with Pearson correlation; if x or y has no spread the fit stays invalid.
// Callers pass at least 3 points, so n - 2 is positive.
LineFit fitLine(const std::vector<double>& x, const std::vector<double>& y) {
    LineFit f;
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) mx += x[i], my += y[i];
    mx /= n, my /= n;
    double sxx = 0, syy = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    if (sxx <= 0 || syy <= 0) return f;
    f.slope = sxy / sxx;
    f.intercept = my - f.slope * mx;
    f.correlation = sxy / std::sqrt(sxx * syy);
    double residuals = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double r = y[i] - (f.intercept + f.slope * x[i]);
        residuals += r * r;
    }
    // Reduced chi-square: the squared residuals over n - 2 degrees of freedom, in units of
    // kOpacityNoise squared.
    f.chiSquare = residuals / (n - 2) / (kOpacityNoise * kOpacityNoise);
    f.valid = true;
    return f;
}
}

int32_t skyTipPeriodSeconds(int32_t choice) { return kPeriods[std::clamp(choice, 0, 7)]; }

double nextSkyTip(const SkyTipping& s, double start, double after) {
    const double period = skyTipPeriodSeconds(s.period);
    // The result is always strictly after `after`: with an absolute period of 3600 s, 5400 gives
    // 7200 and 7200 gives 10800.
    if (s.periodAbsolute) return (std::floor(after / period) + 1) * period;
    // Relative periods count from the start: with start 1000 and period 600, after 1000 gives
    // 1600.
    return start + (std::floor((after - start) / period) + 1) * period;
}

double firstSkyTip(const SkyTipping& s, double start) {
    // Without firstAtStart the first tip comes one period after the start.
    return s.firstAtStart ? start : nextSkyTip(s, start, start);
}

SkyTipResult computeSkyTip(const SkyTipping& s, const std::vector<SkyTipPoint>& points,
                           const InstrumentModel& instrument, double end) {
    const int channels = instrument.config().channels();
    const auto k = static_cast<int>(points.size());
    const WeatherState w = instrument.weather(end);
    const double radiating = instrument.atmosphere().meanRadiatingTemperature(w);
    const double hotLoad = instrument.ambientLoad(end);
    SkyTipResult r;
    r.time = static_cast<int32_t>(end);
    r.status.assign(channels, 0);
    r.fits.resize(channels);
    std::vector<double> airmass;
    for (const auto& p : points) {
        airmass.push_back(Atmosphere::airmass(p.elevation));
        r.airmass.push_back(static_cast<float>(airmass.back()));
    }
    // The point nearest the zenith gives the system temperature.
    const auto zenith = std::min_element(airmass.begin(), airmass.end()) - airmass.begin();
    for (int c = 0; c < channels; ++c) {
        const auto& e = instrument.electronics().channel(c);
        r.gain.push_back(static_cast<float>(e.gain));
        r.noiseTemperature.push_back(static_cast<float>(e.noiseTemperature));
        r.systemTemperature.push_back(
            static_cast<float>(e.noiseTemperature + (k > 0 ? points[zenith].brightness[c] : 0)));
        for (const auto& p : points)
            r.voltages.push_back(static_cast<float>(instrument.electronics().detectorVoltage(c, p.brightness[c])));
        // Each channel gets k point voltages and then one for the ambient load, k + 1 in all,
        // channel after channel.
        r.voltages.push_back(static_cast<float>(instrument.electronics().detectorVoltage(c, hotLoad)));

        std::vector<double> opacity;
        bool saturated = false;
        for (const auto& p : points) {
            const double tb = p.brightness[c];
            saturated |= tb >= radiating - 0.5;
            // The denominator is floored at 0.5 K, so a brightness at or above the mean radiating
            // temperature still gives a finite opacity, and such a point marks the channel
            // saturated.
            opacity.push_back(std::log((radiating - kCosmicBackground) / std::max(0.5, radiating - tb)));
        }
        // Two channels per receiver; receivers from index 6 on never take part, because only six
        // flags are checked.
        const int receiver = c / 2;
        const bool takesPart = receiver < 6 && s.receivers[receiver];
        const LineFit fit = k >= 3 ? fitLine(airmass, opacity) : LineFit{};
        float chiSquare = 0, correlation = 0;
        // Rain, a receiver that does not take part, or an invalid fit leaves status 0, zero
        // chi-square and correlation, and an empty fit.
        if (takesPart && !w.raining && fit.valid) {
            chiSquare = static_cast<float>(fit.chiSquare);
            correlation = static_cast<float>(fit.correlation);
            const bool chiOk = !s.chiSquareThresholds || chiSquare <= s.thresholds[receiver];
            // Chi-square thresholds sit at the receiver index and correlation thresholds six
            // places further on; each is checked only when its flag is set.
            const bool correlationOk = !s.correlationThresholds || correlation >= s.thresholds[6 + receiver];
            r.status[c] = !saturated && chiOk && correlationOk ? 2 : 1;
            auto& out = r.fits[c];
            for (double o : opacity) out.opacities.push_back(static_cast<float>(o));
            out.intercept = static_cast<float>(fit.intercept);
            out.slope = static_cast<float>(fit.slope);
        }
        r.chiSquare.push_back(chiSquare);
        r.correlation.push_back(correlation);
    }
    return r;
}

} // namespace kalto::sim
