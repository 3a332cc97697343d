// A sun scan as the adjustment window runs it, through the host's LAN client against
// kalto-sim: START_AZEL_ADJ, then GET_AZEL_ADJ_DAT until the last point, evaluated at the
// first maximum. The simulator's beam is off by --misalignment in azimuth and a third of
// it in elevation; the scan must find that within one step.
#include <gtest/gtest.h>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "positioner/astronomy/sun_scan.h"
#include "sim_process.h"

namespace {

using namespace kalto;
using kalto::sim::e2e::SimProcess;

// Midsummer morning at the simulator's default site: the sun some 55 degrees high.
constexpr const char* kMorning = "2024-06-21T09:00:00";

bool drained(const EthernetCom& com) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (com.workerIdle() && com.pendingCommands() == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The replies of GET_AZEL_ADJ_DAT as the LAN thread hands them on.
class AdjustmentReplies {
public:
    explicit AdjustmentReplies(EthernetCom& com) {
        com.addReplyObserver(GET_AZEL_ADJ_DAT, [this](uint8_t, const Reply& reply) {
            std::lock_guard lock(mutex_);
            if (const auto* data = std::get_if<AdjustmentDataReply>(&reply)) replies_.push_back(*data);
        });
    }
    std::vector<AdjustmentDataReply> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(replies_, {});
    }

private:
    std::mutex mutex_;
    std::vector<AdjustmentDataReply> replies_;
};

struct ScanRun {
    astro::SunScan scan;
    bool lastPointArrived = false;
    int newPoints = 0;
};

// Starts the scan and polls as the main window does during one (every 300 ms of the
// simulated clock's pace) until the last point or the deadline.
ScanRun runScan(EthernetCom& com, AdjustmentReplies& replies, astro::ScanMode mode, float span,
                std::chrono::seconds limit) {
    ScanRun run;
    const auto geometry = astro::scanGeometry(span);
    run.scan.start(mode, geometry);
    com.editArguments([&](CommandArguments& a) {
        a.adjustmentScan = {static_cast<uint8_t>(mode), geometry.points, geometry.span};
    });
    com.Queue_Command(START_AZEL_ADJ);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!run.lastPointArrived && std::chrono::steady_clock::now() < deadline) {
        com.Queue_Command(GET_AZEL_ADJ_DAT);
        if (!drained(com)) break;
        for (const auto& r : replies.take()) {
            if (!r.newPoint || !run.scan.takePoint(r.pointIndex, r.pointAngle, r.channels)) continue;
            ++run.newPoints;
            if (run.scan.isLast(r.pointIndex)) run.lastPointArrived = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return run;
}

// The receiver of the highest frequency: its beam is the narrowest, so its values peak
// sharply where the sun is (the operator picks it in the window's receiver list).
int narrowestBeam(const ChannelModel& model) {
    int best = 0;
    for (int r = 1; r < model.receivers; ++r)
        if (model.frequencies[r] > model.frequencies[best]) best = r;
    return best;
}

struct Connected {
    // The simulator listens on a free port.
    static std::vector<std::string> onFreePort(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", "0"});
        return args;
    }
    explicit Connected(std::vector<std::string> args) : sim(onFreePort(std::move(args))) {
        com.setRadiometerAddress(0x0100007F, sim.port());
        com.Start_LAN_Client();
        com.Queue_Command(IDENTITY);
        drained(com);
    }
    ~Connected() { com.Stop_LAN_Client(); }
    SimProcess sim;
    EthernetCom com;
};

TEST(AdjustmentE2E, theScanFindsTheSimulatorsMisalignmentWithinOneStep) {
    struct Case {
        astro::ScanMode mode;
        float span;
        double expected; // the beam's offset in this angle
    };
    for (const Case c : {Case{astro::ScanMode::Azimuth, 15, 1.5}, Case{astro::ScanMode::Elevation, 5, 0.5},
                         Case{astro::ScanMode::Azimuth, 10, 1.5}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SCOPED_TRACE(c.span);
        Connected link({"--misalignment", "1.5", "--start-time", kMorning, "--speed", "20", "--rain", "never"});
        ASSERT_GT(link.com.snapshot().model.receivers, 0);
        AdjustmentReplies replies(link.com);
        ScanRun run = runScan(link.com, replies, c.mode, c.span, std::chrono::seconds(60));
        ASSERT_TRUE(run.lastPointArrived);
        EXPECT_EQ(run.newPoints, astro::scanGeometry(c.span).points);
        const auto m = run.scan.misalignment(narrowestBeam(link.com.snapshot().model));
        ASSERT_TRUE(m);
        EXPECT_NEAR(*m, c.expected, run.scan.geometry().step);
    }
}

TEST(AdjustmentE2E, withoutPositionerTheRadiometerRunsNoScan) {
    Connected link({"--no-positioner", "--start-time", kMorning, "--speed", "20"});
    AdjustmentReplies replies(link.com);
    ScanRun run = runScan(link.com, replies, astro::ScanMode::Azimuth, 2, std::chrono::seconds(2));
    EXPECT_EQ(run.newPoints, 0);
    link.com.Queue_Command(GET_GROUP_INFO);
    ASSERT_TRUE(drained(link.com));
    EXPECT_EQ(link.com.snapshot().status.operatingMode, 0);
}

TEST(AdjustmentE2E, afterTerminationNoMorePointsCome) {
    Connected link({"--start-time", kMorning, "--speed", "20"});
    AdjustmentReplies replies(link.com);
    link.com.editArguments([](CommandArguments& a) { a.adjustmentScan = {0, 141, 70.0f}; });
    link.com.Queue_Command(START_AZEL_ADJ);
    link.com.Queue_Command(GET_GROUP_INFO);
    ASSERT_TRUE(drained(link.com));
    EXPECT_EQ(link.com.snapshot().status.operatingMode, 5);
    link.com.Queue_Command(TERM_ADJ_SCAN);
    link.com.Queue_Command(GET_AZEL_ADJ_DAT);
    link.com.Queue_Command(GET_GROUP_INFO);
    ASSERT_TRUE(drained(link.com));
    const auto after = replies.take();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FALSE(after[0].newPoint);
    EXPECT_EQ(link.com.snapshot().status.operatingMode, 0);
}

} // namespace
