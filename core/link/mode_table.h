#pragma once
// The operating modes of the radiometer as the host treats them, one row per mode: the
// "Mode:" status text, the measurement actions and the AddSkyTipCal image, the request
// and interval of the measurement timer, and what the mode means for a measurement.
// Every other view of the modes is derived from this table.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include "app/operating_mode.h"

namespace kalto {

// A cell of the mode table: set the action (or image) one way, or leave it as it is.
enum class Cell : uint8_t { Off, On, Unchanged };

struct ModeRow {
    OperatingModeValue mode;
    const char* text;          // nullptr: the "Mode:" field keeps its text
    Cell halt;                 // StopMeasurement
    Cell resume;               // ContinueMeasurement
    Cell terminate;            // EndMeasurement
    Cell addSkyTipCal;         // On: shown, Off: hidden
    uint8_t pollCommand;       // queued by each tick of the measurement timer
    int pollIntervalMs;
    bool loadsRetrievals;      // the retrieval coefficient files are looked at on entering it
    bool measuring;            // a measurement is under way: the step to standby finishes it
};

std::span<const ModeRow> modeTable();
// nullptr for values the radiometer does not use.
const ModeRow* findModeRow(uint8_t mode);

// The "Mode:" field text for an operating mode, or nothing where the field keeps its
// text (adjustment scan and unknown values).
std::optional<std::string_view> modeFieldText(uint8_t operatingMode);

inline constexpr std::string_view kModeDisconnected = "Mode: DISCONNECTED";
inline constexpr std::string_view kModeConnected = "Mode: CONNECTED";

} // namespace kalto
