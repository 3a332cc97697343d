/*
 * Computes the site weather at any time as a deterministic function of time, seed and longitude,
 * with no stored state, so moments can be asked for in any order. Rain is decided per four-hour
 * block by hashed draws. Temperature, pressure, water vapour and cloud are sums of daily cycles
 * and smooth noise terms at several time scales.
 */
#include "instrument/weather.h"
#include <algorithm>
#include <cmath>
#include "instrument/noise.h"

namespace kalto::sim {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kRainBlock = 4 * kHour;
}

bool Weather::raining(double t) const {
    if (rain_ == RainSetting::Never) return false;
    if (rain_ == RainSetting::Always) return true;
    // About one shower in seven four-hour blocks, 20 to 80 minutes long.
    const auto block = static_cast<int64_t>(std::floor(t / kRainBlock));
    // A shower that starts late in the previous block can run into this one, so both blocks are
    // checked.
    for (int64_t b = block - 1; b <= block; ++b) {
        if (hashUniform(seed_, 101, b) >= 0.15) continue;
        // Starts fall in the first three hours of the block, and lengths run from 1200 to 4800 s.
        const double start = b * kRainBlock + hashUniform(seed_, 102, b) * (kRainBlock - kHour);
        const double length = 1200 + hashUniform(seed_, 103, b) * 3600;
        if (t >= start && t < start + length) return true;
    }
    return false;
}

WeatherState Weather::at(double t) const {
    WeatherState w;
    // Local solar hour is t in hours plus 15 degrees of longitude per hour. The +48 keeps fmod's
    // argument positive while t/3600 + longitude/15 stays above −48. For example, t = 0 at
    // longitude 30 gives hour 2.
    const double solarHour = std::fmod(t / kHour + longitude_ / 15 + 48, 24.0);
    w.raining = raining(t);
    // Warmest in the mid-afternoon, coldest before sunrise, with passing weather on top.
    w.temperature = 285.5 + 6.5 * std::cos(2 * kPi * (solarHour - 15) / 24) +
                    2.5 * smoothNoise(seed_, 1, t, 6 * kHour) + 4 * smoothNoise(seed_, 2, t, 3 * kDay) -
                    (w.raining ? 2.5 : 0);
    w.pressure = 1004 + 9 * smoothNoise(seed_, 3, t, 2 * kDay) + 0.7 * std::cos(4 * kPi * (solarHour - 10) / 24) +
                 0.3 * smoothNoise(seed_, 4, t, kHour);
    // The floor of 2 kg/m2 keeps the vapour positive when the noise terms pull it down.
    w.waterVapour = std::max(2.0, 15 + 6 * smoothNoise(seed_, 7, t, kDay) + 3 * smoothNoise(seed_, 8, t, 4 * kHour));
    // Only positive noise counts as cloud, and squaring keeps thin cloud small: noise 0.5 gives
    // 0.25 × 0.25 = 0.0625 kg/m2.
    const double cloud = std::max(0.0, smoothNoise(seed_, 9, t, 2 * kHour));
    w.liquidWater = 0.25 * cloud * cloud;
    // Rain replaces the cloud value with at least 0.8 kg/m2 plus a noise-dependent part, and
    // raises the vapour by 40%.
    if (w.raining) {
        w.waterVapour *= 1.4;
        w.liquidWater = 0.8 + 0.5 * std::fabs(smoothNoise(seed_, 10, t, 600));
    }
    return w;
}

} // namespace kalto::sim
