/*
 * Checks how calibration parameters are parsed and printed, how switching periods are read, and
 * the start/stop commands that SwitchingState gives each switched element. Parameters take the
 * leading integer of a text, with anything below one raised to one. SwitchingState remembers which
 * elements are on and the last element pressed. stopAll gives a stop command only for elements
 * that are on.
 */
#include <gtest/gtest.h>
#include "calibration/corrections/correction_texts.h"
#include "calibration/corrections/switching.h"
#include "link/command_codes.h"

namespace kalto {
namespace {

// Leading spaces are skipped and trailing text such as " s" is ignored. Text with no number, zero
// and negative values all give 1, the smallest value allowed.
TEST(CalibrationParameters, ValuesBelowOneBecomeOne) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"0", 1}, {"abc", 1}, {"", 1}, {"-5", 1}, {"  20", 20}, {"30 s", 30}, {"1", 1}};
    for (const auto& c : cases) EXPECT_EQ(calibrationParameterValue(c.text), c.value) << c.text;
    // The field text is padded to four characters and the reply text to three.
    EXPECT_EQ(calibrationParameterFieldText(1), "   1");
    EXPECT_EQ(calibrationParameterReplyText(45), " 45");
}

TEST(Switching, PeriodIsTheLeadingIntegerOfTheEntry) {
    EXPECT_EQ(switchingPeriodMs("   1000 ms"), 1000);
    // The first entry of the period table parses as 200 ms.
    EXPECT_EQ(switchingPeriodMs(kSwitchingPeriods[0]), 200);
}

// The period goes into the start command. Pressing the same element again gives a stop command,
// and the other element's state is not touched.
TEST(Switching, ToggleStartsThenStopsWithTheElementsSelector) {
    SwitchingState s;
    const SwitchingCommand on = s.toggle(SwitchedElement::DickeSwitches, 400);
    EXPECT_EQ(on.command, START_SWITCHING);
    EXPECT_EQ(on.element, SwitchedElement::DickeSwitches);
    EXPECT_EQ(on.periodMs, 400);
    EXPECT_TRUE(s.on(SwitchedElement::DickeSwitches));
    EXPECT_FALSE(s.on(SwitchedElement::NoiseDiodes));
    const SwitchingCommand off = s.toggle(SwitchedElement::DickeSwitches, 400);
    EXPECT_EQ(off.command, STOP_SWITCHING);
    EXPECT_FALSE(s.on(SwitchedElement::DickeSwitches));
}

// After stopAll the selector still names the last element pressed and that element reads OFF, so
// the next press starts it again. With both on, stops come back noise diodes first, then Dicke
// switches. The Dicke switches selector is 2.
TEST(Switching, LeavingStopsOnlyWhatIsOnAndTheNextPressStartsAgain) {
    SwitchingState s;
    EXPECT_TRUE(s.stopAll().empty());
    s.toggle(SwitchedElement::DickeSwitches, 200);
    const auto stops = s.stopAll();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].command, STOP_SWITCHING);
    EXPECT_EQ(static_cast<int32_t>(stops[0].element), 2);
    EXPECT_EQ(s.selector(), SwitchedElement::DickeSwitches);
    EXPECT_STREQ(SwitchingState::stateText(s.on(SwitchedElement::DickeSwitches)), "OFF");
    EXPECT_EQ(s.toggle(SwitchedElement::DickeSwitches, 200).command, START_SWITCHING);

    s.toggle(SwitchedElement::NoiseDiodes, 1000);
    const auto both = s.stopAll();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].element, SwitchedElement::NoiseDiodes);
    EXPECT_EQ(both[1].element, SwitchedElement::DickeSwitches);
}

// Each receiver gives an (h) and a (v) label, so n receivers give 2n labels and zero gives none.
// The value texts use three decimals.
TEST(CorrectionPanels, LabelsOfExistingReceiversOnly) {
    EXPECT_EQ(channelPanelLabels(2), (std::vector<std::string>{"F1 (h)", "F1 (v)", "F2 (h)", "F2 (v)"}));
    EXPECT_EQ(channelPanelLabels(6).back(), "F6 (v)");
    EXPECT_TRUE(channelPanelLabels(0).empty());
    EXPECT_EQ(dickeCorrectionText(1.5f), " 1.500 K");
    EXPECT_EQ(dickeLeakageText(-0.25f), "-0.250 mK/K");
    EXPECT_EQ(noiseDiodeText(102.0f), " 102.000 K");
}

} // namespace
} // namespace kalto
