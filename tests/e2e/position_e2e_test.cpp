// kalto-tool position against a running kalto-sim: the positioner goes where it is sent,
// stops when told, and the command refuses without link or positioner.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "run_e2e_support.h"
#include "sim_process.h"

namespace {

using kalto::run::e2e::ToolProcess;
using kalto::run::e2e::WorkDir;
using kalto::sim::e2e::SimProcess;

struct Outcome {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string errors;
};

// Runs the position command against the simulator on loopback. If finish(200) returns no value,
// the exit code becomes -1.
Outcome position(const WorkDir& dir, uint16_t port, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"position", "--radiometer", "127.0.0.1:" + std::to_string(port)};
    args.insert(args.end(), extra.begin(), extra.end());
    ToolProcess tool(dir.path(), args);
    Outcome out;
    out.exitCode = tool.finish(200).value_or(-1);
    out.lines = tool.lines();
    out.errors = tool.errors();
    return out;
}

// Builds the two lines the tool prints for a position, elevation first.
std::vector<std::string> angles(const char* elevation, const char* azimuth) {
    return {std::string("Elevation: ") + elevation, std::string("Azimuth: ") + azimuth};
}

TEST(PositionE2e, GotoWaitsForTheReportedAngles) {
    // --speed 20 makes the positioner move faster, so --wait returns sooner.
    SimProcess sim({"--port", "0", "--speed", "20"});
    ASSERT_NE(sim.port(), 0) << sim.stderrText();
    WorkDir dir;
    // 400 is not an azimuth: sent as 0, as the window's absolute-position field sends it.
    const Outcome out = position(dir, sim.port(), {"--goto", "-30.5", "400", "--wait"});
    EXPECT_EQ(out.exitCode, 0) << out.errors;
    EXPECT_EQ(out.lines, angles("-30.50", "0.00"));
    // A run without flags only reads the position, which must still be the target.
    EXPECT_EQ(position(dir, sim.port()).lines, angles("-30.50", "0.00"));
}

TEST(PositionE2e, EmergencyStopHoldsThePositioner) {
    SimProcess sim({"--port", "0"});
    ASSERT_NE(sim.port(), 0) << sim.stderrText();
    WorkDir dir;
    // From the zenith towards the ground takes many seconds at real speed.
    ASSERT_EQ(position(dir, sim.port(), {"--goto", "-90", "180"}).exitCode, 0);
    const Outcome stopped = position(dir, sim.port(), {"--stop"});
    ASSERT_EQ(stopped.exitCode, 0) << stopped.errors;
    ASSERT_EQ(stopped.lines.size(), 2u);
    // The stop must report angles short of the target.
    EXPECT_NE(stopped.lines[0], "Elevation: -90.00");
    // A later read returning the same angles shows the positioner stayed where it stopped.
    EXPECT_EQ(position(dir, sim.port()).lines, stopped.lines);
}

TEST(PositionE2e, RefusesWithoutPositionerOrLink) {
    WorkDir dir;
    {
        SimProcess sim({"--port", "0", "--no-positioner"});
        ASSERT_NE(sim.port(), 0) << sim.stderrText();
        // Without a positioner: exit code 1, no angle lines, and the reason on stderr.
        const Outcome out = position(dir, sim.port(), {"--goto", "10", "10"});
        EXPECT_EQ(out.exitCode, 1);
        EXPECT_TRUE(out.lines.empty());
        EXPECT_NE(out.errors.find("No positioner detected!"), std::string::npos) << out.errors;
    }
    SimProcess gone({"--port", "0"});
    const uint16_t port = gone.port();
    // The simulator is stopped, so its former port has no listener and the tool cannot connect.
    gone.stop(15);
    const Outcome out = position(dir, port, {"--stop"});
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_NE(out.errors.find("Not connected to radiometer!"), std::string::npos) << out.errors;
}

} // namespace
