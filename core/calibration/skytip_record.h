#pragma once
#include <array>
#include <cstdint>

namespace kalto {

constexpr int kSkyTipMaxReceivers = 8;
constexpr int kSkyTipMaxChannels = 2 * kSkyTipMaxReceivers;
// k airmass points at most, so that a voltage row of k + 1 values fits its 20 places.
constexpr int kSkyTipMaxAirmass = 19;
constexpr int kSkyTipVoltagePlaces = kSkyTipMaxAirmass + 1;

enum SkyTipStatus : int32_t {
    kSkyTipInterference = 0, // no fit
    kSkyTipFailed = 1,
    kSkyTipSuccess = 2,
};

// Opacity fit of one channel: opacity = intercept + slope * airmass.
struct SkyTipChannelFit {
    std::array<float, kSkyTipMaxAirmass> opacities{}; // one per airmass point
    float intercept = 0.0f;
    float slope = 0.0f;
};

// One sky-tip calibration result of every channel, as the radiometer reports it and
// the calibration log keeps it. Channel c belongs to receiver c / 2; even channels are
// the first polarisation (h or lcp), odd ones the second (v or rcp).
struct SkyTipRecord {
    int32_t time = 0;
    int32_t channels = 0; // 2n
    std::array<float, kSkyTipMaxChannels> gain{};              // V/K
    std::array<float, kSkyTipMaxChannels> systemTemperature{}; // K
    std::array<float, kSkyTipMaxChannels> linearCorrelation{};
    std::array<float, kSkyTipMaxChannels> chi2{};
    std::array<float, kSkyTipMaxChannels> noiseTemperature{};  // K
    int32_t airmassPoints = 0; // k
    std::array<float, kSkyTipMaxAirmass> airmass{};
    // k + 1 values per channel; the last is carried along and not shown.
    std::array<std::array<float, kSkyTipVoltagePlaces>, kSkyTipMaxChannels> voltages{};
    std::array<int32_t, kSkyTipMaxChannels> status{};
    std::array<SkyTipChannelFit, kSkyTipMaxChannels> fits{}; // meaningful where status != 0
};

} // namespace kalto
