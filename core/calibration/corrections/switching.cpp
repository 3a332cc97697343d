/*
 * Tracks the ON/OFF state of noise diode and Dicke switching and turns button presses into link
 * commands.
 */
#include "calibration/corrections/switching.h"
#include "common/leading_number.h"
#include "link/command_codes.h"

namespace kalto {

int32_t switchingPeriodMs(std::string_view entry) { return leadingInt(entry); }

SwitchingCommand SwitchingState::toggle(SwitchedElement element, int32_t periodMs) {
    bool& flag = element == SwitchedElement::DickeSwitches ? dickeOn_ : noiseOn_;
    // Each press flips the flag; the returned period is used only with a start.
    flag = !flag;
    selector_ = element;
    return {flag ? START_SWITCHING : STOP_SWITCHING, element, periodMs};
}

std::vector<SwitchingCommand> SwitchingState::stopAll() {
    std::vector<SwitchingCommand> stops;
    for (SwitchedElement element : {SwitchedElement::NoiseDiodes, SwitchedElement::DickeSwitches}) {
        bool& flag = element == SwitchedElement::DickeSwitches ? dickeOn_ : noiseOn_;
        if (!flag) continue;
        flag = false;
        selector_ = element;
        // Elements already off send nothing, and the selector ends on the last element stopped.
        stops.push_back({STOP_SWITCHING, element, 0});
    }
    return stops;
}

bool SwitchingState::on(SwitchedElement element) const {
    return element == SwitchedElement::DickeSwitches ? dickeOn_ : noiseOn_;
}

} // namespace kalto
