#include "instrument/astronomy.h"
#include <cmath>

namespace kalto::sim {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
constexpr double kUnixAt2001 = 978307200;
constexpr double kUnixDaysAtJ2000 = 10957.5;

double wrap360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

struct Equatorial {
    double rightAscension; // degrees
    double declination;    // degrees
};

double daysSinceJ2000(double t) { return (t + kUnixAt2001) / 86400.0 - kUnixDaysAtJ2000; }

double obliquity(double d) { return 23.439 - 0.00000036 * d; }

Equatorial fromEcliptic(double x, double y, double z, double d) {
    const double e = obliquity(d) * kDeg;
    const double xe = x;
    const double ye = y * std::cos(e) - z * std::sin(e);
    const double ze = y * std::sin(e) + z * std::cos(e);
    return {wrap360(std::atan2(ye, xe) / kDeg), std::atan2(ze, std::sqrt(xe * xe + ye * ye)) / kDeg};
}

Equatorial sun(double d) {
    const double g = wrap360(357.529 + 0.98560028 * d) * kDeg;
    const double q = wrap360(280.459 + 0.98564736 * d);
    const double lambda = (q + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDeg;
    return fromEcliptic(std::cos(lambda), std::sin(lambda), 0, d);
}

Equatorial moon(double d) {
    const double l = wrap360(218.316 + 13.176396 * d);
    const double m = wrap360(134.963 + 13.064993 * d) * kDeg;
    const double f = wrap360(93.272 + 13.229350 * d) * kDeg;
    const double lambda = (l + 6.289 * std::sin(m)) * kDeg;
    const double beta = 5.128 * std::sin(f) * kDeg;
    return fromEcliptic(std::cos(beta) * std::cos(lambda), std::cos(beta) * std::sin(lambda), std::sin(beta), d);
}

// Mean orbital elements at J2000 and their rates per Julian century: semi-major axis (AU),
// eccentricity, inclination, mean longitude, longitude of perihelion, ascending node (deg).
struct Elements {
    double a, e, i, l, peri, node;
    double da, de, di, dl, dperi, dnode;
};

constexpr Elements kPlanets[] = {
    {0.38709927, 0.20563593, 7.00497902, 252.25032350, 77.45779628, 48.33076593, 0.00000037, 0.00001906,
     -0.00594749, 149472.67411175, 0.16047689, -0.12534081},
    {0.72333566, 0.00677672, 3.39467605, 181.97909950, 131.60246718, 76.67984255, 0.00000390, -0.00004107,
     -0.00078890, 58517.81538729, 0.00268329, -0.27769418},
    {1.00000261, 0.01671123, -0.00001531, 100.46457166, 102.93768193, 0.0, 0.00000562, -0.00004392, -0.01294668,
     35999.37244981, 0.32327364, 0.0},
    {1.52371034, 0.09339410, 1.84969142, -4.55343205, -23.94362959, 49.55953891, 0.00001847, 0.00007882,
     -0.00813131, 19140.30268499, 0.44441088, -0.29257343},
    {5.20288700, 0.04838624, 1.30439695, 34.39644051, 14.72847983, 100.47390909, -0.00011607, -0.00013253,
     -0.00183714, 3034.74612775, 0.21252668, 0.20469106},
    {9.53667594, 0.05386179, 2.48599187, 49.95424423, 92.59887831, 113.66242448, -0.00125060, -0.00050991,
     0.00193609, 1222.49362201, -0.41897216, -0.28867794},
    {19.18916464, 0.04725744, 0.77263783, 313.23810451, 170.95427630, 74.01692503, -0.00196176, -0.00004397,
     -0.00242939, 428.48202785, 0.40805281, 0.04240589},
    {30.06992276, 0.00859048, 1.77004347, -55.12002969, 44.96476227, 131.78422574, 0.00026291, 0.00005105,
     0.00035372, 218.45945325, -0.32241464, -0.01262724},
};
constexpr int kEarth = 2;

void heliocentric(const Elements& p, double d, double& x, double& y, double& z) {
    const double c = d / 36525.0;
    const double a = p.a + p.da * c, e = p.e + p.de * c, i = (p.i + p.di * c) * kDeg;
    const double l = p.l + p.dl * c, peri = p.peri + p.dperi * c, node = p.node + p.dnode * c;
    const double w = (peri - node) * kDeg, n = node * kDeg;
    const double m = wrap360(l - peri) * kDeg;
    double ecc = m + e * std::sin(m);
    for (int k = 0; k < 10; ++k) ecc += (m + e * std::sin(ecc) - ecc) / (1 - e * std::cos(ecc));
    const double xp = a * (std::cos(ecc) - e), yp = a * std::sqrt(1 - e * e) * std::sin(ecc);
    x = (std::cos(w) * std::cos(n) - std::sin(w) * std::sin(n) * std::cos(i)) * xp +
        (-std::sin(w) * std::cos(n) - std::cos(w) * std::sin(n) * std::cos(i)) * yp;
    y = (std::cos(w) * std::sin(n) + std::sin(w) * std::cos(n) * std::cos(i)) * xp +
        (-std::sin(w) * std::sin(n) + std::cos(w) * std::cos(n) * std::cos(i)) * yp;
    z = std::sin(w) * std::sin(i) * xp + std::cos(w) * std::sin(i) * yp;
}

Equatorial planet(int index, double d) {
    double px, py, pz, ex, ey, ez;
    heliocentric(kPlanets[index], d, px, py, pz);
    heliocentric(kPlanets[kEarth], d, ex, ey, ez);
    return fromEcliptic(px - ex, py - ey, pz - ez, d);
}

HorizontalPosition toHorizontal(const Equatorial& q, double d, const Site& site) {
    const double gmst = wrap360(280.46061837 + 360.98564736629 * d);
    const double hourAngle = (gmst + site.longitude - q.rightAscension) * kDeg;
    const double lat = site.latitude * kDeg, dec = q.declination * kDeg;
    const double sinEl = std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(hourAngle);
    const double el = std::asin(std::fmax(-1.0, std::fmin(1.0, sinEl)));
    const double az = std::atan2(-std::sin(hourAngle) * std::cos(dec),
                                 std::cos(lat) * std::sin(dec) - std::sin(lat) * std::cos(dec) * std::cos(hourAngle));
    return {el / kDeg, wrap360(az / kDeg)};
}
}

HorizontalPosition skyPosition(SkyObject object, double t, const Site& site, double starRightAscension,
                               double starDeclination) {
    const double d = daysSinceJ2000(t);
    Equatorial q{};
    switch (object) {
    case SkyObject::Sun: q = sun(d); break;
    case SkyObject::Moon: q = moon(d); break;
    case SkyObject::Mercury: q = planet(0, d); break;
    case SkyObject::Venus: q = planet(1, d); break;
    case SkyObject::Mars: q = planet(3, d); break;
    case SkyObject::Jupiter: q = planet(4, d); break;
    case SkyObject::Saturn: q = planet(5, d); break;
    case SkyObject::Uranus: q = planet(6, d); break;
    case SkyObject::Neptune: q = planet(7, d); break;
    case SkyObject::FixedStar: q = {wrap360(starRightAscension), starDeclination}; break;
    }
    return toHorizontal(q, d, site);
}

} // namespace kalto::sim
