/*
 * Puts the per-body position methods behind one dispatch on Body, and formats a position for the
 * panels.
 */
#include "positioner/astronomy/sky_positions.h"
#include "common/cformat.h"
#include "positioner/astronomy/julian_day.h"
#include "positioner/astronomy/orbital_positions.h"
#include "positioner/astronomy/solar_position.h"

namespace kalto::astro {

namespace {
// The names are in Body enum order, and bodyName indexes them by the enum value.
constexpr std::array<std::string_view, kBodyCount> kNames{"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                                         "Jupiter", "Saturn", "Uranus",  "Neptune", "Star"};
}

std::string_view bodyName(Body body) { return kNames[static_cast<int>(body)]; }

Horizontal skyPosition(Body body, double jd, const Observer& observer, const StarCoordinates& star) {
    // The sun uses the Solar Position Algorithm with the default Air, the star uses its given
    // coordinates, and every other body uses the orbital elements.
    switch (body) {
    case Body::Sun: return sunPosition(jd, observer);
    case Body::Star: return starPosition(star.rightAscension, star.declination, jd, observer);
    default: return orbitalPosition(body, jd, observer);
    }
}

std::array<Horizontal, kBodyCount> skyPositions(const CalendarTime& utc, const Observer& observer,
                                                const StarCoordinates& star) {
    // The Julian day is computed once, so all ten bodies share the same instant.
    const double jd = julianDay(utc);
    std::array<Horizontal, kBodyCount> positions;
    for (int b = 0; b < kBodyCount; ++b) positions[b] = skyPosition(static_cast<Body>(b), jd, observer, star);
    return positions;
}

std::string panelText(const Horizontal& position) {
    return cformat(" %5.2f\u00b0 / %6.2f\u00b0", position.elevation, position.azimuth);
}

} // namespace kalto::astro
