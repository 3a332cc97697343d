#pragma once
#include <array>
#include <string>
#include "common/timestamp.h"
#include "positioner/astronomy/sky_body.h"

namespace kalto::astro {

// The star the window follows when its fields are left as they come.
constexpr double kDefaultStarRightAscension = 100.0;
constexpr double kDefaultStarDeclination = 50.0;

struct StarCoordinates {
    double rightAscension = kDefaultStarRightAscension; // degrees
    double declination = kDefaultStarDeclination;       // degrees
};

// All ten positions in panel order: the sun by the Solar Position Algorithm (station air
// of 1000 mbar and 25 degrees C), the moon and planets by their orbital elements, the star
// with its refraction.
std::array<Horizontal, kBodyCount> skyPositions(const CalendarTime& utc, const Observer& observer,
                                                const StarCoordinates& star = {});
// One body at a Julian day (the simulator's sky); the star at its given coordinates.
Horizontal skyPosition(Body body, double julianDay, const Observer& observer, const StarCoordinates& star = {});

// " %5.2f° / %6.2f°": elevation / azimuth, as every position panel shows it.
std::string panelText(const Horizontal& position);

} // namespace kalto::astro
