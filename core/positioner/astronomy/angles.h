/*
 * Converts between degrees and radians and wraps angles for the astronomy code.
 */
#pragma once
#include <cmath>
#include <numbers>

namespace kalto::astro {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

inline double rad(double degrees) { return degrees * kRadPerDeg; }
inline double deg(double radians) { return radians / kRadPerDeg; }
// An angle in degrees brought into 0 .. 360.
inline double wrap360(double degrees) {
    const double a = std::fmod(degrees, 360.0);
    // fmod keeps the sign of the dividend, so -30 stays -30 and is shifted to 330, while 725 gives
    // 5.
    return a < 0 ? a + 360.0 : a;
}

} // namespace kalto::astro
