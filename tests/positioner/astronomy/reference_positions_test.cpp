#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "positioner/astronomy/julian_day.h"
#include "positioner/astronomy/orbital_positions.h"
#include "positioner/astronomy/solar_position.h"
#include "positioner/astronomy/sky_positions.h"

namespace kalto::astro {
namespace {

// Topocentric positions of two independent ephemeris programs for a station at 50 N, 7 E.
struct Reference {
    std::string body;
    CalendarTime utc;
    double elevation, azimuth;
    bool refraction;
};

std::vector<Reference> readReferences() {
    std::ifstream in(std::string(KALTO_ASTRONOMY_DATA) + "/reference_positions.csv");
    std::vector<Reference> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream s(line);
        std::string body, utc, el, az, refraction;
        std::getline(s, body, ',');
        std::getline(s, utc, ',');
        std::getline(s, el, ',');
        std::getline(s, az, ',');
        std::getline(s, refraction, ',');
        Reference r{body, {}, std::stod(el), std::stod(az), refraction == "yes"};
        std::sscanf(utc.c_str(), "%d-%d-%dT%d:%d:%d", &r.utc.year, &r.utc.month, &r.utc.day, &r.utc.hour,
                    &r.utc.minute, &r.utc.second);
        rows.push_back(r);
    }
    return rows;
}

const Observer kStation{50.0, 7.0};

// The largest elevation and azimuth-on-the-sky errors of one body, in degrees.
struct Error {
    double elevation = 0, azimuth = 0;
    int rows = 0;
};

double azimuthError(double computed, double reference, double elevation) {
    const double diff = std::remainder(computed - reference, 360.0);
    return std::fabs(diff) * std::cos(elevation * std::numbers::pi / 180);
}

// What each method reaches: the sun's algorithm to a few arc seconds; the orbital elements
// to about 2' for the planets (no nutation, aberration or light time) and about 0.1 degree
// for the moon; the star's coordinates are taken as of date, so the precession since the
// catalogue's epoch J2000 (about 20' by 2026) stays in its error.
const std::map<std::string, double> kTolerance{
    {"Sun", 0.003},    {"Moon", 0.1},    {"Mercury", 0.04}, {"Venus", 0.04},
    {"Mars", 0.04},    {"Jupiter", 0.04}, {"Saturn", 0.04},  {"Uranus", 0.04},
    {"Neptune", 0.04}, {"Star_RA100_Dec50_J2000", 0.4},
};

Horizontal computed(const Reference& r) {
    const double jd = julianDay(r.utc);
    if (r.body == "Sun") return sunPosition(jd, kStation, r.refraction ? Air{1010, 10} : Air{0, 10});
    if (r.body.starts_with("Star")) return starPosition(100.0, 50.0, jd, kStation);
    for (int b = 1; b < kBodyCount - 1; ++b)
        if (bodyName(static_cast<Body>(b)) == r.body) return orbitalPosition(static_cast<Body>(b), jd, kStation);
    ADD_FAILURE() << "unknown body " << r.body;
    return {};
}

// Rows a method is compared with: the sun with and without refraction (its refraction
// model is compared only where both programs agree, above 5 degrees); the moon and planets
// geometric; the star, which carries its refraction, refracted and above 5 degrees.
bool compared(const Reference& r) {
    if (r.body == "Sun") return !r.refraction || r.elevation >= 5;
    if (r.body.starts_with("Star")) return r.refraction && r.elevation >= 5;
    return !r.refraction;
}

TEST(ReferencePositions, everyBodyWithinWhatItsMethodReaches) {
    const auto rows = readReferences();
    ASSERT_EQ(rows.size(), 80u);
    std::map<std::string, Error> errors;
    for (const auto& r : rows) {
        if (!compared(r)) continue;
        const Horizontal h = computed(r);
        auto& e = errors[r.body];
        e.elevation = std::max(e.elevation, std::fabs(h.elevation - r.elevation));
        e.azimuth = std::max(e.azimuth, azimuthError(h.azimuth, r.azimuth, r.elevation));
        ++e.rows;
    }
    ASSERT_EQ(errors.size(), kTolerance.size());
    for (const auto& [body, e] : errors) {
        RecordProperty(body + "_max_elevation_error_deg", std::to_string(e.elevation));
        RecordProperty(body + "_max_azimuth_error_deg", std::to_string(e.azimuth));
        std::printf("%-24s rows %2d  elevation %.4f deg  azimuth %.4f deg\n", body.c_str(), e.rows, e.elevation,
                    e.azimuth);
        EXPECT_LT(e.elevation, kTolerance.at(body)) << body;
        EXPECT_LT(e.azimuth, kTolerance.at(body)) << body;
    }
}

TEST(ReferencePositions, theSunRefractsOnlyAboveTheSunriseLimit) {
    const double jd = julianDay({2026, 12, 12, 15, 45, 0}); // the sun 2.8 degrees below the horizon
    const Horizontal refracted = sunPosition(jd, kStation, Air{1010, 10});
    const Horizontal airless = sunPosition(jd, kStation, Air{0, 10});
    EXPECT_DOUBLE_EQ(refracted.elevation, airless.elevation);
}

TEST(JulianDay, elementDayEqualsTheCalendarDayNumber) {
    for (const CalendarTime t : {CalendarTime{2000, 1, 1, 0, 0, 0}, CalendarTime{2024, 2, 29, 6, 0, 0},
                                 CalendarTime{2026, 12, 13, 18, 30, 0}, CalendarTime{1999, 12, 31, 0, 0, 0}}) {
        const int y = t.year, m = t.month;
        const double ut = t.hour + t.minute / 60.0 + t.second / 3600.0;
        const double d = 367 * y - 7 * (y + (m + 9) / 12) / 4 + 275 * m / 9 + t.day - 730530 + ut / 24;
        EXPECT_NEAR(elementDay(julianDay(t)), d, 1e-9);
    }
    EXPECT_DOUBLE_EQ(julianDayOfSeconds(0), julianDay({2001, 1, 1, 0, 0, 0}));
}

} // namespace
} // namespace kalto::astro
