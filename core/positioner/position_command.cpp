/*
 * Carries out a command-line positioner request over an established link. It checks the link and
 * the positioner, optionally stops, sends a clamped goto target, then polls GET_EL_AZ until the
 * target is reached, the wait limit passes, or a reading fails. An observer registered on the link
 * counts GET_EL_AZ replies in a shared atomic, and readAngles compares that count before and after
 * each run to tell a real reply from a command that returned without one.
 */
#include "positioner/position_command.h"
#include <atomic>
#include <cmath>
#include <memory>
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "positioner/angle_fields.h"
#include "positioner/diag_operations.h"

namespace kalto {

namespace {

// One GET_EL_AZ; false when no reply came. The counter is the observer's own, so it
// outlives this request on the link's list.
bool readAngles(EthernetCom& com, const std::shared_ptr<std::atomic<uint32_t>>& replies, ElevationAzimuth& out) {
    // The count is read before the command runs; if it has not moved afterwards, no GET_EL_AZ
    // reply arrived during this run.
    const uint32_t before = replies->load();
    if (!com.Run_Command_When_Idle(GET_EL_AZ) || replies->load() == before) return false;
    const LinkState state = com.snapshot();
    out = {state.status.elevation, state.status.azimuth};
    return true;
}

} // namespace

// Both angles go through the same limitAngle rules as the window's absolute-position fields, so
// the command line cannot send a target the window would refuse.
ElevationAzimuth clampedTarget(ElevationAzimuth requested) {
    return {static_cast<float>(limitAngle(AngleField::MAStepElev, requested.elevation)),
            static_cast<float>(limitAngle(AngleField::MAStepAzi, requested.azimuth))};
}

bool arrivedAt(ElevationAzimuth reported, ElevationAzimuth target) {
    const double el = std::fabs(double(reported.elevation) - target.elevation);
    double az = std::fabs(double(reported.azimuth) - target.azimuth);
    // Azimuth is compared across north: a report of 359.95 against a target of 0.02 differs by
    // 359.93, and 360 - 359.93 = 0.07 counts as arrived.
    az = std::min(az, 360.0 - az);
    // The 1e-4 slack keeps a difference of exactly 0.1 in float from failing through rounding.
    return el <= kArrivalTolerance + 1e-4 && az <= kArrivalTolerance + 1e-4;
}

PositionResult runPositionRequest(EthernetCom& com, const PositionRequest& request,
                                  const std::function<void(std::chrono::milliseconds)>& pause) {
    PositionResult result;
    // A down link returns the default result, whose outcome is NoLink.
    if (!com.linkUp()) return result;
    if (com.snapshot().model.positionerPresent == 0) {
        result.outcome = PositionOutcome::NoPositioner;
        return result;
    }
    // The stop's own return value is not checked; the later reading decides the outcome.
    if (request.stop) com.Run_Command_When_Idle(POSI_EMERG_STOP);
    if (request.target) {
        result.sentTarget = clampedTarget(*request.target);
        // The arguments are written before the goto runs, so the command carries the clamped
        // target.
        com.editArguments([&](CommandArguments& a) {
            a.gotoElevation = result.sentTarget.elevation;
            a.gotoAzimuth = result.sentTarget.azimuth;
        });
        com.Run_Command_When_Idle(POSI_GOTO_ELAZ);
    }
    // The counter is shared with the observer, which stays registered on the link after this
    // function returns, so the counter must outlive the call.
    auto replies = std::make_shared<std::atomic<uint32_t>>(0);
    com.addReplyObserver(GET_EL_AZ, [replies](uint8_t, const Reply&) { ++*replies; });
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (!readAngles(com, replies, result.position)) {
            result.outcome = PositionOutcome::NoReply;
            return result;
        }
        // Without both wait and a target, the first successful reading ends the loop.
        if (!request.wait || !request.target || arrivedAt(result.position, result.sentTarget)) break;
        // The limit is checked only after a reading, so a NotArrived result still carries the last
        // reported position.
        if (std::chrono::steady_clock::now() - start >= request.waitLimit) {
            result.outcome = PositionOutcome::NotArrived;
            return result;
        }
        pause(request.pollInterval);
    }
    result.outcome = PositionOutcome::Reported;
    return result;
}

// Reported returns nullptr because there is nothing to show; the final return covers values
// outside the enum.
const char* positionOutcomeMessage(PositionOutcome outcome) {
    switch (outcome) {
    case PositionOutcome::Reported: return nullptr;
    case PositionOutcome::NoLink: return kDiagNotConnected;
    case PositionOutcome::NoPositioner: return kDiagNoPositioner;
    case PositionOutcome::NoReply: return "The radiometer did not report its position!| |No Position";
    case PositionOutcome::NotArrived: return "The positioner did not reach its target within 120 s!| |Positioner";
    }
    return nullptr;
}

} // namespace kalto
