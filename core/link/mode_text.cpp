/*
 * Maps operating mode numbers straight to "Mode:" field texts with a switch. Modes 1 and 14 share
 * one text, and any value not listed gives nothing, so the field keeps its text.
 */
#include "link/mode_text.h"

namespace kalto {

std::optional<std::string_view> modeFieldText(uint8_t operatingMode) {
    switch (operatingMode) {
    case 0: return "Mode: STANDBY";
    case 1:
    case 14: return "Mode: MEASUREMENT RUNNING";
    case 2: return "Mode: CALIBRATION RUNNING";
    case 3: return "Mode: MEASUREMENT HALTED";
    case 4: return "Mode: ABSOLUTE CALIBRATION";
    case 15: return "Mode: WAITING FOR TRIGGER";
    case 100: return "Mode: BREAK DETECTED";
    default: return std::nullopt;
    }
}

} // namespace kalto
