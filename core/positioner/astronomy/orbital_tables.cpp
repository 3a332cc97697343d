/*
 * Holds the constant tables that orbital_positions.cpp reads: one element row per body from Sun to
 * Neptune, indexed by the Body value, and the periodic correction terms summed into the ecliptic
 * coordinates of the moon and the outer planets.
 */
#include "positioner/astronomy/orbital_tables.h"

namespace kalto::astro {

// Each row lists the pairs x0, x1 in struct order N, i, w, a, e, M. The Sun row has N and i at 0,
// which keeps the Earth's orbit in the ecliptic, and an a of 1. The moon's a of 60.2666 is in
// Earth radii. Row order must follow the Body enum.
const std::array<OrbitalElements, 9> kOrbitalElements{{
    {0.0, 0, 0.0, 0, 282.9404, 4.70935E-5, 1.000000, 0, 0.016709, -1.151E-9, 356.0470, 0.9856002585}, // Sun
    {125.1228, -0.0529538083, 5.1454, 0, 318.0634, 0.1643573223, 60.2666, 0, 0.054900, 0, 115.3654, 13.0649929509}, // Moon
    {48.3313, 3.24587E-5, 7.0047, 5.00E-8, 29.1241, 1.01444E-5, 0.387098, 0, 0.205635, 5.59E-10, 168.6562, 4.0923344368}, // Mercury
    {76.6799, 2.46590E-5, 3.3946, 2.75E-8, 54.8910, 1.38374E-5, 0.723330, 0, 0.006773, -1.302E-9, 48.0052, 1.6021302244}, // Venus
    {49.5574, 2.11081E-5, 1.8497, -1.78E-8, 286.5016, 2.92961E-5, 1.523688, 0, 0.093405, 2.516E-9, 18.6021, 0.5240207766}, // Mars
    {100.4542, 2.76854E-5, 1.3030, -1.557E-7, 273.8777, 1.64505E-5, 5.20256, 0, 0.048498, 4.469E-9, 19.8950, 0.0830853001}, // Jupiter
    {113.6634, 2.38980E-5, 2.4886, -1.081E-7, 339.3939, 2.97661E-5, 9.55475, 0, 0.055546, -9.499E-9, 316.9670, 0.0334442282}, // Saturn
    {74.0005, 1.3978E-5, 0.7733, 1.9E-8, 96.6612, 3.0565E-5, 19.18171, -1.55E-8, 0.047318, 7.45E-9, 142.5905, 0.011725806}, // Uranus
    {131.7806, 3.0173E-5, 1.7700, -2.55E-7, 272.8461, -6.027E-6, 30.05826, 3.313E-8, 0.008606, 2.15E-9, 260.2471, 0.005995147}, // Neptune
}};

// Example: the first row adds -1.274 sin(Mm - 2D) degrees to the longitude. The two distance rows
// use cosines and are in Earth radii, and every phase here is 0.
const std::array<MoonTerm, 19> kMoonTerms{{
    {PerturbedValue::Longitude, -1.274, false, {1, 0, -2, 0}, 0},
    {PerturbedValue::Longitude, 0.658, false, {0, 0, 2, 0}, 0},
    {PerturbedValue::Longitude, -0.186, false, {0, 1, 0, 0}, 0},
    {PerturbedValue::Longitude, -0.059, false, {2, 0, -2, 0}, 0},
    {PerturbedValue::Longitude, -0.057, false, {1, 1, -2, 0}, 0},
    {PerturbedValue::Longitude, 0.053, false, {1, 0, 2, 0}, 0},
    {PerturbedValue::Longitude, 0.046, false, {0, -1, 2, 0}, 0},
    {PerturbedValue::Longitude, 0.041, false, {1, -1, 0, 0}, 0},
    {PerturbedValue::Longitude, -0.035, false, {0, 0, 1, 0}, 0},
    {PerturbedValue::Longitude, -0.031, false, {1, 1, 0, 0}, 0},
    {PerturbedValue::Longitude, -0.015, false, {0, 0, -2, 2}, 0},
    {PerturbedValue::Longitude, 0.011, false, {1, 0, -4, 0}, 0},
    {PerturbedValue::Latitude, -0.173, false, {0, 0, -2, 1}, 0},
    {PerturbedValue::Latitude, -0.055, false, {1, 0, -2, -1}, 0},
    {PerturbedValue::Latitude, -0.046, false, {1, 0, -2, 1}, 0},
    {PerturbedValue::Latitude, 0.033, false, {0, 0, 2, 1}, 0},
    {PerturbedValue::Latitude, 0.017, false, {2, 0, 0, 1}, 0},
    {PerturbedValue::Distance, -0.58, true, {1, 0, -2, 0}, 0},
    {PerturbedValue::Distance, -0.46, true, {0, 0, 2, 0}, 0},
}};

// Example: the first row adds -0.332 sin(2 MJ - 5 MS - 67.6°) to Jupiter's longitude. Only
// Jupiter, Saturn and Uranus have rows, and none of them touches the distance. The array size in
// the header must match the row count, since fewer initialisers would leave zero-filled rows.
const std::array<PlanetTerm, 17> kPlanetTerms{{
    {Body::Jupiter, PerturbedValue::Longitude, -0.332, false, {2, -5, 0}, -67.6},
    {Body::Jupiter, PerturbedValue::Longitude, -0.056, false, {2, -2, 0}, 21},
    {Body::Jupiter, PerturbedValue::Longitude, 0.042, false, {3, -5, 0}, 21},
    {Body::Jupiter, PerturbedValue::Longitude, -0.036, false, {1, -2, 0}, 0},
    {Body::Jupiter, PerturbedValue::Longitude, 0.022, true, {1, -1, 0}, 0},
    {Body::Jupiter, PerturbedValue::Longitude, 0.023, false, {2, -3, 0}, 52},
    {Body::Jupiter, PerturbedValue::Longitude, -0.016, false, {1, -5, 0}, -69},
    {Body::Saturn, PerturbedValue::Longitude, 0.812, false, {2, -5, 0}, -67.6},
    {Body::Saturn, PerturbedValue::Longitude, -0.229, true, {2, -4, 0}, -2},
    {Body::Saturn, PerturbedValue::Longitude, 0.119, false, {1, -2, 0}, -3},
    {Body::Saturn, PerturbedValue::Longitude, 0.046, false, {2, -6, 0}, -69},
    {Body::Saturn, PerturbedValue::Longitude, 0.014, false, {1, -3, 0}, 32},
    {Body::Saturn, PerturbedValue::Latitude, -0.020, true, {2, -4, 0}, -2},
    {Body::Saturn, PerturbedValue::Latitude, 0.018, false, {2, -6, 0}, -49},
    {Body::Uranus, PerturbedValue::Longitude, 0.040, false, {0, 1, -2}, 6},
    {Body::Uranus, PerturbedValue::Longitude, 0.035, false, {0, 1, -3}, 33},
    {Body::Uranus, PerturbedValue::Longitude, -0.015, false, {1, 0, -1}, 20},
}};

} // namespace kalto::astro
