#pragma once

namespace kalto::sim {

// Objects an astro-tracking definition can follow, in the order of its choice list.
enum class SkyObject { Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, FixedStar };

struct HorizontalPosition {
    double elevation = 0; // degrees above the horizon
    double azimuth = 0;   // degrees clockwise from north
};

struct Site {
    double latitude = 0;  // degrees north
    double longitude = 0; // degrees east
};

// Where an object stands for an observer at `site` at radiometer time t (seconds since
// 2001-01-01 UTC), as the host's astronomy computes it: the sun to a few arc seconds, the
// moon and planets to a few arc minutes, the star with its refraction.
HorizontalPosition skyPosition(SkyObject object, double t, const Site& site, double starRightAscension = 0,
                               double starDeclination = 0);

} // namespace kalto::sim
