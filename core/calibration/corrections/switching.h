#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace kalto {

// The two elements the radiometer can switch periodically; the value is the selector
// START_SWITCHING and STOP_SWITCHING carry.
enum class SwitchedElement : int32_t { NoiseDiodes = 1, DickeSwitches = 2 };

// The period lists of the "Switching" boxes; the first entry is selected at start.
inline constexpr const char* kSwitchingPeriods[] = {"    200 ms", "    400 ms", "    600 ms", "    800 ms",
                                                    "   1000 ms"};
// The period of a list entry: its leading integer.
int32_t switchingPeriodMs(std::string_view entry);

struct SwitchingCommand {
    uint8_t command;         // START_SWITCHING or STOP_SWITCHING
    SwitchedElement element; // the selector
    int32_t periodMs;        // with START_SWITCHING
};

// The "ON/OFF" state of both boxes and the last selector set.
class SwitchingState {
public:
    // The ON/OFF button of an element (the link is up): flips it and says what to send.
    SwitchingCommand toggle(SwitchedElement element, int32_t periodMs);
    // Leaving the page or closing the window: a stop for every element that is on,
    // noise diodes first; the flags are cleared.
    std::vector<SwitchingCommand> stopAll();

    bool on(SwitchedElement element) const;
    SwitchedElement selector() const { return selector_; }
    static const char* stateText(bool on) { return on ? "ON" : "OFF"; }

private:
    bool noiseOn_ = false;
    bool dickeOn_ = false;
    SwitchedElement selector_ = SwitchedElement::NoiseDiodes;
};

} // namespace kalto
