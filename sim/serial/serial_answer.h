#pragma once
#include <cstdint>
#include <vector>
#include "serial/serial_commands.h"

namespace kalto::sim {

class Radiometer;

// Answers one message of the host from the radiometer's state, under its lock; with
// `verbose` one line on standard error. The replies to send, in order.
std::vector<std::vector<uint8_t>> answerSerialMessage(Radiometer& radiometer, SerialSession& session,
                                                      const std::vector<uint8_t>& message, bool verbose);

} // namespace kalto::sim
