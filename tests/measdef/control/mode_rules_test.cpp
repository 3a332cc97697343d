/*
 * Checks the operating mode table and ModeDisplay. ModeDisplay turns successive operating modes
 * into the mode text, button changes, a sky tip cell, retrieval loading and a finished event. Each
 * mode row gives the command to poll with, its interval, and how the halt, resume, terminate and
 * sky tip controls change. ModeDisplay.step keeps the previous mode, so a finished event depends
 * on the step between two modes, not on one mode alone.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "link/command_codes.h"
#include "link/mode_table.h"
#include "link/poll.h"
#include "measdef/control/mode_display.h"

namespace kalto {
namespace {

using enum ControlAction;

// Unchanged lets a row leave a control as it was, instead of forcing it on or off.
struct RowCase {
    uint8_t mode;
    uint8_t poll;
    int interval;
    Cell halt, resume, terminate, skyTip;
};

class ModeRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ModeRowTest, MatchesTheOperatingRules) {
    const RowCase& c = GetParam();
    const ModeRow* row = findModeRow(c.mode);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->pollCommand, c.poll);
    EXPECT_EQ(row->pollIntervalMs, c.interval);
    EXPECT_EQ(row->halt, c.halt);
    EXPECT_EQ(row->resume, c.resume);
    EXPECT_EQ(row->terminate, c.terminate);
    EXPECT_EQ(row->addSkyTipCal, c.skyTip);
}

using enum Cell;
// Modes 14 and 15 match 1 and 3 on these rows. Mode 5 is the one listed row polling at 300 ms, and
// 100 still has a row with every control unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, ModeRowTest,
                         ::testing::Values(RowCase{0, GET_GROUP_INFO, 500, Off, Off, Off, Off},
                                           RowCase{1, SEND_MEAS_DATA, 500, On, Off, On, On},
                                           RowCase{14, SEND_MEAS_DATA, 500, On, Off, On, On},
                                           RowCase{2, SEND_MEAS_DATA, 500, Off, Off, Off, Unchanged},
                                           RowCase{3, GET_GROUP_INFO, 500, Off, On, On, Off},
                                           RowCase{4, SEND_ABSCAL_STAT, 500, Off, Off, Off, Off},
                                           RowCase{5, GET_AZEL_ADJ_DAT, 300, Unchanged, Unchanged, Unchanged, Unchanged},
                                           RowCase{15, GET_GROUP_INFO, 500, Off, On, On, Off},
                                           RowCase{100, GET_GROUP_INFO, 500, Unchanged, Unchanged, Unchanged,
                                                   Unchanged}));

// has needs the exact action and state, while touches only checks that the action appears at all,
// enabled or not.
bool has(const ActionChanges& changes, ControlAction a, bool enabled) {
    return std::find(changes.begin(), changes.end(), ActionChange{a, enabled}) != changes.end();
}
bool touches(const ActionChanges& changes, ControlAction a) {
    return std::any_of(changes.begin(), changes.end(), [a](const ActionChange& c) { return c.action == a; });
}

struct StepCase {
    std::vector<uint8_t> modes; // shown in this order
    int finishedEvents;
};

class FinishedEventTest : public ::testing::TestWithParam<StepCase> {};

// Counts the finished events raised over one sequence of modes fed to a fresh display.
TEST_P(FinishedEventTest, RaisedOnTheStepFromARunningModeToStandby) {
    ModeDisplay display;
    int events = 0;
    for (uint8_t m : GetParam().modes)
        if (display.step(m, {}).measurementFinished) ++events;
    EXPECT_EQ(events, GetParam().finishedEvents);
}

// Traced from the rows: 1,1,0,0,0 raises once, on the first 0, and 1,3,0 raises none. 1,100,0
// raises once, on 100 to 0, and 1,0,1,0 raises twice. Leaving 1, 14, 15 or 100 for standby counts,
// while leaving 2, 3 or 5 does not.
INSTANTIATE_TEST_SUITE_P(Sequences, FinishedEventTest,
                         ::testing::Values(StepCase{{0, 0, 0}, 0}, StepCase{{1, 1, 0, 0, 0}, 1},
                                           StepCase{{14, 0}, 1}, StepCase{{15, 0}, 1}, StepCase{{100, 0}, 1},
                                           StepCase{{1, 3, 0}, 0}, StepCase{{2, 0}, 0}, StepCase{{5, 0}, 0},
                                           StepCase{{1, 0, 1, 0}, 2}, StepCase{{1, 100, 0}, 1}));

TEST(ModeDisplay, StandbyEnablesTheLinkActionsUnlessBusy) {
    ModeDisplay display;
    auto idle = display.step(0, {});
    EXPECT_EQ(idle.modeText, "Mode: STANDBY");
    for (ControlAction a : {AbsolutCal, ManualControl, SendCFG, Connect, DataTrans, SerConf, CutConnection})
        EXPECT_TRUE(has(idle.actions, a, true));
    // With a data transfer busy, SendCFG is still enabled, but DataTrans, SerConf and
    // CutConnection are left out of the changes entirely.
    auto busy = display.step(0, {.connectBusy = false, .dataTransBusy = true});
    EXPECT_TRUE(has(busy.actions, SendCFG, true));
    for (ControlAction a : {DataTrans, SerConf, CutConnection}) EXPECT_FALSE(touches(busy.actions, a));
}

TEST(ModeDisplay, RunningModeDisablesAbsoluteCalibrationAndLoadsRetrievals) {
    ModeDisplay display;
    auto s = display.step(1, {});
    EXPECT_EQ(s.modeText, "Mode: MEASUREMENT RUNNING");
    EXPECT_TRUE(has(s.actions, AbsolutCal, false));
    EXPECT_TRUE(has(s.actions, StopMeasurement, true));
    EXPECT_TRUE(has(s.actions, ContinueMeasurement, false));
    EXPECT_TRUE(has(s.actions, EndMeasurement, true));
    EXPECT_EQ(s.addSkyTipCal, Cell::On);
    EXPECT_TRUE(s.loadRetrievals);
    // Retrieval loading follows the mode on each step: on in modes 1 and 2, off in 3.
    EXPECT_FALSE(display.step(3, {}).loadRetrievals);
    EXPECT_TRUE(display.step(2, {}).loadRetrievals);
}

TEST(ModeDisplay, AdjustmentScanKeepsTextAndButtons) {
    ModeDisplay display;
    display.step(1, {});
    auto s = display.step(5, {});
    // Mode 5 gives no mode text, so the shown text stays, and only AbsolutCal is disabled;
    // previousMode still moves to 5.
    EXPECT_FALSE(s.modeText);
    EXPECT_EQ(s.actions, (ActionChanges{{AbsolutCal, false}}));
    EXPECT_EQ(s.addSkyTipCal, Cell::Unchanged);
    EXPECT_EQ(display.previousMode(), 5);
}

} // namespace
} // namespace kalto
