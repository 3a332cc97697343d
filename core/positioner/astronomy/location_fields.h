#pragma once
#include <string>
#include <string_view>

namespace kalto::astro {

// A coordinate as the location fields hold it: whole degrees, minutes and seconds and the
// hemisphere letter.
struct Dms {
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
    bool negative = false; // "W" or "S"
};

enum class Axis { Latitude, Longitude };

// Degrees 0..89 for the latitude, 0..180 for the longitude; minutes and seconds 0..59.
int maxDegrees(Axis axis);
// A field read as its leading integer and brought into 0..max.
int clampedField(std::string_view text, int max);
// "E" or "W" (else "E") for the longitude, "N" or "S" (else "N") for the latitude.
std::string hemisphere(Axis axis, std::string_view text);
bool isNegativeHemisphere(std::string_view letter);

// The fields read and clamped, with their hemisphere letter.
Dms readDms(Axis axis, std::string_view degrees, std::string_view minutes, std::string_view seconds,
            std::string_view letter);
double decimalDegrees(const Dms& dms);
// A decimal value split into the fields, to the nearest second.
Dms toDms(double decimalDegrees);
std::string hemisphereLetter(Axis axis, const Dms& dms);

// Texts the fields are rewritten with after an entry ("%d°", "%d'", "%d\"") and shown
// with every second ("%02d°", "%02d'", "%02d\"").
std::string degreesText(int value, bool padded);
std::string minutesText(int value, bool padded);
std::string secondsText(int value, bool padded);

// The station as the main window's GPS position field shows it:
// "%02d°%02d'%02d\" N, %02d°%02d'%02d\" E".
std::string stationText(double latitude, double longitude);

} // namespace kalto::astro
