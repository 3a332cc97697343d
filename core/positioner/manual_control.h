#pragma once
#include <cstdint>
#include <string>

namespace kalto {

// The random move button: its caption is its state.
inline constexpr const char* kStartRandomMove = "Start Random Move";
inline constexpr const char* kStopRandomMove = "Stop Random Move";

struct RandomMoveStep {
    const char* caption; // the button's new caption
    uint8_t command;     // POSI_START_RAND or POSI_STOP_RAND
};
RandomMoveStep nextRandomMove(const std::string& caption);

// Positions the diagnostics window keeps while it lives.
struct ElevationAzimuth {
    float elevation = 0;
    float azimuth = 0;
};

struct DiagPositions {
    ElevationAzimuth reference{0.0f, 180.0f}; // "&Go To Reference Position"
    ElevationAzimuth atOpening;               // "Reset Position" on close
};

} // namespace kalto
