#pragma once
#include <cstdint>
#include <string>

namespace kalto {

// Channel names of the calibration windows: "%6.3f GHz (h)", with (v), or (lcp) / (rcp)
// for circular polarisation; channel c belongs to receiver c / 2.
std::string calChannelText(float frequencyGhz, int channel, bool circular);
// "%02d|%02d|%04d || %02d:%02d:%02d": day, month, year, hour, minute, second.
std::string calTimeText(int32_t time);
// "   SUCCESS", "   FAILED " or "   INTERF." for status 2, 1, 0.
std::string calStatusSuffix(int32_t status);

} // namespace kalto
