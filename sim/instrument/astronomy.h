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
// 2001-01-01 UTC). Low-precision formulas (a few arc minutes for the sun, a fraction of a
// degree for the moon and planets): enough to point a beam of a few degrees.
HorizontalPosition skyPosition(SkyObject object, double t, const Site& site, double starRightAscension = 0,
                               double starDeclination = 0);

} // namespace kalto::sim
