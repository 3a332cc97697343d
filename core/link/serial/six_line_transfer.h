#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include "link/serial/serial_line.h"

namespace kalto {

// Six-line cable: every byte is paced by the radiometer toggling CTS, and the whole
// message is accepted on CTS or rejected on RI (then sent again).
bool sendSixLine(SerialLine& line, std::span<const uint8_t> frame);

// Receives one frame, rejecting it on DTR while it arrives damaged; returns its data.
std::optional<std::vector<uint8_t>> receiveSixLine(SerialLine& line);

} // namespace kalto
