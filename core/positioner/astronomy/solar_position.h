#pragma once
#include "positioner/astronomy/sky_body.h"

namespace kalto::astro {

// The air the sun's light is bent by. The window assumes a standard station: 1000 mbar,
// 25 degrees C. A pressure of 0 gives the airless, geometric elevation.
struct Air {
    double pressureMbar = 1000;
    double temperatureC = 25;
};

// The sun's topocentric elevation (refraction included while the sun is above
// -(0.26667 + 0.5667) degrees) and azimuth for an observer at height 0, by the Solar
// Position Algorithm with the Earth's periodic terms; the difference of terrestrial and
// universal time is taken as 0.
Horizontal sunPosition(double julianDay, const Observer& observer, const Air& air = {});

} // namespace kalto::astro
