#pragma once
#include <vector>
#include "instrument/instrument_model.h"
#include "measurement/batch_definition.h"
#include "measurement/measurement_records.h"

namespace kalto::sim {

// A sky-tip calibration points the antenna at each of the definition's elevations (at the
// sky-tipping azimuth), integrates there, and fits the opacities the brightness
// temperatures imply against the airmass: opacity = intercept + slope x airmass.

constexpr double kSkyTipIntegration = 5;  // seconds at each elevation
constexpr int kMaxAirmassPoints = 19;
constexpr double kOpacityNoise = 0.001;   // expected scatter of one opacity, for chi-square

// Period choices: 10, 20, 30 min, 1, 2, 6, 12, 24 h.
int32_t skyTipPeriodSeconds(int32_t choice);
// The first sky tip of a definition that began at `start`, and the next one after `after`:
// counted from the start, or from 0:00 UTC when the period is absolute.
double firstSkyTip(const SkyTipping& s, double start);
double nextSkyTip(const SkyTipping& s, double start, double after);

// What the radiometer measured at one elevation.
struct SkyTipPoint {
    double time = 0;
    double elevation = 0;
    std::vector<float> brightness; // 2n
};

// The result as the radiometer reports it, `end` being the time the calibration finished.
// A channel takes part when its receiver's flag is set; during rain every fit counts as
// disturbed (status 0). The thresholds decide between success (2) and failure (1).
SkyTipResult computeSkyTip(const SkyTipping& s, const std::vector<SkyTipPoint>& points,
                           const InstrumentModel& instrument, double end);

} // namespace kalto::sim
