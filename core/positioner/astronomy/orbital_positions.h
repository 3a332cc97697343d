#pragma once
#include "positioner/astronomy/sky_body.h"

namespace kalto::astro {

// Positions by the low-precision orbital-element method (a few arc minutes for the planets,
// about a tenth of a degree for the moon): Kepler orbits with the method's perturbation
// terms, obliquity and sidereal time of the method, no nutation, aberration or light time.
// The moon is seen from the station (its parallax of up to a degree is taken off its
// elevation); the planets from the Earth's centre, which they are far enough for.
Horizontal orbitalPosition(Body body, double julianDay, const Observer& observer); // Moon .. Neptune

// A fixed star at right ascension and declination (degrees, of date), with the refraction
// of a standard atmosphere added to its elevation.
Horizontal starPosition(double rightAscension, double declination, double julianDay, const Observer& observer);

} // namespace kalto::astro
