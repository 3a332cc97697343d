#pragma once
#include <string>

namespace kalto::sim {

// The serial side of the simulator and its fault switches.
struct SerialSettings {
    bool pty = false;        // serve the two-line protocol on a pseudo-terminal
    int badCheckFrames = 0;  // the next k frames it sends carry wrong check bytes
    bool loseBlockAnswer = false; // the answer to the next complete block of the host is not sent
    int silenceAfterBytes = -1;   // the next frame it sends stops after n bytes
    int breakAfterBytes = -1;     // a break after n bytes of the next six-line frame it sends
    std::string nullModemPath;    // serve a six-line cable on this Unix socket (the host's "sim:PATH")
};

} // namespace kalto::sim
