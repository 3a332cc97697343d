#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "common/timestamp.h"
#include "positioner/astronomy/sky_positions.h"

namespace kalto::astro {

// "YYYY-MM-DDTHH:MM:SS" (UTC) with a real calendar date; none otherwise.
std::optional<CalendarTime> parseUtcTime(std::string_view text);

// What is wrong with a station and star (latitude -90..90, longitude -180..180, right
// ascension 0..360, declination -90..90), empty when nothing is.
std::string coordinateProblem(const Observer& observer, const StarCoordinates& star);

// "Sun: <panel text>" ... "Star: <panel text>", one line per body in panel order.
std::vector<std::string> skyReport(const CalendarTime& utc, const Observer& observer, const StarCoordinates& star);

} // namespace kalto::astro
