/*
 * Converts between the location window's text fields and coordinates. readDms clamps the degree,
 * minute and second texts and normalises the hemisphere letter into a Dms. decimalDegrees and
 * toDms convert in both directions, and the text helpers and stationText format a Dms back for
 * display. Every function is stateless.
 */
#include "positioner/astronomy/location_fields.h"
#include <algorithm>
#include <cmath>
#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto::astro {

namespace {
constexpr int kMaxMinutesOrSeconds = 59;
}

int maxDegrees(Axis axis) { return axis == Axis::Latitude ? 89 : 180; }

int clampedField(std::string_view text, int max) { return std::clamp(leadingInt(text), 0, max); }

std::string hemisphere(Axis axis, std::string_view text) {
    if (axis == Axis::Longitude) return text == "W" ? "W" : "E";
    return text == "S" ? "S" : "N";
}

bool isNegativeHemisphere(std::string_view letter) { return letter == "W" || letter == "S"; }

Dms readDms(Axis axis, std::string_view degrees, std::string_view minutes, std::string_view seconds,
            std::string_view letter) {
    // The letter is normalised before the sign test, so an empty or unknown letter counts as N or
    // E and is never negative; a latitude therefore reaches at most 89°59'59".
    return {clampedField(degrees, maxDegrees(axis)), clampedField(minutes, kMaxMinutesOrSeconds),
            clampedField(seconds, kMaxMinutesOrSeconds), isNegativeHemisphere(hemisphere(axis, letter))};
}

double decimalDegrees(const Dms& dms) {
    // Example: 48°30'36" with negative set gives 48 + 0.5 + 0.01 = 48.51, returned as -48.51.
    const double value = dms.degrees + dms.minutes / 60.0 + dms.seconds / 3600.0;
    return dms.negative ? -value : value;
}

Dms toDms(double value) {
    // The whole value is rounded to seconds before it is split, so carries propagate: 12.99999° is
    // 46800 s, giving 13°00'00" rather than 12°59'60".
    const long total = std::lround(std::fabs(value) * 3600);
    return {static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60), static_cast<int>(total % 60),
            value < 0};
}

std::string hemisphereLetter(Axis axis, const Dms& dms) {
    if (axis == Axis::Longitude) return dms.negative ? "W" : "E";
    return dms.negative ? "S" : "N";
}

std::string degreesText(int value, bool padded) { return cformat(padded ? "%02d\u00b0" : "%d\u00b0", value); }
std::string minutesText(int value, bool padded) { return cformat(padded ? "%02d'" : "%d'", value); }
std::string secondsText(int value, bool padded) { return cformat(padded ? "%02d\"" : "%d\"", value); }

std::string stationText(double latitude, double longitude) {
    const Dms lat = toDms(latitude), lon = toDms(longitude);
    return cformat("%02d\u00b0%02d'%02d\" %s, %02d\u00b0%02d'%02d\" %s", lat.degrees, lat.minutes, lat.seconds,
                   hemisphereLetter(Axis::Latitude, lat).c_str(), lon.degrees, lon.minutes, lon.seconds,
                   hemisphereLetter(Axis::Longitude, lon).c_str());
}

} // namespace kalto::astro
