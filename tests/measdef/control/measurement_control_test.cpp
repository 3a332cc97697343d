/*
 * Checks the pure decision functions behind the measurement control buttons, and the calibration
 * timing text. Each decision depends only on the connection state, so the tests call it directly.
 * They compare its refusal text, confirmation question, queued command code, button changes and
 * blink change. The timing view turns two timestamps and a busy flag into two display strings and
 * the state of the execute button.
 */
#include <gtest/gtest.h>
#include <functional>
#include "link/command_codes.h"
#include "measdef/control/calibration_timing.h"
#include "measdef/control/measurement_control.h"

namespace kalto {
namespace {

using enum ControlAction;

// One row per button press. decide builds the decision only when the case runs. An empty refusal
// or question means the decision has none, and an empty command means nothing is queued.
struct DecisionCase {
    const char* name;
    std::function<ControlDecision()> decide;
    const char* refusal;
    const char* question;
    std::optional<uint8_t> command;
};

class DecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(DecisionTest, RefusesAsksAndQueues) {
    const DecisionCase& c = GetParam();
    const ControlDecision d = c.decide();
    EXPECT_EQ(d.refusal, c.refusal);
    EXPECT_EQ(d.question, c.question);
    EXPECT_EQ(d.command, c.command);
    // A refused decision must leave every button and the blinking as they were, whatever else the
    // row expects.
    if (d.refused()) {
        EXPECT_TRUE(d.actions.empty());
        EXPECT_EQ(d.blink, BlinkChange::None);
    }
}

// Every action refuses with kNotConnected while offline. Stopping the positioner has a second
// refusal when no positioner is detected, and that refusal also queues no command.
INSTANTIATE_TEST_SUITE_P(
    Actions, DecisionTest,
    ::testing::Values(
        DecisionCase{"HaltOffline", [] { return haltMeasurement(false); }, kNotConnected, "", std::nullopt},
        DecisionCase{"Halt", [] { return haltMeasurement(true); }, "",
                     "Do you really want to interrupt the|running measurement?|Halt Measurement", HALT_MEAS},
        DecisionCase{"ContinueOffline", [] { return continueMeasurement(false); }, kNotConnected, "", std::nullopt},
        DecisionCase{"Continue", [] { return continueMeasurement(true); }, "", "", CONTINUE_MEAS},
        DecisionCase{"TerminateOffline", [] { return terminateMeasurement(false); }, kNotConnected, "", std::nullopt},
        DecisionCase{"Terminate", [] { return terminateMeasurement(true); }, "",
                     "Do you really want to terminate the|running measurement?|Halt Measurement", START_MEAS},
        DecisionCase{"StopPositionerOffline", [] { return stopPositioner(false, true); }, kNotConnected, "",
                     std::nullopt},
        DecisionCase{"StopWithoutPositioner", [] { return stopPositioner(true, false); },
                     "No positioner detected!| |No Positioner", "", std::nullopt},
        DecisionCase{"StopPositioner", [] { return stopPositioner(true, true); }, "", "", POSI_EMERG_STOP},
        DecisionCase{"RemoveMdfsOffline", [] { return removeMdfs(false); }, kNotConnected, "", std::nullopt},
        DecisionCase{"RemoveMdfs", [] { return removeMdfs(true); }, "", "", REMOVE_MDFS}),
    [](const auto& info) { return std::string(info.param.name); });

// Halt and continue mirror each other on Stop, Continue, End and ManualControl, and one starts the
// blinking while the other stops it. Continue also disables Connect and SendCFG, which halt leaves
// untouched.
TEST(MeasurementControl, HaltAndContinueSwapTheButtonsAndTheBlinking) {
    const ControlDecision halt = haltMeasurement(true);
    EXPECT_EQ(halt.actions, (ActionChanges{{StopMeasurement, false},
                                           {ContinueMeasurement, true},
                                           {EndMeasurement, true},
                                           {ManualControl, true}}));
    EXPECT_EQ(halt.blink, BlinkChange::Start);
    EXPECT_TRUE(halt.refreshModeDisplay);

    const ControlDecision resume = continueMeasurement(true);
    EXPECT_EQ(resume.actions, (ActionChanges{{StopMeasurement, true},
                                             {EndMeasurement, true},
                                             {ContinueMeasurement, false},
                                             {ManualControl, false},
                                             {Connect, false},
                                             {SendCFG, false}}));
    EXPECT_EQ(resume.blink, BlinkChange::Stop);
    EXPECT_TRUE(resume.switchContinueImage);

    // Terminating changes nothing by itself: the next status reply shows the outcome.
    const ControlDecision end = terminateMeasurement(true);
    EXPECT_TRUE(end.actions.empty());
    EXPECT_FALSE(end.refreshModeDisplay);
}

// An accepted transfer makes the same six changes as continue. The mode expected afterwards is 1,
// which the mode table shows as a running measurement.
TEST(MeasurementControl, AcceptedTransferLocksTheConnectionActions) {
    const ActionChanges a = transferAcceptedActions();
    EXPECT_EQ(a, (ActionChanges{{StopMeasurement, true},
                                {EndMeasurement, true},
                                {ContinueMeasurement, false},
                                {ManualControl, false},
                                {Connect, false},
                                {SendCFG, false}}));
    EXPECT_EQ(kModeAfterTransfer, 1);
}

// last and next are timestamps in seconds. busy is the flag that decides the execute button.
struct TimingCase {
    int32_t last, next;
    uint8_t busy;
    const char* lastText;
    const char* nextText;
    bool execute;
};

class TimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TimingTest, ShowsTimesAndTheExecuteButton) {
    const TimingCase& c = GetParam();
    const CalibrationTimingView v = calibrationTimingView(c.last, c.next, c.busy);
    EXPECT_EQ(v.last, c.lastText);
    EXPECT_EQ(v.next, c.nextText);
    EXPECT_EQ(v.executeEnabled, c.execute);
}

// Traced from the rows: 0 means no time and shows dashes, and 86400 is 00:00:00 on 02.01.2001.
// 86400 + 3661 adds 1 h 1 min 1 s, and -1 is one second before the zero point, 23:59:59 on
// 31.12.2000. Execute is enabled only in the rows with busy 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, TimingTest,
    ::testing::Values(TimingCase{0, 0, 0, "--:--:--, --.--.----", "--:--:--, --.--.----", true},
                      TimingCase{86400, 0, 1, "00:00:00, 02.01.2001", "--:--:--, --.--.----", false},
                      TimingCase{0, 86400 + 3661, 7, "--:--:--, --.--.----", "01:01:01, 02.01.2001", false},
                      TimingCase{-1, 1, 0, "23:59:59, 31.12.2000", "00:00:01, 01.01.2001", true}));

} // namespace
} // namespace kalto
