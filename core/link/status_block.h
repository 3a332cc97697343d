#pragma once
#include <array>
#include <cstdint>

namespace kalto {

// Receivers the status arrays and every per-receiver record hold; an instrument that
// reports more is refused as a whole.
inline constexpr int kMaxReceivers = 8;
inline constexpr int kMaxChannels = 2 * kMaxReceivers;
inline constexpr int kMaxDriveNames = 10;

// Positioner driver parameters in wire order (LOAD_POSI_PARS, STORE_POSI_PARS, identity).
struct PositionerParameters {
    int32_t azSlow = 0;
    int32_t elSlowUp = 0;
    int32_t elSlowDown = 0;
    int32_t azFast = 0;
    int32_t elFastUp = 0;
    int32_t elFastDown = 0;
};

// The status block as it travels (GET_GROUP_INFO) and as the identity carries it.
struct StatusBlock {
    int32_t radiometerTime = 0;
    uint8_t gpsPresent = 0;
    int32_t lastGpsClockUpdate = 0;
    int32_t lastGpsFix = 0;
    bool hasPosition = false; // longitude and latitude came with a fix
    float longitude = 0.0f;
    float latitude = 0.0f;
    float environmentK = 0.0f;
    float pressureHpa = 0.0f;
    uint8_t rain = 0;
    uint8_t positionerPresent = 0;
    bool hasAngles = false; // azimuth and elevation came with a responding positioner
    float azimuth = 0.0f;
    float elevation = 0.0f;
    int32_t receivers = 0;
    std::array<float, kMaxReceivers> receiverK{};
    std::array<float, kMaxReceivers> stabilityK{};
    std::array<uint8_t, kMaxReceivers> stabilityState{};
    int32_t diskMb = 0;
    uint8_t operatingMode = 0;
};

} // namespace kalto
