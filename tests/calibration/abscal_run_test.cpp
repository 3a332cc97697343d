/*
 * Drives AbsCalRun through a calibration the way the window does. start() sends the request, and
 * each status is stored, then shown through display() unless phase 6 waits for takeResults().
 * proceeded() and cancelled() give the operator's answers. The tests read the resulting texts,
 * panels, buttons and saved-receiver list from view().
 */
#include <gtest/gtest.h>

#include "calibration/abscal_run.h"

namespace kalto {
namespace {

// Indexed by receiver minus one: receiver 1 is 1.4 GHz, 2 is 23.8 and 3 is 31.4.
const std::vector<float> kFrequencies{1.4f, 23.8f, 31.4f};

// The readings test rounding: 1.2341 shows as 1.234 V, 300.04 as 300.0 K and 290.26 as 290.3 K.
AbsoluteCalibrationStatusReply status(int32_t phase, int32_t seconds = 3) {
    AbsoluteCalibrationStatusReply s;
    s.secondsOnLoad = seconds;
    s.phase = phase;
    s.voltageH = 1.2341f;
    s.voltageV = 0.5f;
    s.ambientTarget = 300.04f;
    s.environment = 290.26f;
    return s;
}

// Each quantity holds two values, shown in the H and V panels of the chosen receiver.
AbsoluteCalibrationResultReply results() {
    AbsoluteCalibrationResultReply r;
    r.systemTemperature = {420.04f, 399.96f};
    r.gain = {0.00512f, 0.0049f};
    r.noiseDiode = {150.0f, 149.0f};
    r.dickeCorrection = {1.0f, -1.0f};
    r.leakage = {0.01234f, 0.5f};
    r.brightness = {77.3f, 77.5f};
    return r;
}

// Feeds a status reply through the road the window uses: stored, and shown unless it
// waits for the results.
void poll(AbsCalRun& run, int32_t phase) {
    if (run.takeStatus(status(phase))) run.display(kFrequencies);
}

// Panels are indexed by receiver minus one, then polarisation (0 is H, 1 is V), then quantity.
std::string panel(const AbsCalRun& run, int receiver, int pol, AbsCalQuantity q) {
    return run.view().panels[static_cast<size_t>(receiver - 1)][static_cast<size_t>(pol)][static_cast<size_t>(q)];
}

// The enabled state of the window's five controls, in the order view() is checked.
struct Buttons {
    bool start, proceed, cancel, quit, receivers;
};
void expectButtons(const AbsCalRun& run, Buttons b, const char* where) {
    const AbsCalView& v = run.view();
    EXPECT_EQ(v.start, b.start) << where;
    EXPECT_EQ(v.proceed, b.proceed) << where;
    EXPECT_EQ(v.cancel, b.cancel) << where;
    EXPECT_EQ(v.quit, b.quit) << where;
    EXPECT_EQ(v.receivers, b.receivers) << where;
}

// A panel name is R, the receiver number, H or V for polarisation 0 or 1, and the quantity; a
// phase with no message gives an empty text.
TEST(AbsCalRun, PanelNamesFollowReceiverPolarisationAndQuantity) {
    EXPECT_EQ(absCalPanelName(1, 0, AbsCalQuantity::Amb), "R1HAmb");
    EXPECT_EQ(absCalPanelName(3, 1, AbsCalQuantity::Tsys), "R3VTsys");
    EXPECT_EQ(absCalPanelName(6, 1, AbsCalQuantity::LK), "R6VLK");
    EXPECT_EQ(std::string(absCalPhaseMessage(6)), "Calibration successfull. Save?  (Continue / Cancel)");
    EXPECT_EQ(std::string(absCalPhaseMessage(13)), "");
}

// manualPressure true is sent as 1. While the run is active, only Cancel is enabled.
TEST(AbsCalRun, StartSendsTheChosenValuesAndLocksTheWindow) {
    AbsCalRun run;
    run.selectReceiver(2);
    run.setIntegrationSeconds(60);
    const AbsoluteCalibrationRequest r = run.start(true, 850.0f);
    EXPECT_EQ(r.manualPressure, 1);
    EXPECT_EQ(r.pressureHpa, 850.0f);
    EXPECT_EQ(r.receiver, 2);
    EXPECT_EQ(r.integrationSeconds, 60);
    expectButtons(run, {false, false, true, false, false}, "after start");
    EXPECT_FALSE(run.closeAllowed() == false && run.view().proceed);
}

TEST(AbsCalRun, EveryPhaseShowsItsMessagePanelsAndButtons) {
    AbsCalRun run;
    run.selectReceiver(2);
    run.start(false, 0);
    // 77.3561 is shown with two decimals.
    run.takeNitrogen({77.3561f});
    EXPECT_EQ(run.view().nitrogen, "77.36 K");

    poll(run, 1);
    EXPECT_EQ(run.view().message, "Integrating on Ambient Temperature Target (Dicke Switch)...");
    EXPECT_EQ(run.view().timeOnLoad, " 3 sec");
    EXPECT_EQ(panel(run, 2, 0, AbsCalQuantity::Amb), "1.234 V");
    EXPECT_EQ(panel(run, 2, 1, AbsCalQuantity::Amb), "0.500 V");
    EXPECT_EQ(run.view().ambient, "300.0 K");
    EXPECT_EQ(run.view().environment, " 290.3 K");
    expectButtons(run, {false, false, true, false, false}, "phase 1");

    // Phases 11 and 12 ask for a target change: Continue is enabled and closing is refused until
    // proceeded().
    poll(run, 11);
    EXPECT_EQ(run.view().message, "Change to ambient target...");
    EXPECT_TRUE(run.view().proceed);
    EXPECT_FALSE(run.closeAllowed());
    run.proceeded();
    EXPECT_TRUE(run.closeAllowed());

    poll(run, 2);
    EXPECT_EQ(panel(run, 2, 0, AbsCalQuantity::Amb2), "1.234 V");
    poll(run, 12);
    expectButtons(run, {false, true, true, false, false}, "phase 12");
    run.proceeded();
    poll(run, 3);
    EXPECT_EQ(panel(run, 2, 1, AbsCalQuantity::Cold), "0.500 V");
    poll(run, 4);
    EXPECT_EQ(panel(run, 2, 0, AbsCalQuantity::ColdN), "1.234 V");
    poll(run, 5);
    EXPECT_EQ(run.view().message, "Calculating Calibration Parameters...");

    // Phase 6 waits for the results: the status alone changes nothing shown.
    EXPECT_FALSE(run.takeStatus(status(6)));
    EXPECT_EQ(run.view().message, "Calculating Calibration Parameters...");
    EXPECT_EQ(panel(run, 2, 0, AbsCalQuantity::Tsys), "");
    // The phase 6 results appear only after the result reply arrives and display() runs.
    run.takeResults(results());
    run.display(kFrequencies);
    EXPECT_EQ(run.view().message, "Calibration successfull. Save?  (Continue / Cancel)");
    // Gain is shown in mV/K, so 0.00512 becomes 5.1, and leakage as a percentage, so 0.01234
    // becomes 1.234%.
    EXPECT_EQ(panel(run, 2, 0, AbsCalQuantity::Tsys), "420.0 K");
    EXPECT_EQ(panel(run, 2, 0, AbsCalQuantity::Al), "5.1 mV/K");
    EXPECT_EQ(panel(run, 2, 1, AbsCalQuantity::DC), " -1.0 K");
    EXPECT_EQ(panel(run, 2, 0, AbsCalQuantity::LK), " 1.234%");
    EXPECT_EQ(panel(run, 2, 1, AbsCalQuantity::BT), " 77.5 K");
    expectButtons(run, {false, true, true, false, false}, "phase 6");
    EXPECT_FALSE(run.closeAllowed());

    run.proceeded();
    poll(run, 9);
    EXPECT_EQ(run.view().message, "Calibration successfully saved!");
    expectButtons(run, {true, false, false, true, true}, "phase 9");
    // Receiver 2 is listed by its frequency, 23.8 GHz, with three decimals.
    EXPECT_EQ(run.view().calibratedModules, (std::vector<std::string>{" 23.800 GHz"}));
}

TEST(AbsCalRun, AStaleTargetChangeDoesNotKeepContinueEnabled) {
    AbsCalRun run;
    run.start(false, 0);
    poll(run, 12);
    run.proceeded();
    // A status still at phase 12 after the answer keeps Continue on; only the next phase clears
    // it.
    poll(run, 12); // asked before the radiometer took the answer
    EXPECT_TRUE(run.view().proceed);
    poll(run, 3);
    EXPECT_FALSE(run.view().proceed);
    EXPECT_TRUE(run.closeAllowed());
}

TEST(AbsCalRun, ResultsHeldOverSeveralPollsAreShownEachTimeAndNeverEmpty) {
    AbsCalRun run;
    run.start(false, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(run.takeStatus(status(6)));
        auto r = results();
        r.systemTemperature[0] += static_cast<float>(i);
        run.takeResults(r);
        run.display(kFrequencies);
        // Each display shows the newest results, with 1 K added on each pass.
        EXPECT_EQ(panel(run, 1, 0, AbsCalQuantity::Tsys), i == 0 ? "420.0 K" : i == 1 ? "421.0 K" : "422.0 K");
        EXPECT_FALSE(panel(run, 1, 1, AbsCalQuantity::LK).empty());
    }
}

TEST(AbsCalRun, TheLowBandShowsLeakageUnscaled) {
    AbsCalRun run;
    run.selectReceiver(1);
    run.start(false, 0);
    run.takeStatus(status(6));
    run.takeResults(results());
    run.display(kFrequencies);
    // Receiver 1 shows leakage as the bare value with three decimals, without scaling or a percent
    // sign.
    EXPECT_EQ(panel(run, 1, 0, AbsCalQuantity::LK), " 0.012");
    EXPECT_EQ(panel(run, 1, 1, AbsCalQuantity::LK), " 0.500");
}

TEST(AbsCalRun, TwoSavedReceiversAreListedAndACancelledRunAddsNothing) {
    AbsCalRun run;
    // Receivers 3 and 1 are saved. Repeating phase 9 after switching to receiver 2 must not add
    // receiver 2.
    for (int receiver : {3, 1}) {
        run.selectReceiver(receiver);
        run.start(false, 0);
        poll(run, 9);
        // The radiometer goes on reporting the save while another receiver is chosen.
        run.selectReceiver(2);
        poll(run, 9);
    }
    // The list follows receiver order, not the order of saving.
    EXPECT_EQ(run.view().calibratedModules, (std::vector<std::string>{" 1.400 GHz", " 31.400 GHz"}));
    run.selectReceiver(2);
    run.start(false, 0);
    poll(run, 1);
    run.cancelled();
    EXPECT_EQ(run.view().message, "Calibration cancelled!");
    expectButtons(run, {true, false, false, true, false}, "cancelled");
    // After a cancel, receiver choice stays off until the radiometer reports phase 10.
    poll(run, 10);
    expectButtons(run, {true, false, false, true, true}, "phase 10");
    // Bit 0 is receiver 1 and bit 2 is receiver 3; receiver 2 was never saved.
    EXPECT_EQ(run.calibratedMask(), 0b101u);
}

TEST(AbsCalRun, AnAbortEndsTheRunWithoutResults) {
    // Phases 7 and 8 end the run: Quit and receiver choice come back and nothing is added to the
    // saved list.
    for (int phase : {7, 8}) {
        AbsCalRun run;
        run.start(false, 0);
        poll(run, phase);
        EXPECT_EQ(run.view().message, absCalPhaseMessage(phase));
        EXPECT_TRUE(run.view().quit);
        EXPECT_TRUE(run.view().receivers);
        EXPECT_TRUE(run.view().calibratedModules.empty());
    }
}

TEST(AbsCalRun, ShowingTheWindowClearsTheRunsTexts) {
    AbsCalRun run;
    run.start(false, 0);
    run.takeNitrogen({77.0f});
    poll(run, 1);
    // Showing the window again clears the texts of the earlier run and returns the buttons to
    // their idle state.
    run.show();
    EXPECT_EQ(run.view().nitrogen, "");
    EXPECT_EQ(run.view().message, "");
    EXPECT_EQ(run.view().timeOnLoad, "");
    EXPECT_TRUE(run.view().start);
    EXPECT_FALSE(run.view().cancel);
}

} // namespace
} // namespace kalto
