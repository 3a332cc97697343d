#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kalto::sim {

class World;

// What the host told the radiometer over the serial line that the LAN side has no place
// for: its site position (when the GPS knows none) and the pointing-model correction.
struct SerialSession {
    bool siteGiven = false;
    float siteLongitude = 0, siteLatitude = 0;
    int32_t pointingModel = 0;
    std::array<int32_t, 5> pointingTerms{};
    int32_t programmedBaud = 0; // "MC5" on two lines sets 115200
};

// The radiometer's answers to the short ASCII commands of the serial line, from the same
// instrument state the LAN commands read: the messages to send back, in order (none for
// commands that only tell). Nothing for an unknown command.
bool answerSerialCommand(World& world, SerialSession& session, std::span<const uint8_t> message,
                         std::vector<std::vector<uint8_t>>& replies);

} // namespace kalto::sim
