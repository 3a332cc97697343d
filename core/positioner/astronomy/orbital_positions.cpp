/*
 * Computes horizontal positions of the moon, the planets and a fixed star from the element and
 * term tables. A body's elements at day number d are solved by Kepler's equation into an ecliptic
 * position and corrected by its table terms. The planets are then moved to the Earth's centre with
 * sunVector. Every position is rotated to equatorial by the obliquity of date, then to horizontal
 * by sidereal time and the station's latitude. Nothing is cached between calls.
 */
#include "positioner/astronomy/orbital_positions.h"
#include <algorithm>
#include <cmath>
#include "positioner/astronomy/angles.h"
#include "positioner/astronomy/julian_day.h"
#include "positioner/astronomy/orbital_tables.h"

namespace kalto::astro {

namespace {

constexpr int kKeplerIterations = 10;

struct Elements {
    double n, i, w, a, e, m; // degrees, except a and e
};

Elements elementsOf(Body body, double d) {
    // Rows are picked by the enum's value, so only Sun to Neptune have one and Body::Star has
    // none; only the mean anomaly is wrapped to 0..360.
    const auto& x = kOrbitalElements[static_cast<int>(body)];
    return {x.n0 + x.n1 * d, x.i0 + x.i1 * d, x.w0 + x.w1 * d,
            x.a0 + x.a1 * d, x.e0 + x.e1 * d, wrap360(x.m0 + x.m1 * d)};
}

struct Ecliptic {
    double longitude; // degrees
    double latitude;  // degrees
    double distance;  // AU (Earth radii for the moon)
};

struct Vector {
    double x, y, z;
};

Vector rectangular(const Ecliptic& p) {
    const double lon = rad(p.longitude), lat = rad(p.latitude);
    return {p.distance * std::cos(lon) * std::cos(lat), p.distance * std::sin(lon) * std::cos(lat),
            p.distance * std::sin(lat)};
}

// Position in the orbit's own plane, then turned into the ecliptic.
Ecliptic orbitPosition(const Elements& el) {
    const double m = rad(el.m);
    // The starting guess is E0 = M + e sin M (1 + e cos M), refined by Newton steps on E - e sin E
    // = M. For the moon's e of 0.0549 at M = 90°, it starts at 1.6257 rad.
    double ecc = m + el.e * std::sin(m) * (1 + el.e * std::cos(m));
    for (int k = 0; k < kKeplerIterations; ++k) ecc += (m + el.e * std::sin(ecc) - ecc) / (1 - el.e * std::cos(ecc));
    const double xv = el.a * (std::cos(ecc) - el.e);
    const double yv = el.a * std::sqrt(1 - el.e * el.e) * std::sin(ecc);
    const double v = std::atan2(yv, xv);
    const double r = std::hypot(xv, yv);
    const double n = rad(el.n), i = rad(el.i), vw = v + rad(el.w);
    const double xh = r * (std::cos(n) * std::cos(vw) - std::sin(n) * std::sin(vw) * std::cos(i));
    const double yh = r * (std::sin(n) * std::cos(vw) + std::cos(n) * std::sin(vw) * std::cos(i));
    const double zh = r * std::sin(vw) * std::sin(i);
    // The distance r stays in the unit of a: AU, or Earth radii for the moon.
    return {wrap360(deg(std::atan2(yh, xh))), deg(std::atan2(zh, std::hypot(xh, yh))), r};
}

void addTerm(Ecliptic& p, PerturbedValue target, double amplitude, bool cosine, double argument) {
    const double value = amplitude * (cosine ? std::cos(rad(argument)) : std::sin(rad(argument)));
    switch (target) {
    case PerturbedValue::Longitude: p.longitude += value; break;
    case PerturbedValue::Latitude: p.latitude += value; break;
    case PerturbedValue::Distance: p.distance += value; break;
    }
}

Ecliptic moon(double d) {
    const Elements sun = elementsOf(Body::Sun, d);
    const Elements el = elementsOf(Body::Moon, d);
    Ecliptic p = orbitPosition(el);
    const double sunLongitude = sun.m + sun.w;
    const double moonLongitude = el.m + el.w + el.n;
    const double elongation = moonLongitude - sunLongitude;
    const double latitudeArgument = moonLongitude - el.n;
    // This order must match MoonTerm::k: the moon's and the sun's mean anomalies, the elongation
    // D, and F, which is the moon's M + w.
    const double angles[4] = {el.m, sun.m, elongation, latitudeArgument};
    for (const auto& t : kMoonTerms) {
        double argument = t.phase;
        for (int j = 0; j < 4; ++j) argument += t.k[j] * angles[j];
        addTerm(p, t.target, t.amplitude, t.cosine, argument);
    }
    return p;
}

Ecliptic planet(Body body, double d) {
    Ecliptic p = orbitPosition(elementsOf(body, d));
    // These are the three outer planets' mean anomalies, the arguments that PlanetTerm::k weights;
    // a body without rows keeps its plain Kepler position.
    const double angles[3] = {elementsOf(Body::Jupiter, d).m, elementsOf(Body::Saturn, d).m,
                              elementsOf(Body::Uranus, d).m};
    for (const auto& t : kPlanetTerms) {
        if (t.planet != body) continue;
        double argument = t.phase;
        for (int j = 0; j < 3; ++j) argument += t.k[j] * angles[j];
        addTerm(p, t.target, t.amplitude, t.cosine, argument);
    }
    return p;
}

// The sun seen from the Earth, in the ecliptic (AU).
Vector sunVector(double d) {
    const Elements el = elementsOf(Body::Sun, d);
    const double m = rad(el.m);
    // Only the first approximation of the eccentric anomaly is used, with a taken as 1 and the
    // Earth's orbit lying in the ecliptic, so z is 0.
    const double ecc = m + el.e * std::sin(m) * (1 + el.e * std::cos(m));
    const double xv = std::cos(ecc) - el.e;
    const double yv = std::sqrt(1 - el.e * el.e) * std::sin(ecc);
    const double longitude = std::atan2(yv, xv) + rad(el.w);
    const double r = std::hypot(xv, yv);
    return {r * std::cos(longitude), r * std::sin(longitude), 0};
}

struct Equatorial {
    double rightAscension; // degrees
    double declination;    // degrees
};

Equatorial equatorial(const Vector& g, double d) {
    // The obliquity drifts with d; the step then rotates about the x axis.
    const double ecl = rad(23.4393 - 3.563e-7 * d);
    const double xe = g.x;
    const double ye = g.y * std::cos(ecl) - g.z * std::sin(ecl);
    const double ze = g.y * std::sin(ecl) + g.z * std::cos(ecl);
    return {wrap360(deg(std::atan2(ye, xe))), deg(std::atan2(ze, std::hypot(xe, ye)))};
}

Horizontal horizontal(const Equatorial& q, double d, const Observer& observer) {
    const Elements sun = elementsOf(Body::Sun, d);
    const double ut = (d - std::floor(d)) * 24;
    // The sun's mean longitude plus 180° gives the sidereal angle at 0h UT. The east-positive
    // longitude and 15° per hour of UT, taken from d's fractional day, move it to the station and
    // the moment.
    const double sidereal = sun.w + sun.m + 180 + observer.longitude + 15 * ut;
    const double hourAngle = rad(sidereal - q.rightAscension);
    const double dec = rad(q.declination), lat = rad(observer.latitude);
    const double x = std::cos(hourAngle) * std::cos(dec);
    const double y = std::sin(hourAngle) * std::cos(dec);
    const double z = std::sin(dec);
    const double xh = x * std::sin(lat) - z * std::cos(lat);
    const double zh = x * std::cos(lat) + z * std::sin(lat);
    // atan2 counts the azimuth from the south, so 180° is added to count from the north.
    return {deg(std::atan2(zh, std::hypot(xh, y))), wrap360(deg(std::atan2(y, xh)) + 180)};
}

} // namespace

Horizontal orbitalPosition(Body body, double jd, const Observer& observer) {
    const double d = elementDay(jd);
    if (body == Body::Moon) {
        const Ecliptic p = moon(d);
        Horizontal h = horizontal(equatorial(rectangular(p), d), d, observer);
        // Seen from the station the moon stands lower by its parallax (1 Earth radius at
        // its distance) times the cosine of its elevation.
        h.elevation -= deg(std::asin(1 / p.distance)) * std::cos(rad(h.elevation));
        return h;
    }
    const Vector helio = rectangular(planet(body, d));
    const Vector sun = sunVector(d);
    // The planet's heliocentric vector plus the Earth-to-sun vector gives the geocentric vector;
    // the sun's z is 0, so the planet's z stands.
    return horizontal(equatorial({helio.x + sun.x, helio.y + sun.y, helio.z}, d), d, observer);
}

Horizontal starPosition(double rightAscension, double declination, double jd, const Observer& observer) {
    const double d = elementDay(jd);
    Horizontal h = horizontal({rightAscension, declination}, d, observer);
    // Elevations below 10° are treated as 10°, so tan(z) stays finite. At 45°, tan(z) = 1, which
    // adds 1/60 - 1/60000 = 0.01665°, about one arc minute.
    const double z = rad(90 - std::max(h.elevation, 10.0));
    h.elevation += std::tan(z) / 60 - std::pow(std::tan(z), 3) / 60000;
    return h;
}

} // namespace kalto::astro
