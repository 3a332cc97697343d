#pragma once
#include <array>
#include <string_view>

namespace kalto::astro {

// The bodies whose positions the adjustment window shows, in the order of its panels. The
// first nine are also the rows of the orbital-element table (the "Sun" row there is the
// Earth's orbit as seen from the Earth).
enum class Body { Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Star };
constexpr int kBodyCount = 10;

// "Sun", "Moon", "Mercury" ... "Neptune", "Star".
std::string_view bodyName(Body body);

struct Observer {
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
};

struct Horizontal {
    double elevation = 0; // degrees above the horizon
    double azimuth = 0;   // degrees clockwise from north, 0 .. 360
};

} // namespace kalto::astro
