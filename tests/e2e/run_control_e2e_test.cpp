// Halt, continue and terminate against kalto-sim through the host's link core: the
// decisions of the measurement actions queue the commands, the status replies drive the
// mode display, and the end of the batch raises "Measurement finished!" once.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include "fileio/files.h"
#include "link/command_codes.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "measdef/control/batch_transcription.h"
#include "measdef/control/measurement_control.h"
#include "measdef/control/mode_display.h"
#include "link/mode_table.h"
#include "run_e2e_support.h"
#include "sim_process.h"

namespace kalto::run::e2e {
namespace {

// Each test gets its own simulator and a connected EthernetCom. The mutex guards display, last,
// lastMode and finished, which the reply listeners write and the test body reads.
class ControlE2e : public ::testing::Test {
protected:
    void SetUp() override {
        // A port of 0 reported back means the simulator did not come up listening.
        sim = std::make_unique<sim::e2e::SimProcess>(std::vector<std::string>{"--port", "0", "--speed", "60"});
        ASSERT_NE(sim->port(), 0);
        com.setRadiometerAddress(0x0100007F, sim->port()); // 127.0.0.1
        // Replies to GET_GROUP_INFO, SEND_MEAS_DATA and TRANSFER_MBF each step the display, so
        // mode changes reach last and lastMode without the test reading replies itself.
        for (uint8_t code : {uint8_t(GET_GROUP_INFO), uint8_t(SEND_MEAS_DATA)})
            com.addReplyListener(code, [this](uint8_t, const Reply&) { show(); });
        com.addReplyListener(TRANSFER_MBF, [this](uint8_t, const Reply&) { show(); });
        com.Start_LAN_Client();
        ConnectionProcedure procedure(com);
        procedure.Start();
        procedure.waitUntilFinished(std::chrono::seconds(30));
        // If the link is not up within 30 s, the fixture stops the test here.
        ASSERT_TRUE(procedure.connected());
        std::lock_guard l(mutex);
        // The result is dropped on purpose: this step only seeds the display with the mode found
        // after connecting, giving the first reply-driven step a previous mode.
        display.step(com.operatingMode().get(), {});
    }
    void TearDown() override { com.Stop_LAN_Client(); }

    void show() {
        std::lock_guard l(mutex);
        last = display.step(com.operatingMode().get(), {});
        lastMode = com.operatingMode().get();
        // Every step that reports measurementFinished is counted, so a repeated report would raise
        // `finished` above 1.
        if (last.measurementFinished) ++finished;
    }
    // The measurement timer, until the radiometer reports `mode`.
    bool pollUntil(uint8_t mode, double seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // The poll command and interval come from the mode table row of the current mode; an
            // unknown mode falls back to GET_GROUP_INFO every 500 ms.
            const ModeRow* row = findModeRow(com.operatingMode().get());
            com.Run_Command_When_Idle(row ? row->pollCommand : uint8_t(GET_GROUP_INFO));
            {
                std::lock_guard l(mutex);
                // lastMode is written only by show(), so success means a reply reporting `mode`
                // has already been stepped into the display.
                if (lastMode == mode) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(row ? row->pollIntervalMs : 500));
        }
        return false;
    }
    void act(const ControlDecision& d) {
        // A failed ASSERT returns only from act, so the calling test goes on.
        ASSERT_FALSE(d.refused()) << d.refusal;
        ASSERT_TRUE(d.command);
        com.Run_Command_When_Idle(*d.command);
    }
    bool enabled(ControlAction a) {
        std::lock_guard l(mutex);
        // Only the changes of the last step are searched; an action that step leaves unchanged
        // counts as a failure and reads false.
        for (const ActionChange& c : last.actions)
            if (c.action == a) return c.enabled;
        ADD_FAILURE() << "the step does not touch the action";
        return false;
    }

    std::unique_ptr<sim::e2e::SimProcess> sim;
    EthernetCom com;
    std::mutex mutex;
    ModeDisplay display;
    ModeDisplayStep last;
    uint8_t lastMode = 0;
    int finished = 0;
    WorkDir dir;
};

TEST_F(ControlE2e, HaltContinueTerminate) {
    // A definition with no end and integration choice 3, so only the control commands stop it.
    writeMdf(dir / "RUN.MDF", definition("RUN", 0, 3));
    Files files(dir.path());
    HeldBatch held;
    ASSERT_TRUE(useBatchFile(files, dir / "RUN.MDF", held).sendNow);
    // The payload is built when TRANSFER_MBF is sent, from the batch held by useBatchFile.
    com.setRequestPreparer(TRANSFER_MBF, [&](CommandArguments& args) {
        args.batchTransfer = buildTransferPayload(files, held, PointingModel{}).bytes;
    });
    com.Run_Command_When_Idle(TRANSFER_MBF);
    ASSERT_TRUE(pollUntil(1)) << "running";
    EXPECT_TRUE(enabled(ControlAction::StopMeasurement));
    EXPECT_TRUE(enabled(ControlAction::EndMeasurement));
    EXPECT_FALSE(enabled(ControlAction::ContinueMeasurement));
    EXPECT_EQ(last.addSkyTipCal, Cell::On);

    act(haltMeasurement(com.linkUp()));
    ASSERT_TRUE(pollUntil(3)) << "halted";
    EXPECT_EQ(last.modeText, "Mode: MEASUREMENT HALTED");
    EXPECT_FALSE(enabled(ControlAction::StopMeasurement));
    EXPECT_TRUE(enabled(ControlAction::ContinueMeasurement));
    EXPECT_TRUE(enabled(ControlAction::EndMeasurement));
    EXPECT_EQ(last.addSkyTipCal, Cell::Off);

    act(continueMeasurement(com.linkUp()));
    ASSERT_TRUE(pollUntil(1)) << "running again";
    EXPECT_TRUE(enabled(ControlAction::StopMeasurement));
    EXPECT_FALSE(enabled(ControlAction::ContinueMeasurement));

    act(terminateMeasurement(com.linkUp()));
    ASSERT_TRUE(pollUntil(0)) << "standby";
    EXPECT_EQ(last.modeText, "Mode: STANDBY");
    EXPECT_TRUE(enabled(ControlAction::SendCFG));
    // Further status polls after standby must not raise a second "finished".
    for (int i = 0; i < 3; ++i) com.Run_Command_When_Idle(GET_GROUP_INFO);
    EXPECT_EQ(finished, 1);
}

TEST_F(ControlE2e, HaltedBatchTerminatedIsNoFinishedMeasurement) {
    writeMdf(dir / "RUN.MDF", definition("RUN", 0, 3));
    Files files(dir.path());
    HeldBatch held;
    // Its sendNow result goes unchecked here; the poll for mode 1 below is what proves the batch
    // started.
    useBatchFile(files, dir / "RUN.MDF", held);
    com.setRequestPreparer(TRANSFER_MBF, [&](CommandArguments& args) {
        args.batchTransfer = buildTransferPayload(files, held, PointingModel{}).bytes;
    });
    com.Run_Command_When_Idle(TRANSFER_MBF);
    ASSERT_TRUE(pollUntil(1));
    act(haltMeasurement(com.linkUp()));
    ASSERT_TRUE(pollUntil(3));
    act(terminateMeasurement(com.linkUp()));
    ASSERT_TRUE(pollUntil(0));
    // The step from 3 to 0 is no end of a running measurement.
    EXPECT_EQ(finished, 0);
}

} // namespace
} // namespace kalto::run::e2e
