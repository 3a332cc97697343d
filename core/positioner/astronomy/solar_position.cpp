/*
 * Computes the sun's topocentric elevation and azimuth. The Earth's heliocentric position is
 * summed from the periodic term tables and turned geocentric. It is then corrected for nutation
 * and aberration and rotated into right ascension and declination by the true obliquity. Parallax
 * shifts it to the station, and refraction is added last. The helpers are pure functions over the
 * tables in spa_tables.h.
 */
#include "positioner/astronomy/solar_position.h"
#include <cmath>
#include <span>
#include "positioner/astronomy/angles.h"
#include "positioner/astronomy/spa_tables.h"

namespace kalto::astro {

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kSunRadiusDeg = 0.26667;
constexpr double kRefractionAtSunrise = 0.5667;

double seriesSum(std::span<const PeriodicTerm> terms, double tau) {
    double sum = 0;
    for (const auto& t : terms) sum += t.a * std::cos(t.b + t.c * tau);
    return sum;
}

// Sum_k X_k tau^k / 1e8 for the series of one Earth coordinate.
template <size_t N>
double earthCoordinate(const std::array<std::span<const PeriodicTerm>, N>& series, double tau) {
    // Series k is weighted by tau^k, so the first table is the constant part. The sum is in units
    // of 1e-8: radians for the angles, AU for the radius.
    double value = 0, power = 1;
    for (const auto& terms : series) {
        value += seriesSum(terms, tau) * power;
        power *= tau;
    }
    return value / 1e8;
}

// The coefficients are in ascending powers: {c0, c1, c2} gives c0 + c1 x + c2 x^2.
double polynomial(std::initializer_list<double> coefficients, double x) {
    double value = 0, power = 1;
    for (double c : coefficients) {
        value += c * power;
        power *= x;
    }
    return value;
}

struct Nutation {
    double longitude; // degrees
    double obliquity; // degrees
};

Nutation nutation(double jce) {
    // These are the five fundamental arguments of the nutation series, in degrees, each a
    // polynomial in Julian ephemeris centuries. Each kNutation row combines them with its integer
    // multipliers y.
    const double x[5] = {
        polynomial({297.85036, 445267.111480, -0.0019142, 1.0 / 189474}, jce),
        polynomial({357.52772, 35999.050340, -0.0001603, -1.0 / 300000}, jce),
        polynomial({134.96298, 477198.867398, 0.0086972, 1.0 / 56250}, jce),
        polynomial({93.27191, 483202.017538, -0.0036825, 1.0 / 327270}, jce),
        polynomial({125.04452, -1934.136261, 0.0020708, 1.0 / 450000}, jce),
    };
    Nutation n{0, 0};
    for (const auto& term : kNutation) {
        double argument = 0;
        for (int j = 0; j < 5; ++j) argument += x[j] * term.y[j];
        argument = rad(argument);
        n.longitude += (term.a + term.b * jce) * std::sin(argument);
        n.obliquity += (term.c + term.d * jce) * std::cos(argument);
    }
    // The summed terms are in ten-thousandths of an arc second; dividing by 3600 * 10000 gives
    // degrees.
    n.longitude /= 36000000.0;
    n.obliquity /= 36000000.0;
    return n;
}

double trueObliquity(double jme, double nutationInObliquity) {
    // u counts ten-thousand-year units, the variable of the mean obliquity polynomial, which is in
    // arc seconds.
    const double u = jme / 10;
    const double meanArcsec = polynomial(
        {84381.448, -4680.93, -1.55, 1999.25, -51.38, -249.67, -39.05, 7.12, 27.87, 5.79, 2.45}, u);
    return meanArcsec / 3600 + nutationInObliquity;
}

double refraction(double elevation, const Air& air) {
    // Below -(0.26667 + 0.5667)° the sun is treated as fully set and gets no refraction. Example
    // at elevation 0 with the default air: 0.990 * 0.950 * 1.02 / (60 tan 2.016°) is about 0.454°.
    if (elevation < -(kSunRadiusDeg + kRefractionAtSunrise)) return 0;
    return (air.pressureMbar / 1010.0) * (283.0 / (273.0 + air.temperatureC)) * 1.02 /
           (60.0 * std::tan(rad(elevation + 10.3 / (elevation + 5.11))));
}

} // namespace

Horizontal sunPosition(double jd, const Observer& observer, const Air& air) {
    const double jc = (jd - kJ2000) / 36525;
    const double jce = jc; // terrestrial time = universal time
    const double jme = jce / 10;

    const double earthLongitude = wrap360(deg(earthCoordinate(kEarthLongitude, jme)));
    const double earthLatitude = deg(earthCoordinate(kEarthLatitude, jme));
    const double radius = earthCoordinate(kEarthRadius, jme);

    // The Earth's heliocentric coordinates become the sun's geocentric ones by turning the
    // longitude half round and negating the latitude.
    const double geoLongitude = wrap360(earthLongitude + 180);
    const double geoLatitude = -earthLatitude;
    const Nutation nut = nutation(jce);
    const double epsilon = rad(trueObliquity(jme, nut.obliquity));
    // This is the aberration shift in degrees, scaled by the inverse of the sun's distance in AU.
    const double aberration = -20.4898 / (3600 * radius);
    const double lambda = rad(geoLongitude + nut.longitude + aberration);
    const double beta = rad(geoLatitude);

    const double meanSidereal = wrap360(280.46061837 + 360.98564736629 * (jd - kJ2000) + 0.000387933 * jc * jc -
                                        jc * jc * jc / 38710000);
    // Apparent sidereal time is the mean value plus the nutation in longitude projected onto the
    // equator.
    const double sidereal = meanSidereal + nut.longitude * std::cos(epsilon);

    const double alpha = wrap360(deg(
        std::atan2(std::sin(lambda) * std::cos(epsilon) - std::tan(beta) * std::sin(epsilon), std::cos(lambda))));
    const double delta =
        std::asin(std::sin(beta) * std::cos(epsilon) + std::cos(beta) * std::sin(epsilon) * std::sin(lambda));
    const double hourAngle = rad(wrap360(sidereal + observer.longitude - alpha));

    // Parallax of the sun for an observer at sea level on the flattened Earth.
    const double xi = rad(8.794 / (3600 * radius));
    const double phi = rad(observer.latitude);
    const double u = std::atan(0.99664719 * std::tan(phi));
    const double x = std::cos(u);
    const double y = 0.99664719 * std::sin(u);
    const double denominator = std::cos(delta) - x * std::sin(xi) * std::cos(hourAngle);
    const double deltaAlpha = std::atan2(-x * std::sin(xi) * std::sin(hourAngle), denominator);
    const double deltaTopo = std::atan2((std::sin(delta) - y * std::sin(xi)) * std::cos(deltaAlpha), denominator);
    const double hourAngleTopo = hourAngle - deltaAlpha;

    const double e0 = deg(std::asin(std::sin(phi) * std::sin(deltaTopo) +
                                    std::cos(phi) * std::cos(deltaTopo) * std::cos(hourAngleTopo)));
    // gamma is measured westward from the south, so adding 180° turns it into an azimuth from the
    // north.
    const double gamma = deg(std::atan2(std::sin(hourAngleTopo), std::cos(hourAngleTopo) * std::sin(phi) -
                                                                     std::tan(deltaTopo) * std::cos(phi)));
    return {e0 + refraction(e0, air), wrap360(gamma + 180)};
}

} // namespace kalto::astro
