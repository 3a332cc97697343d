#pragma once
#include <array>
#include "positioner/astronomy/sky_body.h"

namespace kalto::astro {

// The orbital elements and perturbation terms of the moon and planets, copied once from
// data/schlyter_elements.csv and data/schlyter_perturbations.txt (a test keeps them equal
// to those files). Every element is x0 + x1 * d, d in days since 2000 Jan 0.0 UT; angles
// in degrees, a in AU (Earth radii for the moon).
struct OrbitalElements {
    double n0, n1; // longitude of the ascending node
    double i0, i1; // inclination
    double w0, w1; // argument of perihelion
    double a0, a1; // semi-major axis
    double e0, e1; // eccentricity
    double m0, m1; // mean anomaly
};

// Rows Sun (the Earth's orbit seen from the Earth), Moon, Mercury ... Neptune.
extern const std::array<OrbitalElements, 9> kOrbitalElements;

enum class PerturbedValue { Longitude, Latitude, Distance };

// amplitude * sin (or cos) of k . (Mm, Msun, D, F) + phase, degrees (Earth radii for the
// distance).
struct MoonTerm {
    PerturbedValue target;
    double amplitude;
    bool cosine;
    std::array<int, 4> k;
    double phase;
};

// amplitude * sin (or cos) of k . (M Jupiter, M Saturn, M Uranus) + phase, degrees.
struct PlanetTerm {
    Body planet;
    PerturbedValue target;
    double amplitude;
    bool cosine;
    std::array<int, 3> k;
    double phase;
};

extern const std::array<MoonTerm, 19> kMoonTerms;
extern const std::array<PlanetTerm, 17> kPlanetTerms;

} // namespace kalto::astro
