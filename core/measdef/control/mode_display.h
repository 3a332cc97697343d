#pragma once
// The mode display step, run after every status decode and after the measurement
// actions: what the main window changes for the operating mode it has just learnt, and
// the "Measurement finished!" event on the step from a running mode to standby.
#include <cstdint>
#include <optional>
#include <string>
#include "measdef/control/control_actions.h"

namespace kalto {

constexpr const char* kMeasurementFinished = "Measurement finished!| | ";

// The state of the main window the step looks at: Connect and DataTrans in their
// checked (busy) state keep the link actions disabled.
struct ModeDisplayContext {
    bool connectBusy = false;
    bool dataTransBusy = false;
};

struct ModeDisplayStep {
    std::optional<std::string> modeText; // nothing: the field keeps its text
    ActionChanges actions;
    Cell addSkyTipCal = Cell::Unchanged;
    // The measurement ended: show kMeasurementFinished, then finish the data files.
    bool measurementFinished = false;
    // Look at the retrieval coefficient files (unless they were looked at already).
    bool loadRetrievals = false;
};

class ModeDisplay {
public:
    // Works out the step for `mode` and remembers it as the previous mode.
    ModeDisplayStep step(uint8_t mode, const ModeDisplayContext& context);
    uint8_t previousMode() const { return previous_; }

    // A measurement ends when the mode returns to standby from one of these.
    static bool endsMeasurement(uint8_t from, uint8_t to);

private:
    uint8_t previous_ = 0;
};

} // namespace kalto
