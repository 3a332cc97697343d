#pragma once
#include <string>
#include "fault_plan.h"
#include "radiometer.h"
#include "radiometer_world.h"
#include "server.h"
#include "serial/serial_settings.h"

namespace kalto::sim {

struct SimOptions {
    ServerSettings server;
    WorldSettings world;
    AccessSettings access;
    FaultSwitches faults;
    SerialSettings serial;
    bool hostileFileNames = false; // views and listings name files outside their directory
    bool startTimeGiven = false;
    bool help = false;
};

// Reads the command line; false with `error` set when an option is unknown or its value
// is not accepted.
bool parseOptions(int argc, char** argv, SimOptions& out, std::string& error);
std::string helpText();

// Radiometer time (seconds since 2001-01-01 UTC) of the host's clock now.
double systemRadiometerTime();

} // namespace kalto::sim
