/*
 * Answers one serial message from the host with the world lent out by withWorld, and logs a line
 * about it when asked.
 */
#include "serial/serial_answer.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include "radiometer.h"

namespace kalto::sim {

std::vector<std::vector<uint8_t>> answerSerialMessage(Radiometer& radiometer, SerialSession& session,
                                                      const std::vector<uint8_t>& message, bool verbose) {
    std::vector<std::vector<uint8_t>> replies;
    const bool known =
        radiometer.withWorld([&](World& world) { return answerSerialCommand(world, session, message, replies); });
    if (verbose) {
        // The log shows at most the first three leading capitals and digits, so a message "MS8"
        // followed by arguments logs as MS8.
        std::string command;
        for (uint8_t b : message) {
            if (command.size() == 3 || !((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'))) break;
            command.push_back(static_cast<char>(b));
        }
        std::fprintf(stderr, "kalto-sim: serial %s%s, %zu replies\n", command.c_str(), known ? "" : " (unknown)",
                     replies.size());
    }
    return replies;
}

} // namespace kalto::sim
