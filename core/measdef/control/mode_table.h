#pragma once
// The operating modes as the main window treats them: the status text, the measurement
// actions, the AddSkyTipCal image and the request the measurement timer sends.
#include <cstdint>
#include <span>
#include "measdef/control/control_actions.h"

namespace kalto {

struct ModeRow {
    uint8_t mode;
    const char* text;          // nullptr: the "Mode:" field keeps its text
    Cell halt;                 // StopMeasurement
    Cell resume;               // ContinueMeasurement
    Cell terminate;            // EndMeasurement
    Cell addSkyTipCal;         // On: shown, Off: hidden
    uint8_t pollCommand;       // queued by each tick of the measurement timer
    int pollIntervalMs;
    bool loadsRetrievals;      // the retrieval coefficient files are looked at on entering it
};

std::span<const ModeRow> modeTable();
// nullptr for values the radiometer does not use.
const ModeRow* findModeRow(uint8_t mode);

} // namespace kalto
