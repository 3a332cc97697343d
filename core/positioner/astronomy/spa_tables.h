#pragma once
#include <array>
#include <span>

namespace kalto::astro {

// The periodic terms of the sun's position, copied once from data/spa_*.csv (a test keeps
// them equal to those files). Each Earth term adds A * cos(B + C * tau), tau in Julian
// millennia since J2000.0; A in 1e-8 rad (longitude, latitude) or 1e-8 AU (radius).
struct PeriodicTerm {
    double a, b, c;
};

// Nutation: multipliers of the arguments D, M, M', F, Omega; longitude term
// (a + b T) sin(arg), obliquity term (c + d T) cos(arg), in 0.0001 arc seconds.
struct NutationTerm {
    std::array<int, 5> y;
    double a, b, c, d;
};

extern const std::array<std::span<const PeriodicTerm>, 6> kEarthLongitude; // L0 .. L5
extern const std::array<std::span<const PeriodicTerm>, 2> kEarthLatitude;  // B0, B1
extern const std::array<std::span<const PeriodicTerm>, 5> kEarthRadius;    // R0 .. R4
extern const std::span<const NutationTerm> kNutation;

} // namespace kalto::astro
