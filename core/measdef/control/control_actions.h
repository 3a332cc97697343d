#pragma once
// The main-window actions whose enabling the measurement control decides, and a change
// of one of them, so that the rules can be tables and the window only applies them.
#include <cstdint>
#include <vector>
#include "link/mode_table.h"

namespace kalto {

enum class ControlAction : uint8_t {
    StopMeasurement,     // halt
    ContinueMeasurement,
    EndMeasurement,      // terminate
    AbsolutCal,
    ManualControl,
    SendCFG,
    Connect,
    DataTrans,
    SerConf,
    CutConnection,
};

struct ActionChange {
    ControlAction action;
    bool enabled;
    bool operator==(const ActionChange&) const = default;
};
using ActionChanges = std::vector<ActionChange>;

} // namespace kalto
