#pragma once
#include <chrono>
#include <functional>
#include <optional>

#include "positioner/manual_control.h"

namespace kalto {

class EthernetCom;

// What the command line asks of the positioner over an established LAN link.
struct PositionRequest {
    bool stop = false;                        // POSI_EMERG_STOP first
    std::optional<ElevationAzimuth> target;   // POSI_GOTO_ELAZ, clamped as the absolute-position fields
    bool wait = false;                        // until within kArrivalTolerance of the target
    std::chrono::milliseconds waitLimit{120000};
    std::chrono::milliseconds pollInterval{500};
};

inline constexpr float kArrivalTolerance = 0.1f;

enum class PositionOutcome { Reported, NoLink, NoPositioner, NoReply, NotArrived };

struct PositionResult {
    PositionOutcome outcome = PositionOutcome::NoLink;
    ElevationAzimuth position;     // the last reported angles
    ElevationAzimuth sentTarget;   // the target as sent (after clamping)
};

// The target as the window's absolute-position fields would send it.
ElevationAzimuth clampedTarget(ElevationAzimuth requested);
// Whether reported angles are within the tolerance of a target (azimuth across north too).
bool arrivedAt(ElevationAzimuth reported, ElevationAzimuth target);

// Runs the request on a connected link (the connection procedure has run): the common
// guard, the stop, the goto, the wait, and a last GET_EL_AZ. `pause` waits between polls.
PositionResult runPositionRequest(EthernetCom& com, const PositionRequest& request,
                                  const std::function<void(std::chrono::milliseconds)>& pause);

// Operator messages of the outcomes that fail.
const char* positionOutcomeMessage(PositionOutcome outcome);

} // namespace kalto
