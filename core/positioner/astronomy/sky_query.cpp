/*
 * Validates the text and numbers of a sky query and renders the result. parseUtcTime and
 * coordinateProblem check the inputs, and skyReport turns skyPositions into one labelled line per
 * body.
 */
#include "positioner/astronomy/sky_query.h"
#include <cmath>
#include <cstdio>
#include "common/cformat.h"

namespace kalto::astro {

namespace {
bool within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }
} // namespace

std::optional<CalendarTime> parseUtcTime(std::string_view text) {
    CalendarTime t;
    int consumed = 0;
    const std::string s(text);
    // The %n count and the required length of 19 make the match exact. "2024-1-05T10:00:00" yields
    // six fields but is only 18 characters long, so it is rejected, as is any trailing text.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &consumed) != 6 ||
        consumed != static_cast<int>(s.size()) || s.size() != 19)
        return std::nullopt;
    // The day is checked against daysInMonth for that year, so 29 February passes only where that
    // returns 29.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    return t;
}

std::string coordinateProblem(const Observer& observer, const StarCoordinates& star) {
    // The checks run in a fixed order, and only the first failure is reported.
    if (!within(observer.latitude, -90, 90)) return cformat("latitude %g is outside -90 .. 90", observer.latitude);
    if (!within(observer.longitude, -180, 180))
        return cformat("longitude %g is outside -180 .. 180", observer.longitude);
    if (!within(star.rightAscension, 0, 360))
        return cformat("right ascension %g is outside 0 .. 360", star.rightAscension);
    if (!within(star.declination, -90, 90)) return cformat("declination %g is outside -90 .. 90", star.declination);
    return {};
}

std::vector<std::string> skyReport(const CalendarTime& utc, const Observer& observer, const StarCoordinates& star) {
    const auto positions = skyPositions(utc, observer, star);
    std::vector<std::string> lines;
    for (int b = 0; b < kBodyCount; ++b)
        lines.push_back(std::string(bodyName(static_cast<Body>(b))) + ":" + panelText(positions[b]));
    return lines;
}

} // namespace kalto::astro
